# Gunner: the guns of a team pair. It waits for its scout's radio messages
# and turns its radar toward the heading given, firing at what it finds there.

init {
  name("Gunner")
  author("Tarnwick")
  version("1.0")
  radiochannel(1)
  heard = 0
  regradio(listen, 1)
  regdtcrobot(shoot, 2)
  regcore(watch)
}

watch {
  radarright(10)
  scan()
}

listen {
  heard = heard + _radiocomm
  clear(_radiocomm)
  clear(_radio)
  scan()
}

shoot {
  if (_dtcteamid <> _teamid)
    syncgun()
    fire(4)
  endif
}
