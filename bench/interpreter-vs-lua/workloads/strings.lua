-- The algorithm of strings.prg in Lua, with the robot commands' meanings:
-- positions count from 0 and a search gives the distance from its start.
local function strfind(s, start, t)
  local p = s:find(t, start + 1, true)
  return p and p - 1 - start or -1
end
local function strspan(s, start, set)
  local p = s:find("[^" .. set .. "]", start + 1)
  return p and p - 1 - start or -1
end
local total = 0
for _ = 1, 12000 do
  local s = ""
  for i = 0, 39 do
    s = s .. "ab" .. i
  end
  total = total + #s
  total = total + strfind(s, 3, "b39")
  local r = s:upper():sub(11, 30):reverse()
  total = total + strfind(r, 0, "BA")
  local a, b = r:lower(), s:lower()
  total = total + (a < b and -1 or a > b and 1 or 0)
  total = total + strspan(r:sub(1, 5) .. "xyz" .. r:sub(6), 0, "0123456789AB")
  total = total + tonumber(s:sub(33, 34))
end
print(string.format("%g", total))
