// The flank-fillet junction found on the sampled curves: the two polylines
// are intersected segment by segment, and the curves are sampled again, more
// finely, inside the parameter brackets of the meeting segments.
#include <algorithm>
#include <cmath>
#include <vector>

#include "geometry_internal.h"
#include "segment_crossing.h"
#include "segment_index.h"
#include "swCOMFun0.h"

namespace OVLib {

namespace {

constexpr double kJunction = 6e-4;  // flank and fillet this close meet
// Segments farther apart than this have no end points within the near-touch
// distance (1e-4) of each other.
constexpr double kNearTouchReach = 2e-4;

// Parameter of the node `steps` along the list, stopping at its last node.
double tAfter(const POINTDFBLOCK* n, int steps) {
  for (; steps > 0 && n->next != nullptr; --steps) n = n->next;
  return n->t;
}
double tBefore(const POINTDFBLOCK* n, int steps) {
  for (; steps > 0 && n->prev != nullptr; --steps) n = n->prev;
  return n->t;
}

// The brackets of a meeting pair reach past a touching end point to its
// neighbours (one node for a crossing, two for a near touch), so that the
// end point lies inside them.
void writeBrackets(GearParameters& g, int reach, unsigned code, const POINTDFBLOCK* I, const POINTDFBLOCK* T) {
  g.crossInvFrom = code == 1 ? tBefore(I, reach) : I->t;
  g.crossInvTo = code == 2 ? tAfter(I, reach + 1) : I->next->t;
  g.crossTransFrom = code == 3 ? tBefore(T, reach) : T->t;
  g.crossTransTo = code == 4 ? tAfter(T, reach + 1) : T->next->t;
}

}  // namespace

bool swCOMFun0::CheckPolygonCross() {
  OVL_list<POINTDFBLOCK>& inv = involuteList;
  OVL_list<POINTDFBLOCK>& fillet = transitList;
  auto meet = [&](int stage, const POINTDFBLOCK* I, const POINTDFBLOCK* T) {
    unsigned code = 0;
    const bool met = stage == 1 ? segmentsCross(I->pt, I->next->pt, T->pt, T->next->pt, &code)
                                : segmentsNearTouch(I->pt, I->next->pt, T->pt, T->next->pt, &code);
    if (met) writeBrackets(gearParameter, stage, code, I, T);
    return met;
  };
  std::vector<const POINTDFBLOCK*> flank, filletSegments;
  for (const POINTDFBLOCK* n = inv.head; n != nullptr && n->next != nullptr; n = n->next) flank.push_back(n);
  for (const POINTDFBLOCK* n = fillet.head; n != nullptr && n->next != nullptr; n = n->next) filletSegments.push_back(n);

  // Each flank segment only against the fillet segments that can meet it:
  // those within the near-touch distance, and those along nearly its line,
  // where a crossing's sides (compared against 0) may turn in rounding.
  if (flank.size() > 16 && filletSegments.size() > 16) {
    auto boxAround = [](const std::vector<const POINTDFBLOCK*>& segments) {
      SegmentBox all = boxOf(segments.front());
      for (const POINTDFBLOCK* n : segments) {
        const SegmentBox b = boxOf(n);
        all = {std::min(all.minX, b.minX), std::min(all.minY, b.minY), std::max(all.maxX, b.maxX),
               std::max(all.maxY, b.maxY)};
      }
      return all;
    };
    const SegmentBox flankBox = boxAround(flank), filletBox = boxAround(filletSegments);
    const double span = std::hypot(std::max(flankBox.maxX, filletBox.maxX) - std::min(flankBox.minX, filletBox.minX),
                                   std::max(flankBox.maxY, filletBox.maxY) - std::min(flankBox.minY, filletBox.minY));
    const SegmentIndex index(filletSegments, std::max(kNearTouchReach, 1e-6 * span), true, &flankBox);
    if (index.usable()) {
      std::vector<std::size_t> near;
      for (int stage = 1; stage <= 2; ++stage)
        for (const POINTDFBLOCK* I : flank) {
          index.candidates(I, near);
          for (std::size_t j : near)
            if (meet(stage, I, filletSegments[j])) {
              inv.cur = const_cast<POINTDFBLOCK*>(I);
              fillet.cur = const_cast<POINTDFBLOCK*>(filletSegments[j]);
              return true;
            }
        }
      // Where trying every pair leaves the cursors.
      inv.cur = inv.tail;
      fillet.cur = fillet.tail;
      return false;
    }
  }

  for (int stage = 1; stage <= 2; ++stage) {
    for (inv.cur = inv.head; inv.cur != nullptr && inv.cur->next != nullptr; inv.cur = inv.cur->next) {
      for (fillet.cur = fillet.head; fillet.cur != nullptr && fillet.cur->next != nullptr;
           fillet.cur = fillet.cur->next)
        if (meet(stage, inv.cur, fillet.cur)) return true;
    }
  }
  return false;
}

bool swCOMFun0::BrokenLineCross2() {
  GearParameters& g = gearParameter;
  g.invStart = g.invTipParam;
  g.invEnd = g.invPhiLimit;
  GearCurvesEquation(&involuteList, swCOM_Involute1);
  g.transStart = g.transTipParam1;
  g.transEnd = g.transTipParam2;
  GearCurvesEquation(&transitList, swCOM_Transit);

  g.crossTransFrom = g.transStart;
  g.crossTransTo = g.transEnd;
  g.crossInvFrom = g.invStart;
  g.crossInvTo = g.invEnd;
  if (!CheckPolygonCross()) return false;

  // The nearest of the bracket ends and middles becomes the junction.
  auto nearestPair = [&]() {
    const double psis[] = {g.crossTransFrom, g.crossTransTo, (g.crossTransFrom + g.crossTransTo) / 2};
    const double phis[] = {g.crossInvFrom, g.crossInvTo, (g.crossInvFrom + g.crossInvTo) / 2};
    double best = INFINITY, bestPsi = psis[0], bestPhi = phis[0];
    for (double psi : psis) {
      POINTDF f;
      double at;
      TransitEquation(psi, 0, f, at);
      for (double phi : phis) {
        POINTDF p;
        Involute1Equation(phi, 0, p, at);
        const double d = pointDistance(f, p);
        if (d < best) best = d, bestPsi = psi, bestPhi = phi;
      }
    }
    g.tangentTransParam = bestPsi;
    g.tangentInvParam = bestPhi;
    return best;
  };

  // Seven passes, each sampling finer inside the brackets the last one found.
  for (double pass = 1e-7;; pass *= 0.1) {
    const double dmin = nearestPair();
    g.invStart = g.crossInvFrom;
    g.invEnd = g.crossInvTo;
    GearCurvesEquation(&involuteList, swCOM_Involute1Fine);
    g.transStart = g.crossTransFrom;
    g.transEnd = g.crossTransTo;
    GearCurvesEquation(&transitList, swCOM_TransitFine);
    const bool found = CheckPolygonCross();
    const bool lastPass = !(pass > 1e-12);
    if (!found) {
      if (dmin <= kJunction) return true;
      if (lastPass) nearestPair();
      return false;
    }
    if (lastPass) break;
  }
  return nearestPair() <= kJunction;
}

}  // namespace OVLib
