/*
 * Shape builders return distance closures together with a bounding circle, and materials choose
 * how a hit is lit. Render maps every sample of every pixel through Frame into picture
 * coordinates, then tries the layers from the top down. The first layer with a non-positive
 * distance is shaded by Shade, using a fixed upper-left light with a sphere normal for domes or
 * the distance gradient near a bevelled rim.
 */
#include "raster.h"

#include <algorithm>
#include <cmath>

namespace art {

double Length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }

double Sine(double x) {
  // Bring x into -pi..pi, then sum the series; every step is a plain IEEE
  // operation, so the result is the same bit for bit everywhere.
  const double turns = x / (2 * kPi);
  // Rounds turns to the nearest whole number by hand, halves away from zero, so that x minus whole
  // turns lands in -π..π. For example, x = 7 gives turns ≈ 1.114, whole = 1 and x ≈ 0.717.
  const double whole = turns < 0 ? -static_cast<double>(static_cast<long>(-turns + 0.5))
                                 : static_cast<double>(static_cast<long>(turns + 0.5));
  x -= whole * (2 * kPi);
  double term = x, sum = x;
  // Thirteen further Taylor terms, each got from the last by multiplying by -x²/((2n)(2n+1)). The
  // last term added is x^27/27!.
  for (int n = 1; n < 14; ++n) {
    term = -term * x * x / ((2.0 * n) * (2.0 * n + 1));
    sum += term;
  }
  return sum;
}

double Cosine(double x) { return Sine(x + kPi / 2); }

// Degrees run clockwise from up with y pointing up, so x takes the sine and y the cosine. For
// example, 90 degrees gives (distance, 0).
Vec Polar(double degrees, double distance) { return {SineDeg(degrees) * distance, CosineDeg(degrees) * distance}; }

Shape Shape::Scaled(double factor) const {
  Shape s = *this;
  // The point is shrunk back into the old shape's frame, and the distance found there is grown by
  // the same factor, so it stays a true distance.
  s.distance = [f = distance, factor](Vec p) { return f(p * (1 / factor)) * factor; };
  s.centre = centre * factor;
  s.radius = radius * factor;
  s.bound = bound * factor;
  s.boundRadius = boundRadius * factor;
  return s;
}

Picture Picture::Scaled(double factor) const {
  Picture p;
  for (const Layer& layer : layers) p.Add(layer.shape.Scaled(factor), layer.material);
  return p;
}

Shape Circle(Vec centre, double radius) {
  return {[=](Vec p) { return Length(p - centre) - radius; }, centre, radius, centre, radius};
}

Shape Ring(Vec centre, double inner, double outer) {
  const double mid = (inner + outer) / 2, half = (outer - inner) / 2;
  return {[=](Vec p) { return std::abs(Length(p - centre) - mid) - half; }, centre, 0, centre, outer};
}

Shape Box(Vec centre, Vec half, double corner) {
  return {[=](Vec p) {
            // q is how far the point lies past the box shrunk by corner. The outside part is
            // measured as a length, the inside part as the larger negative, and subtracting corner
            // rounds the corners.
            const double qx = std::abs(p.x - centre.x) - (half.x - corner);
            const double qy = std::abs(p.y - centre.y) - (half.y - corner);
            const double outside = Length({std::max(qx, 0.0), std::max(qy, 0.0)});
            return outside + std::min(std::max(qx, qy), 0.0) - corner;
          },
          centre, 0, centre, Length(half)};
}

Shape Capsule(Vec a, Vec b, double radius) {
  return {[=](Vec p) {
            const Vec pa = p - a, ba = b - a;
            // h projects p onto the segment, clamped to its ends, so the nearest point of the
            // segment is a + ba·h.
            const double h = std::clamp(Dot(pa, ba) / Dot(ba, ba), 0.0, 1.0);
            return Length(pa - ba * h) - radius;
          },
          a, 0, (a + b) * 0.5, Length(b - a) / 2 + radius};
}

Shape Ellipse(Vec centre, Vec half) {
  const double smaller = std::min(half.x, half.y);
  return {[=](Vec p) {
            const Vec q = p - centre;
            const double k0 = Length({q.x / half.x, q.y / half.y});
            const double k1 = Length({q.x / (half.x * half.x), q.y / (half.y * half.y)});
            // k0·(k0 - 1)/k1 estimates the distance near the edge. At the exact centre k1 is 0,
            // and the smaller half axis, negated, is returned instead.
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -smaller;
          },
          centre, 0, centre, std::max(half.x, half.y)};
}

Shape Polygon(std::vector<Vec> v) {
  Vec low = v[0], high = v[0];
  for (const Vec c : v) low = {std::min(low.x, c.x), std::min(low.y, c.y)}, high = {std::max(high.x, c.x), std::max(high.y, c.y)};
  const Vec middle = (low + high) * 0.5;
  double radius = 0;
  for (const Vec c : v) radius = std::max(radius, Length(c - middle));
  return {[v = std::move(v)](Vec p) {
            // Distance to the nearest edge, negative inside (crossing count).
            double best = Dot(p - v[0], p - v[0]);
            bool inside = false;
            for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
              const Vec e = v[j] - v[i], w = p - v[i];
              const Vec b = w - e * std::clamp(Dot(w, e) / Dot(e, e), 0.0, 1.0);
              best = std::min(best, Dot(b, b));
              // Even-odd test: each edge that straddles p's height and lies to the right of p
              // flips inside. The straddle test also guarantees that the two corners' y values
              // differ before the division.
              if ((v[i].y > p.y) != (v[j].y > p.y) &&
                  p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
                inside = !inside;
            }
            return inside ? -std::sqrt(best) : std::sqrt(best);
          },
          {}, 0, middle, radius};
}

Shape RingSector(Vec centre, double inner, double outer, double facing, double halfAngle) {
  const Shape ring = Ring(centre, inner, outer);
  const Vec ahead = Polar(facing, 1), side = Polar(facing + 90, 1);
  const double c = CosineDeg(halfAngle), s = SineDeg(halfAngle);
  return {[=, f = ring.distance](Vec p) {
            const Vec q = p - centre;
            // For a point at angle θ from ahead, x·c - y·s equals r·sin(θ - halfAngle), which is
            // positive outside the wedge. The max with the ring's distance keeps only the part of
            // the ring inside the wedge.
            const double x = std::abs(Dot(q, side)), y = Dot(q, ahead);
            // Signed distance to the two straight edges of the wedge.
            return std::max(f(p), x * c - y * s);
          },
          centre, 0, centre, outer};
}

Shape Star(Vec centre, int points, double inner, double outer, double turn) {
  std::vector<Vec> corners;
  // Corners alternate between the outer and inner radius, 180/points degrees apart. For example, 5
  // points gives 10 corners 36 degrees apart, starting at turn.
  for (int i = 0; i < 2 * points; ++i)
    corners.push_back(centre + Polar(turn + i * 180.0 / points, i % 2 == 0 ? outer : inner));
  Shape s = Polygon(std::move(corners));
  s.bound = centre, s.boundRadius = outer;
  return s;
}

Material Metal(Rgb colour, double bevel) {
  Material m;
  m.colour = colour;
  m.bevel = bevel;
  return m;
}

Material Dome(Rgb colour) {
  Material m;
  m.colour = colour;
  m.dome = true;
  return m;
}

Material Glow(Rgb colour) {
  Material m;
  m.colour = colour;
  m.glow = true;
  return m;
}

namespace {

struct Light {
  // Toward the light, in screen terms (x right, y down, z toward the viewer):
  // from the upper left, the same for every heading.
  double x = -0.5, y = -0.7, z = 0.75;
  Light() {
    const double n = std::sqrt(x * x + y * y + z * z);
    x /= n, y /= n, z /= n;
  }
};
const Light kLight;

struct Frame {
  // The matrix [[c, s], [s, -c]] is its own inverse, so one formula serves both directions while
  // also flipping y between screen-down and picture-up.
  double cosine, sine;
  // Picture coordinates of a screen offset (x right, y down) and back.
  Vec ToPicture(Vec s) const { return {s.x * cosine + s.y * sine, s.x * sine - s.y * cosine}; }
  Vec ToScreen(Vec p) const { return {p.x * cosine + p.y * sine, p.x * sine - p.y * cosine}; }
};

double Channel(double base, double factor) {
  // Factors up to 1 darken proportionally; above 1, the channel moves 80% of the excess toward
  // white. For example, base 100 at factor 1.5 gives 100 + 155·0.4 = 162.
  if (factor <= 1) return base * factor;
  return base + (255 - base) * (factor - 1) * 0.8;
}

// The colour of `layer` at picture point p (known to be inside it).
void Shade(const Layer& layer, Vec p, double depth, const Frame& frame, double out[3]) {
  const Material& m = layer.material;
  Rgb c = m.pattern && m.pattern(p) ? m.patternColour : m.colour;
  double factor = 1;
  if (!m.glow) {
    double nx = 0, ny = 0, nz = 1;
    if (m.dome && layer.shape.radius > 0) {
      const Vec s = frame.ToScreen((p - layer.shape.centre) * (1 / layer.shape.radius));
      // The normal is the point's offset in units of the radius, turned to screen axes, with z
      // taken from the unit sphere and clamped to 0 beyond the rim.
      nx = s.x, ny = s.y, nz = std::sqrt(std::max(0.0, 1 - s.x * s.x - s.y * s.y));
    } else if (m.bevel > 0 && depth < m.bevel) {
      const double e = 0.01;
      const auto& f = layer.shape.distance;
      // Central differences of the distance give the outward direction. The tilt then falls from
      // slope at the shape's edge to 0 at depth bevel.
      Vec g{f({p.x + e, p.y}) - f({p.x - e, p.y}), f({p.x, p.y + e}) - f({p.x, p.y - e})};
      const double len = Length(g);
      if (len > 0) {
        const Vec s = frame.ToScreen(g * (m.slope * (1 - depth / m.bevel) / len));
        nx = s.x, ny = s.y;
      }
    }
    const double n = std::sqrt(nx * nx + ny * ny + nz * nz);
    const double lit = (nx * kLight.x + ny * kLight.y + nz * kLight.z) / n;
    // Dividing by kLight.z makes a flat, face-up surface come out at exactly 1 (0.45 + 0.55).
    // Surfaces facing away are held at 0.3.
    factor = std::max(0.3, 0.45 + 0.55 * lit / kLight.z);
  }
  out[0] = Channel(c.r, factor);
  out[1] = Channel(c.g, factor);
  out[2] = Channel(c.b, factor);
}

}  // namespace

Image Render(const Picture& picture, const RenderOptions& o) {
  Image image(o.cell, o.cell);
  const Frame frame{CosineDeg(o.heading), SineDeg(o.heading)};
  const double unitsPerPixel = o.unitsAcross / o.cell, half = o.cell / 2.0;
  const int n = o.samples, total = n * n;
  for (int py = 0; py < o.cell; ++py) {
    for (int px = 0; px < o.cell; ++px) {
      double sum[3] = {0, 0, 0};
      int covered = 0;
      for (int sy = 0; sy < n; ++sy) {
        for (int sx = 0; sx < n; ++sx) {
          // Sample centres sit at (s + 0.5)/n within the pixel, shifted so the cell's centre is
          // the origin. With n = 6, the first sample lies 1/12 of a pixel in.
          const Vec screen{(px + (sx + 0.5) / n - half) * unitsPerPixel, (py + (sy + 0.5) / n - half) * unitsPerPixel};
          const Vec p = frame.ToPicture(screen);
          // Layers are tried from the last added, so the first hit is the topmost. Each sample
          // takes the colour of that one layer only.
          for (auto layer = picture.layers.rbegin(); layer != picture.layers.rend(); ++layer) {
            const Vec b = p - layer->shape.bound;
            if (Dot(b, b) > layer->shape.boundRadius * layer->shape.boundRadius) continue;
            const double d = layer->shape.distance(p);
            if (d > 0) continue;
            double c[3];
            Shade(*layer, p, -d, frame, c);
            for (int i = 0; i < 3; ++i) sum[i] += c[i];
            ++covered;
            break;
          }
        }
      }
      // With 6 samples there are 36 per pixel, so 10 or fewer covered samples (below 10.8) leave
      // the pixel exactly magenta.
      if (covered < kOpaqueCoverage * total) continue;
      const int missing = total - covered;
      auto mix = [&](double s, std::uint8_t edge) {
        // Uncovered samples count as kEdgeColour, so partly covered pixels blend toward the dark
        // neutral. The mean is then rounded and clamped to a byte.
        const double v = (s + missing * static_cast<double>(edge)) / total;
        return static_cast<std::uint8_t>(std::clamp(std::floor(v + 0.5), 0.0, 255.0));
      };
      image.at(px, py) = AwayFromMagenta({mix(sum[0], kEdgeColour.r), mix(sum[1], kEdgeColour.g), mix(sum[2], kEdgeColour.b)});
    }
  }
  return image;
}

}  // namespace art
