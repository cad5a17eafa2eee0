# Many small gosubs, each moving one record (an array element with
# properties) and bouncing it between two walls. records.lua does the same
# with the same numbers.
init {
  name("Bench")
  n = 100
  i = 0
  while (i < n)
    p[i].x = i * 3
    p[i].y = i * 2
    p[i].vx = 1
    p[i].vy = -2
    i = i + 1
  endwhile
  step = 0
  while (step < 5000)
    i = 0
    while (i < n)
      gosub(move)
      i = i + 1
    endwhile
    step = step + 1
    endturn()
  endwhile
  sx = 0
  sy = 0
  i = 0
  while (i < n)
    sx = sx + p[i].x
    sy = sy + p[i].y * i
    i = i + 1
  endwhile
  print(sx)
  print(sy)
  finished = 1
}

move {
  p[i].x = p[i].x + p[i].vx
  p[i].y = p[i].y + p[i].vy
  if (p[i].x > 400)
    p[i].vx = -1
  elseif (p[i].x < 0)
    p[i].vx = 1
  endif
  if (p[i].y > 300)
    p[i].vy = -2
  elseif (p[i].y < 0)
    p[i].vy = 2
  endif
}
