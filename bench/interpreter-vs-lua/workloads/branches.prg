# Nested loops whose body is an if/elseif chain. branches.lua does the same
# with the same numbers.
init {
  name("Bench")
  a = 0
  b = 0
  c = 0
  d = 0
  i = 0
  while (i < 2400)
    j = 0
    while (j < 500)
      k = (i * 7 + j * 3) % 10
      if (k < 2)
        a = a + j
      elseif (k < 5)
        b = b + i
      elseif (k == 5)
        c = c + 1
      elseif (k == 6)
        d = d - k
      else
        d = d + 1
      endif
      j = j + 1
    endwhile
    i = i + 1
    endturn()
  endwhile
  print(a)
  print(b)
  print(c)
  print(d)
  finished = 1
}
