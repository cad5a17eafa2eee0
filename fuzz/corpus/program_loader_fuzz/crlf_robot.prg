# A small robot saved with Windows line ends.
init
{
  name("Crlf")
  regcore(main)
  x = 0
}

main
{
  if (x < 3)
    x = x + 1
  else
    ahead(10)
  endif
  while (_energy > 50 and x > 0)
    x = x - 1
  endw
}
