# Sweeper: a radar sweeper with a tracking gun. The radar turns steadily;
# when it finds a robot the gun is turned by the detection bearing less the
# gun's own offset, so it follows the target between scans.

init {
  name("Sweeper")
  author("Tarnwick")
  version("1.0")
  regdtcrobot(track, 1)
  regcore(sweep)
}

sweep {
  radarright(20)
  scan()
}

track {
  offset = _dtcbearing - (_gunaim - _heading)
  if (offset > 180)
    offset = offset - 360
  endif
  if (offset < -180)
    offset = offset + 360
  endif
  if (offset > 0)
    gunright(offset)
  else
    gunleft(-offset)
  endif
  fire(3)
  scan()
}
