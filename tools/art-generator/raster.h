#pragma once
// The rasteriser: a picture is a stack of flat shapes, each given by its
// signed distance (negative inside) in the picture's own coordinates, drawn
// rotated to a heading and sampled on a fine grid inside each pixel. Edges
// are smoothed by the share of samples a pixel's shapes cover, blended with
// a dark neutral colour, never with the transparent magenta: a pixel covered
// too little stays exactly magenta, every other pixel is clearly opaque.
//
// Only + - * / and square roots of IEEE doubles are used (the sines are
// series of our own), so the pixels come out the same on every machine.

#include <functional>
#include <vector>

#include "image.h"

namespace art {

struct Vec {
  double x = 0, y = 0;
};
inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double s) { return {a.x * s, a.y * s}; }
inline double Dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
double Length(Vec v);

inline constexpr double kPi = 3.14159265358979323846;
double Sine(double radians);
double Cosine(double radians);
inline double SineDeg(double degrees) { return Sine(degrees * kPi / 180.0); }
inline double CosineDeg(double degrees) { return Cosine(degrees * kPi / 180.0); }

// A point of a picture given in degrees clockwise from "up" and a distance.
Vec Polar(double degrees, double distance);

// Picture coordinates: x to the right, y up (toward the heading the picture
// faces), in arena units; (0, 0) is the cell's centre.
struct Shape {
  std::function<double(Vec)> distance;
  Vec centre;          // the centre a dome is shaded around
  double radius = 0;   // its radius; 0 for shapes that are not round
  Vec bound;                // the shape lies inside the circle of this centre
  double boundRadius = 1e9;  // and this radius

  // The shape scaled by `factor` about the origin.
  Shape Scaled(double factor) const;
};

Shape Circle(Vec centre, double radius);
Shape Ring(Vec centre, double inner, double outer);
// A box of half sizes `half` with corners rounded by `corner`.
Shape Box(Vec centre, Vec half, double corner = 0);
Shape Capsule(Vec a, Vec b, double radius);
// An ellipse of half axes `half`, its distance estimated (close near the edge).
Shape Ellipse(Vec centre, Vec half);
// A polygon given by its corners in order (either direction).
Shape Polygon(std::vector<Vec> corners);
// The part of a ring whose direction from `centre` lies within
// `halfAngle` degrees of `facing` (degrees clockwise from up).
Shape RingSector(Vec centre, double inner, double outer, double facing, double halfAngle);
// A star of `points` spikes between the two radii.
Shape Star(Vec centre, int points, double inner, double outer, double turn);

struct Material {
  Rgb colour;
  double bevel = 0;         // width of the sloped rim in arena units; 0 is flat
  double slope = 1.2;       // steepness of that rim
  bool dome = false;        // shaded as a sphere cap over the shape's centre and radius
  bool glow = false;        // lit from within: no shading
  // Where `pattern` says true, `patternColour` replaces the colour (tread
  // bars, grilles, spokes); it is given picture coordinates.
  std::function<bool(Vec)> pattern;
  Rgb patternColour;
};

// The usual materials: armour with a sloped rim, a sphere cap, a light.
Material Metal(Rgb colour, double bevel = 1.2);
Material Dome(Rgb colour);
Material Glow(Rgb colour);

struct Layer {
  Shape shape;
  Material material;
};

// Later layers lie over earlier ones.
struct Picture {
  std::vector<Layer> layers;
  Picture& Add(Shape shape, Material material) {
    layers.push_back({std::move(shape), std::move(material)});
    return *this;
  }
  // The picture scaled by `factor` about the origin (patterns keep their size).
  Picture Scaled(double factor) const;
};

struct RenderOptions {
  int cell = 33;              // pixels across the square picture
  double unitsAcross = 33.0;  // arena units across the cell
  double heading = 0;         // degrees clockwise from up
  int samples = 6;            // samples per pixel along each axis
};

// Draws `picture` into a cell on magenta.
Image Render(const Picture& picture, const RenderOptions& options);

// The neutral colour that soft edges fade into.
inline constexpr Rgb kEdgeColour{28, 30, 34};

// The share of a pixel's samples below which it stays transparent.
inline constexpr double kOpaqueCoverage = 0.3;

}  // namespace art
