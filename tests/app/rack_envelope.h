// One tooth of a spur gear cut by a rack cutter, computed here from the
// cutter alone: every point of the cutter's straight edge and tip round
// generates the gear point where its normal passes through the pitch point.
#pragma once
#include <cmath>
#include <functional>

namespace apptest {

struct Point2 {
  double x, y;
};

struct RackTooth {
  double area;       // the outline: both sides, tip arc, chord between the root ends (mm^2)
  double rootAngle;  // of a root end from the tooth's centre line (rad)
  double rootRadius, tipRadius;
  double pitchHalfAngle;  // half the tooth's angular thickness on the reference circle
};

// Module m, z teeth, shift x, pressure angle alpha (degrees), cutter
// coefficients ha* and c*; cutter tip round c* m / (1 - sin alpha); a pair
// whose shifts sum to zero, so the tip is not shortened.
inline RackTooth RackEnvelopeTooth(double m, double z, double x, double alphaDeg, double ha, double c) {
  const double pi = std::acos(-1.0);
  const double a = alphaDeg * pi / 180, r = m * z / 2;
  const double datum = r + x * m, tipLine = datum - (ha + c) * m, rho = c * m / (1 - std::sin(a));
  const double ra = datum + ha * m;
  // The tip round's centre, tangent to the tip line and to the right edge
  // x = pi m / 4 + (datum - y) tan a of the cutter's space.
  const double xc = pi * m / 4 + (datum - tipLine - rho) * std::tan(a) + rho / std::cos(a), yc = tipLine + rho;

  // Gear centre at the origin, pitch point (0, r), the cutter's space on the
  // gear's tooth when the cutter has not moved. A cutter point with normal n
  // touches when moved by s so that the normal passes through the pitch
  // point; the gear has then turned by -s / r.
  auto generated = [&](double px, double py, double nx, double ny) {
    const double t = (r - py) / ny, s = -px - t * nx;
    const double cx = px + s, cy = py, th = s / r;
    return Point2{cx * std::cos(th) - cy * std::sin(th), cx * std::sin(th) + cy * std::cos(th)};
  };
  auto fillet = [&](double th) {
    return generated(xc + rho * std::cos(th), yc + rho * std::sin(th), std::cos(th), std::sin(th));
  };
  auto flank = [&](double y) {
    return generated(pi * m / 4 + (datum - y) * std::tan(a), y, std::cos(a), std::sin(a));
  };
  auto radius = [](Point2 p) { return std::hypot(p.x, p.y); };

  // Where the flank reaches the tip circle and the reference circle.
  auto flankAt = [&](double R) {
    double lo = yc - rho * std::sin(a), hi = ra + m;
    for (int i = 0; i < 200; ++i) {
      const double mid = (lo + hi) / 2;
      (radius(flank(mid)) < R ? lo : hi) = mid;
    }
    return lo;
  };
  const double yTip = flankAt(ra);
  const Point2 onPitch = flank(flankAt(r));

  // Half the outline, counter-clockwise: from the centre line along the
  // chord to the root end, up the fillet and the flank, along the tip arc.
  const int n = 20000;
  double twice = 0;
  Point2 prev = fillet(1.5 * pi);
  const Point2 root = prev;
  twice += 0 * root.y - root.x * root.y;  // the chord from (0, root.y)
  auto add = [&](Point2 p) {
    twice += prev.x * p.y - p.x * prev.y;
    prev = p;
  };
  for (int i = 1; i <= n; ++i) add(fillet(1.5 * pi - (0.5 * pi - a) * i / n));
  const double yFrom = yc - rho * std::sin(a);
  for (int i = 1; i <= n; ++i) add(flank(yFrom + (yTip - yFrom) * i / n));
  const double tipAngle = std::atan2(prev.y, prev.x);
  const double half = twice / 2 + ra * ra * (pi / 2 - tipAngle) / 2;

  return {2 * half, std::atan2(root.x, root.y), radius(root), ra, std::atan2(onPitch.x, onPitch.y)};
}

}  // namespace apptest
