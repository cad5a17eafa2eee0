<?xml version="1.0" encoding="UTF-8"?>
<match xmlns="x-schema:res://tarnex32.exe/listschema.xml" name="Rules" games="0" width="100" height="150" zerostartheading="0" newstartpos="0" startenergy="2" ceasefire="30" compat="1.3" turnmode="1" radarrange="-1" missilerange="25" timeout="-1" cmrate="10" allowsliding="0" allowradio="1">
  <team/>
  <team name="B" color="navy"><robot xpos="1e999" ypos="50" heading="-32768"><file> </file></robot></team>
  <robot xpos="60" ypos="60"><file>a\b.prg</file></robot>
  <robot xpos="60" ypos="60"><file>/x/../c.prg</file></robot>
  <mine xpos="50" ypos="50"/><cookie xpos="50" ypos="50"/><cookie/>
</match>
