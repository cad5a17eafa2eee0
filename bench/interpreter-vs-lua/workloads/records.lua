-- The algorithm of records.prg in Lua: records are tables, the gosub is a
-- local function.
local n = 100
local p = {}
for i = 0, n - 1 do
  p[i] = {x = i * 3, y = i * 2, vx = 1, vy = -2}
end
local function move(r)
  r.x = r.x + r.vx
  r.y = r.y + r.vy
  if r.x > 400 then
    r.vx = -1
  elseif r.x < 0 then
    r.vx = 1
  end
  if r.y > 300 then
    r.vy = -2
  elseif r.y < 0 then
    r.vy = 2
  end
end
for _ = 1, 5000 do
  for i = 0, n - 1 do
    move(p[i])
  end
end
local sx, sy = 0, 0
for i = 0, n - 1 do
  sx = sx + p[i].x
  sy = sy + p[i].y * i
end
print(string.format("%g", sx))
print(string.format("%g", sy))
