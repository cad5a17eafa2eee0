# Counts its starts in init and its turns in the core section.
init {
  name("Ticker")
  started = started + 1
  regcore(core)
}

core {
  ticks = ticks + 1
}
