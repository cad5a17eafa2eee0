/*
 * Builds the vector pictures of the robot parts and renders them into sprite sheets. PartPicture
 * picks a drawing by part and letter: bodies go to Scout, Tank, Hovercraft or Wedge, and guns and
 * radars go to Gun and Radar. The animation frame shifts tread bars, turns wheel spokes, heats
 * thrusters, or recoils a gun and adds a flash. PartCell renders one picture at a heading and, for
 * bodies, clears the dome pixels. PartSheet tiles 36 headings per frame into a grid. Every body
 * adds the turret ring last, so that it covers the pixels around the dome that CutDome clears.
 */
#include "robot_parts.h"

#include <algorithm>
#include <cmath>

#include "turret_dome.h"

namespace art {
namespace {

constexpr Rgb kTyre{78, 80, 86}, kTread{40, 41, 44}, kTurretRing{72, 76, 82}, kDetail{62, 65, 70};
constexpr Rgb kLamp{236, 230, 168}, kThruster{255, 142, 52}, kThrusterHot{255, 214, 120};
constexpr Rgb kGunSteel{88, 92, 99}, kMuzzle{60, 62, 67}, kFlash{255, 226, 110}, kFlashCore{255, 252, 226};
constexpr Rgb kDish{190, 194, 200}, kDishInside{140, 146, 154}, kHub{150, 154, 162}, kFeed{84, 86, 92};

// Bars across a tread or a grille every `period` units along y, shifted by
// `phase` periods; never finer than the pixels can show.
Material Treads(const GraphicSize& size, Rgb c, Rgb bar, double period, double phase, double bevel = 0.9) {
  Material m = Metal(c, bevel);
  // The clamp keeps each bar at least a couple of pixels wide. For example, at 1 unit per pixel a
  // requested period of 1.6 becomes 2.2.
  period = std::max(period, 2.2 * size.UnitsPerPixel());
  m.pattern = [=](Vec p) {
    // Each bar covers the first 42% of its period. Callers pass `frame * 0.5` as phase, so frame 1
    // moves the bars by half a period. At y = 0 this gives t = 0 in frame 0, which is a bar, and t
    // = 0.5 in frame 1, which is not.
    const double t = p.y / period + phase;
    return t - std::floor(t) < 0.42;
  };
  m.patternColour = bar;
  return m;
}

// A wheel with a cross of spokes turned by `turn` degrees.
Material Spokes(Rgb c, Rgb spoke, Vec centre, double turn) {
  Material m = Metal(c, 0.8);
  // `a` and `b` are perpendicular unit vectors. A point is on a spoke when its projection onto
  // either one is within 0.45 units of the centre. The cross repeats every 90°, so Wedge's 45°
  // step per frame puts frame 1's spokes halfway between frame 0's.
  const Vec a = Polar(turn, 1), b = Polar(turn + 90, 1);
  m.pattern = [=](Vec p) {
    const Vec q = p - centre;
    return std::abs(Dot(q, a)) < 0.45 || std::abs(Dot(q, b)) < 0.45;
  };
  m.patternColour = spoke;
  return m;
}

Vec Mirror(Vec v) { return {-v.x, v.y}; }

// `rightHalf` is taken by value and copied into `all`. The reversed mirror is appended, so the
// outline runs around the shape without crossing itself.
std::vector<Vec> Mirrored(std::vector<Vec> rightHalf) {
  // Corners of the right half from front to back, then the left half back to front.
  std::vector<Vec> all = rightHalf;
  for (auto it = rightHalf.rbegin(); it != rightHalf.rend(); ++it) all.push_back(Mirror(*it));
  return all;
}

void AddTurretRing(Picture& p, const GraphicSize& size) {
  p.Add(Circle({}, TurretRingRadius(size)), Metal(kTurretRing, 1.0));
}

Picture Scout(int frame, const GraphicSize& size) {
  Picture p;
  // Each of the two y values gets an axle box and a pair of wheels, giving four wheels at the
  // corners.
  for (const double y : {7.4, -7.4}) {
    p.Add(Box({0, y}, {9.5, 0.8}), Metal(kDetail, 0));
    for (const double x : {9.2, -9.2})
      p.Add(Box({x, y}, {2.3, 3.6}, 1.1), Treads(size, kTyre, kTread, 1.6, frame * 0.5));
  }
  constexpr Rgb hull{152, 156, 134};
  p.Add(Polygon(Mirrored({{4.4, 13.6}, {7.2, 8.4}, {7.2, -6.4}, {5.8, -12.4}})), Metal(hull, 1.6));
  p.Add(Polygon(Mirrored({{3.2, 12.6}, {5.6, 8.6}, {5.6, 7.4}, {3.2, 9.0}})), Metal({126, 130, 112}, 0.5));
  p.Add(Box({0, -10.6}, {3.6, 1.0}, 0.3), Treads(size, kDetail, kTread, 0.9, 0, 0.3));
  for (const double x : {3.0, -3.0}) p.Add(Circle({x, 12.4}, 0.9), Glow(kLamp));
  AddTurretRing(p, size);
  return p;
}

Picture Tank(int frame, const GraphicSize& size) {
  Picture p;
  for (const double x : {10.2, -10.2}) p.Add(Box({x, 0}, {2.8, 10.2}, 1.5), Treads(size, kTyre, kTread, 2.0, frame * 0.5));
  constexpr Rgb hull{128, 136, 146};
  p.Add(Polygon(Mirrored({{5.2, 12.4}, {7.6, 9.6}, {7.6, -10.6}, {6.6, -11.6}})), Metal(hull, 1.5));
  p.Add(Box({0, 10.4}, {4.6, 1.0}, 0.4), Metal({150, 156, 164}, 0.6));
  p.Add(Box({0, -8.6}, {4.8, 1.8}, 0.5), Treads(size, kDetail, kTread, 0.9, 0, 0.4));
  for (const double x : {6.2, -6.2}) p.Add(Circle({x, -10.2}, 0.8), Metal(kDetail, 0.3));
  AddTurretRing(p, size);
  return p;
}

Picture Hovercraft(int frame, const GraphicSize& size) {
  Picture p;
  for (const double x : {10.6, -10.6}) p.Add(Capsule({x, 5.6}, {x, -7.0}, 2.5), Metal({112, 116, 124}, 1.2));
  p.Add(Ellipse({}, {11.6, 14.6}), Metal({74, 72, 70}, 1.0));
  p.Add(Ellipse({}, {9.8, 12.8}), Metal({176, 168, 150}, 1.8));
  for (const double x : {4.2, -4.2}) {
    p.Add(Circle({x, -12.6}, 2.0), Metal(kDetail, 0.6));
    // The thruster glow is the hotter colour in every frame except frame 0.
    p.Add(Circle({x, -12.9}, 1.2), Glow(frame == 0 ? kThruster : kThrusterHot));
  }
  p.Add(Polygon({{0, 13.4}, {2.2, 10.4}, {-2.2, 10.4}}), Metal({120, 116, 104}, 0.6));
  AddTurretRing(p, size);
  return p;
}

Picture Wedge(int frame, const GraphicSize& size) {
  Picture p;
  for (const double y : {8.0, 0.0, -8.0}) {
    for (const double x : {11.0, -11.0}) {
      const Vec c{x, y};
      p.Add(Circle(c, 2.6), Spokes(kTyre, kTread, c, frame * 45.0 + 22.5));
    }
  }
  constexpr Rgb hull{112, 118, 130};
  p.Add(Polygon(Mirrored({{0, 15.2}, {5.2, 12.0}, {9.4, 6.0}, {9.4, -7.8}, {6.8, -12.6}})), Metal(hull, 1.7));
  p.Add(Polygon(Mirrored({{0, 13.0}, {4.0, 10.6}, {7.0, 5.6}, {4.0, 6.8}, {0, 10.0}})), Metal({92, 98, 108}, 0.7));
  // Multiplying x by 1.38 flares the fin outward on both sides, because x is already negative on
  // the left.
  for (const double x : {9.4, -9.4}) p.Add(Polygon({{x, 6.0}, {x * 1.38, 9.8}, {x, 3.0}}), Metal({140, 144, 150}, 0.5));
  p.Add(Box({0, -10.4}, {3.6, 1.0}, 0.3), Treads(size, kDetail, kTread, 0.9, 0, 0.3));
  AddTurretRing(p, size);
  return p;
}

void AddMuzzleFlash(Picture& p, Vec at, double radius) {
  p.Add(Star(at, 8, radius * 0.45, radius, 22.5), Glow(kFlash));
  p.Add(Circle(at, radius * 0.42), Glow(kFlashCore));
}

// Guns point up from the centre; a shot pushes the barrel back by `back`
// and shows a flash at the muzzle.
Picture Gun(char letter, int frame, const GraphicSize& size) {
  Picture p;
  // `g` widens only the thin barrel widths, and `m` scales only the mount around the centre.
  // Barrel lengths and muzzle positions stay in plain arena units.
  const double g = size.thinGrowth, m = size.turretScale;
  switch (letter) {
    case 'a': {
      // Recoil applies only in a non-zero frame. The flash point is not shifted by `back`, so it
      // stays put while the barrel moves in. Here the muzzle moves from y 14.3 to 12.7 and the
      // flash sits at 13.4.
      const double back = frame ? 1.6 : 0;
      p.Add(Box({0, 8.4 - back}, {1.0 + g, 6.6}), Metal(kGunSteel, 0.7));
      p.Add(Box({0, 14.3 - back}, {1.4 + g, 0.8}), Metal(kMuzzle, 0.4));
      p.Add(Circle({0, 0.6 * m}, 2.4 * m), Metal(kGunSteel, 1.0));
      if (frame) AddMuzzleFlash(p, {0, 13.4}, 2.9);
      break;
    }
    case 'b': {
      const double back = frame ? 1.4 : 0;
      for (const double x : {1.8, -1.8}) p.Add(Box({x, 8.4 - back}, {0.85 + g / 2, 5.6}), Metal(kGunSteel, 0.6));
      p.Add(Box({0, 1.2 * m}, {3.4 * m, 2.4 * m}, 1.0 * m), Metal(kGunSteel, 1.0));
      if (frame)
        for (const double x : {1.8, -1.8}) AddMuzzleFlash(p, {x, 13.6}, 2.2);
      break;
    }
    case 'c': {
      const double back = frame ? 1.5 : 0;
      p.Add(Box({0, 7.8 - back}, {1.3 + g, 6.0}), Metal(kGunSteel, 0.8));
      p.Add(Box({0, 13.9 - back}, {2.1 + g, 1.1}, 0.3), Treads(size, kMuzzle, kTread, 0.7, 0.25, 0.4));
      p.Add(Circle({0, 0.4 * m}, 2.6 * m), Metal(kGunSteel, 1.0));
      if (frame) AddMuzzleFlash(p, {0, 13.4}, 2.9);
      break;
    }
    default: {
      const double back = frame ? 1.4 : 0;
      p.Add(Polygon({{-2.3 - g, 3.0 - back}, {2.3 + g, 3.0 - back}, {1.8 + g, 12.2 - back}, {-1.8 - g, 12.2 - back}}),
            Metal(kGunSteel, 0.8));
      p.Add(Box({0, 12.6 - back}, {2.5 + g, 1.1}, 0.4), Metal(kMuzzle, 0.5));
      p.Add(Polygon(Mirrored({{2.4 * m, 4.6}, {3.6 * m, 2.6 * m}, {3.6 * m, -2.4 * m}, {2.4 * m, -3.4 * m}})),
            Metal(kGunSteel, 1.1));
      if (frame) AddMuzzleFlash(p, {0, 12.9}, 3.1);
      break;
    }
  }
  return p;
}

// Radars face up from the centre; they are drawn at `turretScale`.
Picture Radar(char letter, const GraphicSize& size) {
  Picture p;
  // The whole radar is scaled by `turretScale` at the end, so the growth is divided by it first.
  // For example, thinGrowth 0.6 at scale 1.5 gives g = 0.4, which scales back to 0.6 units.
  const double g = size.thinGrowth / size.turretScale;
  switch (letter) {
    case 'a':
      p.Add(Capsule({0, 0}, {0, 3.4}, 0.45 + g / 2), Metal(kFeed, 0.3));
      p.Add(RingSector({0, 4.6}, 3.6 - g, 4.9, 180, 62), Metal(kDish, 0.7));
      p.Add(Circle({0, 0}, 1.2), Dome(kHub));
      break;
    case 'b':
      p.Add(Box({0, 0.9}, {5.4, 0.85 + g / 2}, 0.4), Treads(size, kDish, kDishInside, 1.4, 0.2, 0.5));
      for (const double x : {5.2, -5.2}) p.Add(Circle({x, 0.9}, 0.9 + g / 2), Dome(kHub));
      p.Add(Circle({0, 0}, 1.5), Dome(kHub));
      break;
    case 'c':
      p.Add(RingSector({0, 5.0}, 4.0 - g, 5.9, 180, 66), Metal(kDish, 0.8));
      p.Add(RingSector({0, 5.0}, 3.2 - g, 4.0 - g, 180, 60), Metal(kDishInside, 0.3));
      p.Add(Capsule({0, -0.4}, {0, 3.4}, 0.5 + g / 2), Metal(kFeed, 0.3));
      p.Add(Circle({0, 3.8}, 0.9 + g / 2), Dome(kHub));
      p.Add(Circle({0, -0.2}, 1.3), Dome(kHub));
      break;
    default:
      for (const double x : {2.6, -2.6}) p.Add(RingSector({x, 3.4}, 1.7 - g, 2.7, 180, 72), Metal(kDish, 0.5));
      p.Add(Box({0, 0}, {2.6, 0.6 + g / 2}), Metal(kFeed, 0.3));
      p.Add(Circle({0, 0}, 1.3), Dome(kHub));
      break;
  }
  // Scaling happens after every shape has been added, so the radar's coordinates are all in
  // unscaled units.
  return p.Scaled(size.turretScale);
}

}  // namespace

const char* RobotPartName(RobotPart part) {
  switch (part) {
    case RobotPart::body: return "body";
    case RobotPart::gun: return "gun";
    case RobotPart::radar: return "radar";
  }
  // This is reached only for a value outside the three enumerators.
  return "";
}

// Only radars have a single frame. Bodies and guns each get two.
bool Animates(RobotPart part) { return part != RobotPart::radar; }

Picture PartPicture(RobotPart part, char letter, int frame, const GraphicSize& size) {
  switch (part) {
    case RobotPart::body:
      switch (letter) {
        case 'a': return Scout(frame, size);
        case 'b': return Tank(frame, size);
        case 'c': return Hovercraft(frame, size);
        // Any letter other than a, b or c falls to the wedge. Gun and Radar treat unknown letters
        // the same way.
        default: return Wedge(frame, size);
      }
    case RobotPart::gun: return Gun(letter, frame, size);
    case RobotPart::radar: return Radar(letter, size);
  }
  return {};
}

Image PartCell(RobotPart part, const Picture& picture, int heading, const GraphicSize& size) {
  Image cell = Render(picture, {.cell = size.cell, .heading = static_cast<double>(heading), .samples = size.samples});
  // Only bodies have their dome pixels cleared. Guns and radars are rendered whole.
  if (part == RobotPart::body) CutDome(size, cell);
  return cell;
}

Image PartSheet(RobotPart part, char letter, const GraphicSize& size) {
  // Animating parts get two frames, so their sheet is 4 cells wide. Radars get one frame and a
  // 2-cell-wide sheet. Every sheet is 18 cells tall.
  const int frames = Animates(part) ? 2 : 1;
  Image sheet(2 * frames * size.cell, 18 * size.cell);
  for (int frame = 0; frame < frames; ++frame) {
    // The picture is built once per frame and reused for all 36 headings.
    const Picture picture = PartPicture(part, letter, frame, size);
    // Heading k·10 goes to column k / 18, plus 2 per frame, and row k mod 18. For example, k = 20
    // in frame 1 gives heading 200 in column 3, row 2.
    for (int k = 0; k < 36; ++k)
      sheet.Paste(PartCell(part, picture, k * 10, size), (k / 18 + 2 * frame) * size.cell, (k % 18) * size.cell);
  }
  return sheet;
}

}  // namespace art
