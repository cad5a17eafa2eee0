# Dodger: keeps its body still and sweeps its radar until something happens.
# Hit by a missile it turns across the line of fire and runs; scanned by
# another robot's radar it turns across the beam and sidesteps before the shot
# comes. It fires at any robot its own radar finds, and at the end of each
# game (its dead section runs whether it died or survived) it prints how often
# it was hit.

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
  from = _cldbearing
  gosub(across)
  ahead(80)
}

pinged {
  from = _pingbearing
  gosub(across)
  ahead(50)
}

# Turns the body so that the bearing in from ends up square to one side.
across {
  if (from > 0)
    bodyleft(90 - from)
  else
    bodyright(90 + from)
  endif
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
