# Sweeps its radar and reports every robot it finds.
init {
  name("Looker")
  regdtcrobot(found, 1)
  regcore(sweep)
}

sweep {
  radarright(20)
  scan()
}

found {
  print("robot " + _dtcid + " at bearing " + _dtcbearing + ", " + _scandist + " away")
}
