# Classic: written for the legacy turn mode, where every action command ends
# the turn. Each pass of core does one thing, chosen by a counter.

init {
  name("Classic")
  author("Tarnwick")
  version("1.0")
  step = 0
  regdtcrobot(shoot, 1)
  regcore(cycle)
}

cycle {
  step = step + 1
  if (step % 3 == 0)
    ahead(30)
  elseif (step % 3 == 1)
    radarright(45)
  else
    scan()
  endif
}

shoot {
  fire(3)
}
