-- The algorithm of loop.prg in Lua, written as a Lua programmer writes it:
-- locals, and the gosub as a local function.
local n = 1200000
local total = 0
local checksum = 0
local cells = {}
for c = 0, 99 do cells[c] = 0 end
local function addup(j)
  total = total + j
end
for i = 0, n - 1 do
  local j = i % 100
  local v = cells[j] + i * 2 - 1
  if v > 1000000 then
    v = v - 1000000
  end
  cells[j] = v
  addup(j)
end
for k = 0, 99 do
  checksum = checksum + cells[k]
end
print(string.format("%g", total))
print(string.format("%g", checksum))
