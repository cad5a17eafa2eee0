<?xml version="1.0" encoding="UTF-8"?>
<!-- written on Windows: CRLF line ends, backslashes in paths -->
<match xmlns="x-schema:res://tarnex32.exe/listschema.xml" name="Windows" games="3">
  <team name="Blue">
    <robot>
      <file>robots\idle.prg</file>
    </robot>
  </team>
  <robot heading="-90">
    <file>
      .\robots\other.prg
    </file>
  </robot>
</match>
