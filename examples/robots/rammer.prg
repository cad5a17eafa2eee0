# Rammer: finds a robot with its radar, turns its body toward it and drives
# straight in at full acceleration; collisions hurt the rammed robot too.

init {
  name("Rammer")
  author("Tarnwick")
  version("1.0")
  acceltarget(2)
  regdtcrobot(charge, 1)
  regcldrobot(push, 2)
  regcldwall(turnaway, 3)
  regcore(hunt)
}

hunt {
  syncall()
  radarright(30)
  scan()
}

charge {
  if (_dtcbearing > 0)
    bodyright(_dtcbearing)
  else
    bodyleft(-_dtcbearing)
  endif
  ahead(_scandist + 20)
}

push {
  ahead(30)
}

turnaway {
  back(20)
  bodyright(120)
}
