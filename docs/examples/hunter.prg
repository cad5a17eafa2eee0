# Hunter: the tutorial's robot. It sweeps its radar, and when it finds a robot
# it turns its gun to the radar's aim, fires, and scans again at once.
# Between finds it drives a little and turns away from walls.
init {
  name("Hunter")
  author("Tutorial")
  shots = 0
  regcldwall(wall, 2)
  regdtcrobot(attack, 1)
  regcore(sweep)
}

sweep {
  radarright(20)
  scan()
  ahead(15)
}

attack {
  syncgun()
  fire(3)
  shots = shots + 1
  scan()
}

wall {
  bodyright(120)
}

dead {
  print("fired " + shots + " times")
}
