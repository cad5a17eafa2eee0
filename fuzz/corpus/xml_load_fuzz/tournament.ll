<?xml version="1.0" encoding="UTF-8"?>
<!-- It is OK to modify the contents of this file -->
<!--
  The sample robots in one match: the scout and gunner pair as a team, the
  others on their own. Play it unattended with
      tarnwick /t examples/tournament.ll
  Robot files are taken from this list's folder. Every attribute left out
  keeps its default (10 games, a 400 x 400 arena, the current rules).
-->
<match xmlns="x-schema:res://tarnex32.exe/listschema.xml" name="Sample tournament" games="5" width="600" height="600" compat="1.4">
  <team name="Radio pair" color="maroon">
    <robot><file>robots/scout.prg</file></robot>
    <robot><file>robots/gunner.prg</file></robot>
  </team>
  <robot><file>robots/crawler.prg</file></robot>
  <robot><file>robots/turret.prg</file></robot>
  <robot><file>robots/sweeper.prg</file></robot>
  <robot><file>robots/rammer.prg</file></robot>
  <robot><file>robots/collector.prg</file></robot>
  <robot><file>robots/dodger.prg</file></robot>
  <robot><file>robots/memory.prg</file></robot>
  <cookie/>
  <mine/>
</match>
