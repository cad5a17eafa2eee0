# String building by concatenation, and the string commands on the result.
# strings.lua does the same with the same numbers.
init {
  name("Bench")
  total = 0
  round = 0
  while (round < 12000)
    s = ""
    i = 0
    while (i < 40)
      s = s + "ab" + i
      i = i + 1
    endwhile
    strlen(s)
    total = total + _result
    strfind(s, 3, "b39")
    total = total + _result
    strupper(s)
    strmid(_result, 10, 20)
    strrev(_result)
    r = _result
    strfind(r, 0, "BA")
    total = total + _result
    stricmp(r, s)
    sign(_result)
    total = total + _result
    strins(r, 5, "xyz")
    strspan(_result, 0, "0123456789AB")
    total = total + _result
    strmid(s, 32, 2)
    numfrom(_result)
    total = total + _result
    round = round + 1
    endturn()
  endwhile
  print(total)
  finished = 1
}
