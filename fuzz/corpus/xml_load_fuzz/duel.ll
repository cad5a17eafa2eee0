<?xml version="1.0" encoding="UTF-8"?>
<!-- It is OK to modify the contents of this file -->
<match xmlns="x-schema:res://tarnex32.exe/listschema.xml" name="Duel" games="5" compat="1.4" mood="sunny">
  <team name="team %d" color="maroon">
    <robot style="Viper" heading="-90">
      <file>robots/crawler.prg</file>
    </robot>
  </team>
  <robot xpos="100.5" ypos="2e2">
    <file>/abs/spinner.prg</file>
    <notes>unknown elements are welcome</notes>
  </robot>
  <cookie xpos="10" ypos="10"/>
  <mine/>
</match>
