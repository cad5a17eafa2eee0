# Expression quirks from the guide, each printed so you can see the value.
init {
  name("Quirks")
  print(2 + 3 * 4)
  print(-2 ^ 2)
  print(2 ^ 3 ^ 2)
  print(-7 % 3)
  print(1 < 2 < 3)
  print("a" + 1 + 2)
  print(1 + 2 + "a")
  print(0.1 + 0.2 == 0.3)
  print(1 / 3)
  getrandom(5)
  print("dice: " + (_result + 1))
}
