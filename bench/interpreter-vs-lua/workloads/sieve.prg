# A sieve of primes over array elements, run again and again. sieve.lua does
# the same with the same numbers. Each pass ends the turn, so that no turn
# runs into the instruction limit.
init {
  name("Bench")
  n = 10000
  flags[n] = 0
  count = 0
  sum = 0
  round = 0
  while (round < 120)
    i = 2
    while (i <= n)
      flags[i] = 1
      i = i + 1
    endwhile
    endturn()
    i = 2
    while (i * i <= n)
      if (flags[i])
        m = i * i
        while (m <= n)
          flags[m] = 0
          m = m + i
        endwhile
      endif
      i = i + 1
    endwhile
    endturn()
    i = 2
    while (i <= n)
      if (flags[i])
        count = count + 1
        sum = sum + i
      endif
      i = i + 1
    endwhile
    endturn()
    round = round + 1
  endwhile
  print(count)
  print(sum)
  finished = 1
}
