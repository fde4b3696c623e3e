// What the fillet's closed forms tell without working its points out: which
// side of a radius a point lies on (the root searches need only that side
// for most parameters, and far from the root it is certain), and how fast
// the point moves with its parameter.
#pragma once
#include <cmath>
#include <limits>

#include "GearParameters.h"

namespace OVLib {

// The fillet equation's point at psi is C + rho n on the side flip selects,
// C the cutter's tip-arc centre and n the unit normal of its path. With the
// rotation taken out both depend on psi only through u = Gx - r psi:
// |C|^2 = Gy^2 + u^2 and C.n = (Gy (Gy - r) + u^2) / |(Gy - r, u)|.
class FilletRadiusGuess {
 public:
  FilletRadiusGuess(const GearParameters& g, bool flip);
  // From the tip-arc centre (Gx, Gy) in cutter coordinates, the arc's
  // radius rho and the pitch radius r.
  FilletRadiusGuess(double Gx, double Gy, double r, double rho, bool flip) {
    const double a = Gy - r;
    Gx_ = Gx;
    r_ = r;
    a2_ = a * a;
    absA_ = std::fabs(a);
    Gya_ = Gy * a;
    base_ = Gy * Gy + rho * rho;
    twoRho_ = (flip ? -2 : 2) * rho;
    rho_ = std::fabs(rho);
    absGx_ = std::fabs(Gx);
    rest_ = std::fabs(Gy) + std::fabs(rho) + std::fabs(r);
  }

  // |F(psi)|^2 - R^2 where its sign is certain to be that of the evaluated
  // point's |F(psi)| - R; NaN where the two could disagree.
  double squaredOffset(double psi, double R) const {
    const double u = Gx_ - r_ * psi;
    const double u2 = u * u;
    const double normal = std::sqrt(a2_ + u2);
    const double R2 = R * R;
    const double off = base_ + u2 + twoRho_ * ((Gya_ + u2) / normal) - R2;
    // Both ways of working the radius out round terms no larger than scale
    // (so squares no larger than its square) and divide by the normal's
    // length, at least m. First-order bounds of the two roundings together,
    // sixteen times over, keep the side certain beyond the bound.
    //
    // The bound, with e = kEps (a rounding is at most e/2 of its result),
    // s = scale (|Gx| + |r psi| + |Gy| + |rho| + |r|, no term is larger),
    // N = |(Gy - r, u)| >= m, and |F| <= |C| + |rho| <= s:
    // - this closed form: u is off by e s, u^2 by 2.5 e s^2, Gy^2 + rho^2
    //   by e s^2, the three sums (partial sums below s^2) by 1.5 e s^2 and
    //   R^2 with its sum by e R^2; the numerator by 4 e s^2 and N by
    //   (1 + s/N) e relative, so the quotient (at most |C| <= s) by
    //   (5 s^2/N + 1.5 s) e, and 2 rho times it by (10 rho s^2/N + 4 rho s) e:
    //   in all (9 s^2 + 10 rho s^2/N + R^2) e, with rho s <= s^2.
    // - the evaluated point (sin and cos within one ulp): the arc centre is
    //   off by 3 e s in each coordinate, the path's direction (Dn, En) by
    //   4.3 e s, so the unit normal by 8.5 e s/N and rho times it by
    //   (8.5 rho s/N + 2.5 rho) e; with the last roundings the radius by
    //   (6 s + 8.5 rho s/N + 2.5 rho) e, and its square less R^2 by 2 s
    //   times that: (17 s^2 + 17 rho s^2/N) e. (For R above s the side is
    //   plain: every radius of the fillet lies at least r below it.)
    // Together, times m <= N: e (s^2 (26 m + 28 rho) + R^2 m), the 27 of
    // rho rounded up. Sixteen times that covers the second-order terms
    // (products of two roundings) and a libm a little beyond one ulp.
    const double m = std::fmax(absA_, std::fabs(u));
    const double scale = absGx_ + std::fabs(r_ * psi) + rest_;
    const double bound = 16 * kEps * (scale * scale * (26 * m + 28 * rho_) + R2 * m);
    if (std::fabs(off) * m > bound && m > 1e-6 * scale && std::fabs(off) < kHuge) return off;
    return std::numeric_limits<double>::quiet_NaN();
  }

 private:
  static constexpr double kEps = std::numeric_limits<double>::epsilon();
  static constexpr double kHuge = std::numeric_limits<double>::max();
  double Gx_, r_, a2_, absA_, Gya_, base_, twoRho_, rho_, absGx_, rest_;
};

// A bound of |dF/dpsi| over [lo, hi]: the centre moves at |(Gy - r, u)|
// and the normal turns at |1 - (Gy - r) r / |(Gy - r, u)|^2| <= 1 + r / |Gy - r|.
// Infinite when the cutter's tip-arc centre lies on the pitch circle.
double filletSpeedBound(const GearParameters& g, double lo, double hi);

// The roll angle Gx/r at which the tip arc's centre stands on the gear
// radius through the pitch point: the arc's lowest point then cuts the root
// circle, and the fillet's two offsets lie one arc radius inside and outside
// the centre.
double filletRootParam(const GearParameters& g);

// The roll angle at which the end of the cutter's straight flank (where the
// tip arc takes over) is the point of contact: there the flank generates
// the lowest point of its involute and the tip arc the fillet point that
// touches it, the same point at the same parameter on both curves.
double flankEndParam(const GearParameters& g);

}  // namespace OVLib
