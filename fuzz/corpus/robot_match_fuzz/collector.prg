# Collector: looks for cookies only and drives to each one it sees; it never
# fires, so it lives on the energy the cookies give. Mines seen on the way make
# it turn aside.

init {
  name("Collector")
  author("Tarnwick")
  version("1.0")
  eaten = 0
  regcldcookie(ate, 1)
  regdtcmine(avoid, 2)
  regdtccookie(fetch, 3)
  regcldwall(bounce, 4)
  regcore(look)
}

look {
  radarright(25)
  scan()
}

fetch {
  if (_dtcbearing > 0)
    bodyright(_dtcbearing)
  else
    bodyleft(-_dtcbearing)
  endif
  ahead(_scandist)
}

avoid {
  bodyright(60)
  ahead(40)
}

ate {
  eaten = eaten + 1
  print("cookie " + eaten)
}

bounce {
  bodyleft(135)
  ahead(50)
}
