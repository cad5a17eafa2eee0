# Arrays, properties, copies, and values kept between games.
init {
  name("Keeper")
  list[2] = 7
  countarray(list)
  print("list holds " + _result)
  point.x = 10
  point.y = 20
  copy(other, point)
  other.x = 99
  print(point.x + " " + other.x)
  pushtail(point, list)
  printdeep("list", list)
  played = played + 1
  store(played)
  print("game " + _gamenbr + ", played " + played + " so far")
}
