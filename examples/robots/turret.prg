# Turret: stays where it was placed and turns its radar step by step. When
# the radar finds a robot it points the gun there, then each turn fires (the
# shot leaves only when the gun has cooled) and scans again, until the scan no
# longer finds the target; a wall in the radar's way only counts the sweeps.

init {
  name("Turret")
  author("Tarnwick")
  version("1.0")
  sweeps = 0
  regdtcrobot(attack, 1)
  regcore(sweep)
}

sweep {
  radarright(15)
  scan()
  if (_dtcwall > 0)
    sweeps = sweeps + 1
  endif
}

attack {
  syncgun()
  while (_dtcrobot > 0)
    fire(3)
    scan()
    endturn()
  endwhile
}
