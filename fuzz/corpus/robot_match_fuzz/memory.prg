# Memory: remembers where it has met robots in an array of records with x and
# y properties, keeps the list across games with store(, and goes back to
# the most recent spot when its radar finds nothing.

init {
  name("Memory")
  author("Tarnwick")
  version("1.0")
  store(seen)
  regdtcrobot(note, 1)
  regcldwall(bounce, 2)
  regcore(patrol)
}

patrol {
  radarright(30)
  scan()
  ahead(20)
}

note {
  spot = 0
  spot.x = _xpos
  spot.y = _ypos
  pushtail(spot, seen)
  countarray(seen)
  if (_result > 20)
    pophead(spot, seen)
  endif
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
