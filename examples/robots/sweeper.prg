# Sweeper: a radar sweeper with a tracking gun. It never moves. The radar
# turns steadily; when it finds a robot the gun is turned by the detection
# bearing less the gun's own offset from the body, so that it points where the
# radar does, and it fires and scans again.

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
  offset = _dtcbearing - (_gunaim - _bodyaim)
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
