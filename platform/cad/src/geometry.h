// Plane geometry of sketch outlines and prismatic bodies.
#pragma once
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cad::geo {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
inline double dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline double norm(Vec3 a) { return std::sqrt(dot(a, a)); }
inline Vec3 unit(Vec3 a) {
  double n = norm(a);
  return n > 0 ? a * (1.0 / n) : a;
}
// Rotates v about the unit axis by angle (right hand).
Vec3 rotate(Vec3 v, Vec3 axis, double angle);

struct Vec2 {
  double x = 0, y = 0;
};
using Polygon = std::vector<Vec2>;

// One element of an outline in the sketch plane.
struct Element {
  enum Kind { Line, Arc, Circle, Polyline } kind = Line;
  Vec2 start, end;
  Vec2 centre;          // Arc, Circle
  double radius = 0;    // Arc, Circle
  int direction = 1;    // Arc: +1 counter-clockwise from start to end
  std::vector<Vec2> points;  // Polyline, first = start, last = end
};

// Points along an element from start to end (arcs at most 0.25 degree apart).
std::vector<Vec2> flatten(const Element& e);
// Signed sweep of an arc from start to end, in (0, 2pi].
double arcSweep(const Element& e);

struct LoopResult {
  bool closed = false;     // the elements form one closed loop
  bool selfCrossing = false;
  double area = 0;         // enclosed area, exact for lines and arcs
  Polygon polygon;         // flattened, counter-clockwise
  std::vector<Element> ordered;  // the elements in loop order, each oriented along it
  std::string problem;     // why it is not a valid profile
};
// Joins end points closer than tolerance into one loop.
LoopResult analyseLoop(const std::vector<Element>& elements, double tolerance = 1e-7);

double polygonArea(const Polygon& p);  // signed
bool pointInPolygon(const Polygon& p, Vec2 q);  // strictly inside
// Area of the union of the polygons (each simple).
double unionArea(const std::vector<Polygon>& polygons);

// How many sides a circle's polygon has (its first corner at angle 0).
constexpr int kCircleSides = 1440;

// Where a section came from: the outline `family` stands for, turned by
// `turn` about `centre`; a turn by 2 pi / `symmetry` about that centre maps
// the outline onto itself (a circle's polygon), 1 when no turn but a whole
// one does. Family 0 is related to no other section.
struct SectionKin {
  std::uint64_t family = 0;
  Vec2 centre;
  double turn = 0;
  int symmetry = 1;
};
// The same, with the overlap of two sections worked out once for all the
// pairs that one turn about their common centre carries into one another
// (the teeth of a pattern with each other and with the disc they stand on).
double unionArea(const std::vector<Polygon>& polygons, const std::vector<SectionKin>& kin);

// p turned about c by the angle of that sine and cosine.
inline Vec2 turnAbout(Vec2 p, Vec2 c, double s, double co) {
  return {c.x + (p.x - c.x) * co - (p.y - c.y) * s, c.y + (p.x - c.x) * s + (p.y - c.y) * co};
}
// A section given as a polygon and, if `turned`, the turn about `centre`
// that places it: the copies of a pattern share one polygon, and a copy's
// points are formed only while a step needs them, each as turnAbout gives it.
struct TurnedSection {
  const Polygon* polygon = nullptr;
  bool turned = false;
  Vec2 centre;
  double sin = 0, cos = 1;
};
double unionArea(const std::vector<TurnedSection>& sections, const std::vector<SectionKin>& kin);

// How often the overlap of two sections was formed and how often one
// already formed was taken turned, since the process started.
struct OverlapTally {
  long formed = 0, reused = 0;
};
OverlapTally overlapTally();

// Crossings of a circle with a polyline; of two circles.
std::vector<Vec2> circlePolylineCrossings(Vec2 centre, double radius, const std::vector<Vec2>& line);
std::vector<Vec2> circleCircleCrossings(Vec2 c1, double r1, Vec2 c2, double r2);
// Nearest point on a polyline.
Vec2 nearestOnPolyline(const std::vector<Vec2>& line, Vec2 q);

}  // namespace cad::geo
