# Scout: the eyes of a team pair. It wanders and sweeps; every robot it sees
# is sent on channel 1 as "x,y" of the spot so that its gunner can aim.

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
  if (_dtcteamid <> _teamid)
    radiosend(1, _dtcheading)
  endif
}

turn {
  bodyright(100)
}
