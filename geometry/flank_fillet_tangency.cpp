// The point where the involute flank and the fillet touch: along the flank,
// the distance to the fillet point at the same radius falls to zero there.
// A trisection of the flank parameter follows that distance down its valley.
#include <algorithm>
#include <cmath>

#include "bisection.h"
#include "curve_points.h"
#include "fillet_radius_guess.h"
#include "fillet_radius_root.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {

// A distance this small is the tangency: 1e-12 mm, or for large gears a
// fraction of the tip radius well above the rounding of points that far out,
// so that finding the tangency depends on the tooth's shape, not its size.
constexpr double kTouching = 1e-12;
constexpr double kTouchingPerTipRadius = 1e-13;
constexpr double kStallNear = 1e-5;  // a stalled search this close still counts
// Flank and fillet at the flank end's parameter, as a fraction of the tip
// radius: far above their rounding, far below the sampling tolerance.
constexpr double kFlankEndAgreement = 1e-9;

struct Sample {
  double phi;
  double psi;
  double d;
};

// What to do when no pattern matches.
enum class Stall {
  Fail,
  // Report the nearest of the lower end and the two thirds. The lower end is
  // the current one, whose distance was compared, not the bracket's first one.
  SmallestOfStep,
  LastChosen,      // report the last chosen point (the lower end before any)
};

struct Rules {
  bool equalLowerEnd = false;  // d1 == Dlo with d2 < Dhi moves the lower end
  bool risingFromLowerEnd = false;
  Stall stall = Stall::Fail;
};

class Trisection {
 public:
  Trisection(swCOMFun0& o, double psiA, double psiB)
      : o_(o), psiA_(psiA), psiB_(psiB),
        touching_(std::max(kTouching, kTouchingPerTipRadius * std::fabs(o.gearParameter.da) / 2)),
        side_(o.gearParameter.transitSign),
        guess_(o.gearParameter, side_) {}

  // The flank point at phi against the fillet point on the branch at its radius.
  Sample at(double phi) {
    const POINTDF p = involutePoint(o_, phi);
    radii_.restart();
    const double psi = filletParamAtRadius(radiusOf(p), psiA_, psiB_, guess_, [this](double at) {
      return radii_.at(at, [this](double q) {
        POINTDF f;
        o_.TransitCurvesEquationPM(q, 0, f, side_);
        return radiusOf(f);
      });
    });
    return {phi, psi, planeDistance(p, filletPoint(o_, psi))};
  }

  bool run(double lo, double hi, const Rules& rules, Sample& found) {
    Sample L = at(lo), H = at(hi);
    Sample chosen{0, 0, 255.0};
    bool anyChosen = false;
    for (;;) {
      if (!(std::fabs(H.phi - L.phi) >= roots::kBracket)) return false;
      const double third = (H.phi - L.phi) / 3;
      const Sample s1 = at(L.phi + third), s2 = at(H.phi - third);
      const double d1 = s1.d, d2 = s2.d, Dlo = L.d, Dhi = H.d;
      const double oldLo = L.phi, oldHi = H.phi;

      bool matched = true;
      if (Dlo < d1 && d1 < d2 && d2 < Dhi) {  // rising
        chosen = s1;
        H = s1;
      } else if (d1 < Dlo && d1 < d2 && d2 < Dhi) {  // valley near phi1
        chosen = s2;
        H = s2;
      } else if (d2 < d1 && d1 < Dlo && d2 < Dhi) {  // valley near phi2
        chosen = s1;
        L = s1;
      } else if (Dhi < d2 && d2 < d1 && d1 < Dlo) {  // falling
        chosen = s2;
        L = s2;
      } else if (rules.equalLowerEnd && d1 == Dlo && d2 < Dhi) {
        chosen = s1;
        L = s1;
      } else if (rules.risingFromLowerEnd && d2 > Dhi && d1 < d2 && Dlo < d1 && Dlo < kStallNear) {
        // Rising from the lower end, which is then the nearest point.
        chosen = L;
        H = {L.phi, L.psi, d2};
      } else {
        matched = false;
      }

      if (matched) {
        anyChosen = true;
        if (chosen.d < touching_) {
          found = chosen;
          return true;
        }
        if (L.phi == oldLo && H.phi == oldHi) return false;  // the thirds no longer move
        continue;
      }
      if (!(Dlo < kStallNear)) return false;  // includes Stall::Fail's case and NaN
      switch (rules.stall) {
        case Stall::Fail:
          return false;
        case Stall::SmallestOfStep:
          found = (Dlo <= d1 && Dlo <= d2) ? L : (d1 <= d2 ? s1 : s2);
          return true;
        case Stall::LastChosen:
          found = anyChosen ? chosen : L;
          return true;
      }
      return false;
    }
  }

 private:
  swCOMFun0& o_;
  double psiA_, psiB_;
  double touching_;
  bool side_;  // the fillet branch the root search follows
  FilletRadiusGuess guess_;
  // The fillet's radii in [psiA, psiB]: the flank points of one run lie
  // close together, and so do the radii their root searches look for.
  RadiusMemo radii_;
};

// Where the cutter's tip arc centre rolls close to the pitch circle the
// fillet turns round the whole arc within a tiny parameter interval and its
// points move so fast with their parameter that their rounding keeps the
// distance above kTouching: the trisection stalls in the valley. The
// tangency is then the point the straight flank's end generates, which
// both curves reach at the same parameter; it stands when it lies on the
// flank between the tip and the base circle, on the branch searched, and
// both curves put it at one point.
bool flankEndTangency(swCOMFun0& o, double psiA, double psiB, Sample& found) {
  const GearParameters& g = o.gearParameter;
  const double at = flankEndParam(g);
  if (!(at > g.invTipParam && at < g.invPhiLimit && at >= std::min(psiA, psiB) && at <= std::max(psiA, psiB)))
    return false;
  const double d = planeDistance(involutePoint(o, at), filletPoint(o, at));
  if (!(d < kFlankEndAgreement * std::fabs(g.da) / 2)) return false;
  found = {at, at, d};
  return true;
}

void writeTangency(GearParameters& g, const Sample& s) {
  g.tangentInvParam = s.phi;
  g.tangentTransParam = s.psi;
}

// The flank ends at the tangency; the fillet runs from the root crossing to it.
void applyTangency(GearParameters& g) {
  g.invEnd = g.tangentInvParam;
  if (g.tangentTransParam > g.transRootParam) {
    g.transStart = g.transRootParam;
    g.transEnd = g.tangentTransParam;
  } else {
    g.transStart = g.tangentTransParam;
    g.transEnd = g.transRootParam;
  }
  g.crossTransTo = g.tangentTransParam;
}

}  // namespace

bool swCOMFun0::ITTangencyPoint(double&) {
  GearParameters& g = gearParameter;
  const double psiA = g.transitSign ? g.transTipParam1 : g.transRootParam;
  const double psiB = g.transitSign ? g.transRootParam : g.transTipParam2;
  Sample s;
  if (!Trisection(*this, psiA, psiB).run(g.invTipParam, g.invPhiLimit, Rules{}, s) &&
      !flankEndTangency(*this, psiA, psiB, s))
    return false;
  writeTangency(g, s);
  return true;
}

bool swCOMFun0::ITTangencyPoint(double a, double b) {
  GearParameters& g = gearParameter;
  Rules phase1;
  phase1.equalLowerEnd = true;
  phase1.stall = Stall::SmallestOfStep;
  Sample first, second;
  const bool firstFound = Trisection(*this, g.transTipParam1, a).run(g.invTipParam, g.invPhiLimit, phase1, first);
  const double psiLo = std::min(b, g.transRootParam), psiHi = std::max(b, g.transRootParam);
  const bool secondFound = Trisection(*this, psiLo, psiHi).run(g.invTipParam, g.invPhiLimit, Rules{}, second);
  if (secondFound)
    writeTangency(g, second);
  else if (firstFound)
    writeTangency(g, first);
  return secondFound || firstFound;
}

bool swCOMFun0::ITTangencyPoint2(double, double b) {
  GearParameters& g = gearParameter;
  Rules rules;
  rules.equalLowerEnd = true;
  rules.risingFromLowerEnd = true;
  rules.stall = Stall::LastChosen;
  Sample s;
  if (!Trisection(*this, b, g.transRootParam).run(g.invTipParam, g.invPhiLimit, rules, s)) return false;
  writeTangency(g, s);
  return true;
}

int swCOMFun0::CheckParameter4() {
  Thetamaxmin();
  double unused = 0;
  if (!ITTangencyPoint(unused)) return swCOM_CHECK_NO_TANGENCY;
  applyTangency(gearParameter);
  return swCOM_CHECK_OK;
}

int swCOMFun0::ITTangencyCrossPoint() { return CheckParameter4(); }

bool swCOMFun0::swCheckPolygonSelfCrossPoint() {
  GearParameters& g = gearParameter;
  if (!g.selfCrossFound) return false;
  if (!ITTangencyPoint(g.selfCrossParam1, g.selfCrossParam2)) {
    g.status = swCOM_CHECK_NO_TANGENCY;
    return true;
  }
  g.status = swCOM_CHECK_OK;
  applyTangency(g);
  return true;
}

}  // namespace OVLib
