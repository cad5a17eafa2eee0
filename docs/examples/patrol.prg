# Drives forever; at a wall it turns right and goes on.
init {
  name("Patrol")
  regcldwall(wall, 1)
  regcore(drive)
}

drive {
  ahead(80)
}

wall {
  bodyright(90)
}
