# Gunner: the gun of a team pair. It listens on channel 1 for the spots its
# scout sends (a value with the properties x and y), turns its radar toward
# the latest spot and scans there; between messages it sweeps its radar. Any
# robot its radar finds that is not on its team gets the gun turned toward it
# and a missile. It counts the messages it heard in heard.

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
  # The newest message is the last element of the queue; what was sent is
  # its property _msg. Every message on channel 1 is taken for a spot.
  last = _radiocomm - 1
  tx = _radiocomm[last]._msg.x
  ty = _radiocomm[last]._msg.y
  clear(_radiocomm)
  heard = heard + 1
  turn = atan2(tx - _xpos, ty - _ypos) - _radaraim
  if (turn > 180)
    turn = turn - 360
  endif
  if (turn < -180)
    turn = turn + 360
  endif
  if (turn > 0)
    radarright(turn)
  else
    radarleft(-turn)
  endif
  scan()
}

shoot {
  if (_teamid == 0 or _dtcteamid <> _teamid)
    syncgun()
    fire(4)
  endif
}
