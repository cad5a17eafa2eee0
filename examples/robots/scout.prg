# Scout: the eyes of a team pair. It wanders and sweeps its radar. For every
# robot it finds that is not on its team, it works out the spot where that
# robot stands and sends it on channel 1 as a value with the properties x and
# y, so that its gunner can aim there. It never fires.

init {
  name("Scout")
  author("Tarnwick")
  version("1.0")
  radiochannel(1)
  regdtcrobot(report, 1)
  regcldwall(turn, 2)
  regcore(wander)
}

wander {
  ahead(40)
  radarright(30)
  scan()
}

report {
  if (_teamid == 0 or _dtcteamid <> _teamid)
    # Headings count from the y axis toward the x axis.
    spot.x = _xpos + _scandistfc * sin(_radaraim)
    spot.y = _ypos + _scandistfc * cos(_radaraim)
    radiosend(1, spot)
  endif
}

turn {
  bodyright(100)
}
