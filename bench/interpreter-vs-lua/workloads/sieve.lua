-- The algorithm of sieve.prg in Lua.
local n = 10000
local flags = {}
local count, sum = 0, 0
for _ = 1, 120 do
  for i = 2, n do flags[i] = true end
  local i = 2
  while i * i <= n do
    if flags[i] then
      for m = i * i, n, i do flags[m] = false end
    end
    i = i + 1
  end
  for i = 2, n do
    if flags[i] then
      count = count + 1
      sum = sum + i
    end
  end
end
print(string.format("%g", count))
print(string.format("%g", sum))
