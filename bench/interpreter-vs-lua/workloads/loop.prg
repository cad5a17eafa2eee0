# A loop with arithmetic, comparisons, assignments, array element access and
# a gosub. loop.lua does the same with the same numbers.
init {
  name("Bench")
  n = 1200000
  total = 0
  checksum = 0
  cells[99] = 0
  i = 0
  while (i < n)
    j = i % 100
    cells[j] = cells[j] + i * 2 - 1
    if (cells[j] > 1000000)
      cells[j] = cells[j] - 1000000
    endif
    gosub(addup)
    i = i + 1
    if (j == 99)
      endturn()
    endif
  endwhile
  k = 0
  while (k < 100)
    checksum = checksum + cells[k]
    k = k + 1
  endwhile
  print(total)
  print(checksum)
  finished = 1
}

addup {
  total = total + j
}
