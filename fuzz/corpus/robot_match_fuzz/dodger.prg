# Dodger: keeps still until something happens. Hit by a missile it turns
# across the line of fire and runs; scanned by another robot's radar it
# sidesteps before the shot comes.

init {
  name("Dodger")
  author("Tarnwick")
  version("1.0")
  hits = 0
  regcldmissile(hit, 1)
  regping(pinged, 2)
  regcldwall(bounce, 3)
  regdtcrobot(shoot, 4)
  regcore(idle)
}

idle {
  radarleft(20)
  scan()
}

hit {
  hits = hits + 1
  bodyright(90)
  ahead(80)
}

pinged {
  if (_pingbearing > 0)
    bodyleft(90 - _pingbearing)
  else
    bodyright(90 + _pingbearing)
  endif
  ahead(50)
}

bounce {
  bodyright(180)
}

shoot {
  syncgun()
  fire(2)
}

dead {
  print("hit " + hits + " times")
}
