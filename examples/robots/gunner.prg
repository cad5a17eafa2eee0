# Gunner: the gun of a team pair. It listens on channel 1 for the spots its
# scout sends (a value with the properties x and y), turns its radar toward
# the latest spot and scans there. Any robot its radar finds that is not on
# its team gets the gun turned toward it and a missile.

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
  # The newest message is the last element of the queue.
  copy(msg, _radiocomm[_radiocomm - 1]._msg)
  clear(_radiocomm)
  hasprop(msg, "x")
  if (_result)
    heard = heard + 1
    turn = atan2(msg.x - _xpos, msg.y - _ypos) - _radaraim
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
  endif
}

shoot {
  if (_teamid == 0 or _dtcteamid <> _teamid)
    syncgun()
    fire(4)
  endif
}
