-- The algorithm of work.prg in Lua: robot variables are all global, so these
-- are globals too.
n = 300000
total = 0
checksum = 0
cells = {}
for c = 0, 99 do cells[c] = 0 end
function addup()
  total = total + j
end
i = 0
while i < n do
  j = i % 100
  cells[j] = cells[j] + i * 2 - 1
  if cells[j] > 1000000 then
    cells[j] = cells[j] - 1000000
  end
  addup()
  i = i + 1
end
k = 0
while k < 100 do
  checksum = checksum + cells[k]
  k = k + 1
end
print(string.format("%g", total))
print(string.format("%g", checksum))
