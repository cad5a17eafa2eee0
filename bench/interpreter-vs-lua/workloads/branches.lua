-- The algorithm of branches.prg in Lua.
local a, b, c, d = 0, 0, 0, 0
for i = 0, 2399 do
  for j = 0, 499 do
    local k = (i * 7 + j * 3) % 10
    if k < 2 then
      a = a + j
    elseif k < 5 then
      b = b + i
    elseif k == 5 then
      c = c + 1
    elseif k == 6 then
      d = d - k
    else
      d = d + 1
    end
  end
end
print(string.format("%g", a))
print(string.format("%g", b))
print(string.format("%g", c))
print(string.format("%g", d))
