# The smallest useful robot: it names itself, says hello and drives ahead.
init {
  name("First")
  print("hello from " + _name)
  ahead(100)
}
