# Busy: a robot that does everything on every turn. It turns its body and
# radar, drives, scans, sends a small record with its position on the radio,
# counts and empties its radio queue, and fires. Blocking is off, so nothing
# waits; the turn ends with the shot (or with endturn while the gun is hot).

init {
  name("Busy")
  author("Tarnwick")
  version("1.0")
  blocking(0)
  radiochannel(1)
  heard = 0
  seen = 0
  regdtcrobot(spotted, 1)
  regcore(work)
}

work {
  bodyright(4)
  radarright(25)
  ahead(12)
  scan()
  spot.x = _xpos
  spot.y = _ypos
  radiosend(1, spot)
  heard = heard + _radiocomm
  clear(_radiocomm)
  clear(_radio)
  fire(1)
  endturn()
}

spotted {
  seen = seen + 1
  clear(_dtcrobot)
}
