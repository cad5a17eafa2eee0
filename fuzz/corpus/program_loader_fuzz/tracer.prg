# Shows where its handlers were called from.
init {
  name("Tracer")
  regcore(core)
  regcldrobot(bump, 3)
  count = 0
}

core {
  count = count + 1
  if (count == 2)
    print("second turn")
  endif
}

bump {
  gosub(where)
}

where {
  print(_stack[0]._event)
  print(_stack)
}

dead {
  print("gone")
}
