#include "fillet_radius_guess.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>

using namespace OVLib;

namespace {
// The rack cutter's tip-arc centre and radius of a gear (m, z, x, alpha,
// ha*, c*), from the cutter's outline: the straight flank rises tan(alpha)
// per unit depth and meets the tip arc of radius c* m / (1 - sin alpha).
struct Cutter {
  double Gx, Gy, r, rho;
};
Cutter cutterOf(double m, double z, double x, double alphaDeg, double hax, double cx) {
  const double alpha = alphaDeg * std::numbers::pi / 180, T = std::tan(alpha);
  const double r = z * m / 2, datum = r + x * m, h = hax * m, rho = cx / (1 - std::sin(alpha)) * m;
  return {T * h + std::numbers::pi * m / 4 + rho * std::cos(alpha), rho * std::sin(alpha) + datum - h, r, rho};
}

// |F(psi)|^2 of the fillet on the side flip selects, from the tip-arc
// centre's path C and its unit normal, in long double.
long double squaredRadius(const Cutter& c, double psi, bool flip) {
  const long double u = (long double)c.Gx - (long double)c.r * psi, a = (long double)c.Gy - c.r;
  const long double dot = ((long double)c.Gy * a + u * u) / std::sqrt(a * a + u * u);
  return (long double)c.Gy * c.Gy + u * u + (long double)c.rho * c.rho + (flip ? -2 : 2) * c.rho * dot;
}

// The first-order bound on how far the closed form and the evaluated point
// may disagree about |F|^2 - R^2.
double firstOrderBound(const Cutter& c, double psi, double R) {
  const double u = c.Gx - c.r * psi;
  const double m = std::fmax(std::fabs(c.Gy - c.r), std::fabs(u));
  const double s = std::fabs(c.Gx) + std::fabs(c.r * psi) + std::fabs(c.Gy) + std::fabs(c.rho) + std::fabs(c.r);
  return std::numeric_limits<double>::epsilon() * (s * s * (26 + 28 * std::fabs(c.rho) / m) + R * R);
}
}  // namespace

// The guess tells the side of a radius only sixteen first-order rounding
// bounds away from the fillet's own radius: at eight it keeps silent, at
// thirty-two it answers, with the side the radius lies on. Gears: the
// standard one, a large one, an undercut one, and one whose tip-arc centre
// runs 0.01 m inside the pitch circle (where the normal turns fastest).
TEST(FilletRadiusGuess, ClaimsASideSixteenRoundingBoundsOut) {
  const Cutter cutters[] = {cutterOf(1, 20, 0, 20, 1, 0.25), cutterOf(50, 300, 0, 20, 1, 0.25),
                            cutterOf(2, 8, -0.4, 20, 1, 0.25), cutterOf(1, 20, 0.8567, 20, 1, 0.25)};
  int silent = 0, answered = 0;
  for (const Cutter& c : cutters)
    for (bool flip : {false, true}) {
      const FilletRadiusGuess guess(c.Gx, c.Gy, c.r, c.rho, flip);
      for (int i = 0; i <= 40; ++i) {
        // Across the fillet's parameters, through u = 0 where m is least.
        const double psi = c.Gx / c.r + (i - 20) * 0.02;
        const long double F2 = squaredRadius(c, psi, flip);
        for (double k : {8.0, -8.0, 32.0, -32.0}) {
          const double bound = firstOrderBound(c, psi, std::sqrt((double)F2));
          const double R = (double)std::sqrt(F2 - k * bound);
          const long double apart = (F2 - (long double)R * R) / bound;  // k, as R rounds
          const double off = guess.squaredOffset(psi, R);
          SCOPED_TRACE(testing::Message() << "psi " << psi << " flip " << flip << " bounds " << (double)apart);
          if (std::fabs(apart) < 12) {
            EXPECT_TRUE(std::isnan(off));
            ++silent;
          } else if (std::fabs(apart) > 24) {
            ASSERT_FALSE(std::isnan(off));
            EXPECT_EQ(off > 0, apart > 0);
            ++answered;
          }
        }
      }
    }
  EXPECT_GT(silent, 500);
  EXPECT_GT(answered, 500);
}
