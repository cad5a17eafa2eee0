# Crawler: drives along the walls. Whenever it runs into a wall it turns
# right; between moves it sweeps its radar and fires at any robot it finds.

init {
  name("Crawler")
  author("Tarnwick")
  version("1.0")
  regcldwall(bump, 1)
  regdtcrobot(shoot, 2)
  regcore(drive)
}

drive {
  ahead(60)
  radarright(30)
  scan()
}

bump {
  bodyright(90)
}

shoot {
  syncgun()
  fire(4)
  scan()
}
