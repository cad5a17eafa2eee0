# Memory: each time its radar finds a robot it works out the spot where that
# robot stands and adds it to the array seen, as a record with the properties
# x and y (at most 20 records, the oldest dropped first). It calls store(
# after every change, so the records are kept into the following games of
# the match. When a sweep finds nothing it drives toward the most recent spot.
# At the end of each game it prints how many spots it holds.

init {
  name("Memory")
  author("Tarnwick")
  version("1.0")
  regdtcrobot(note, 1)
  regcldwall(bounce, 2)
  regcore(patrol)
}

patrol {
  radarright(30)
  scan()
  if (_dtcrobot == 0)
    gosub(goback)
  endif
}

goback {
  countarray(seen)
  if (_result == 0)
    ahead(20)
    return
  endif
  last = _result - 1
  dx = seen[last].x - _xpos
  dy = seen[last].y - _ypos
  if (dx * dx + dy * dy < 900)
    return
  endif
  turn = atan2(dx, dy) - _bodyaim
  if (turn > 180)
    turn = turn - 360
  endif
  if (turn < -180)
    turn = turn + 360
  endif
  if (turn > 0)
    bodyright(turn)
  else
    bodyleft(-turn)
  endif
  ahead(30)
}

note {
  spot.x = _xpos + _scandistfc * sin(_radaraim)
  spot.y = _ypos + _scandistfc * cos(_radaraim)
  pushtail(spot, seen)
  countarray(seen)
  if (_result > 20)
    pophead(spot, seen)
  endif
  store(seen)
  syncgun()
  fire(2)
}

bounce {
  bodyright(90)
}

dead {
  countarray(seen)
  print("remembered " + _result)
}
