// The fillet parameter at a given radius, and a memo of the fillet's radii
// for the searches that ask for many nearby radii in one bracket.
#pragma once
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "bisection.h"
#include "fillet_radius_guess.h"

namespace OVLib {

// The parameter in [lo, hi] where the radius reaches R: a bisection that
// keeps the half whose ends straddle R, the upper end's value carried along.
// Only the side of R each radius lies on decides, so where the guess tells
// that side for certain it stands in for the evaluated radius and the
// halving is the same to the last bit.
template <class RadiusAt>
double filletParamAtRadius(double R, double lo, double hi, const FilletRadiusGuess& guess, RadiusAt&& radiusAt) {
  if (std::fabs(hi - lo) <= roots::kBracket) return 0;
  auto offset = [&](double psi) {
    const double off = guess.squaredOffset(psi, R);
    return std::isnan(off) ? radiusAt(psi) - R : off;
  };
  double atHi = hi, rHi = offset(hi);
  return roots::bisect(lo, hi, [&](double l, double mid, double h) {
    // Either half ends the search, which then returns mid: no radius decides.
    if (std::fabs(mid - l) <= roots::kBracket && std::fabs(h - mid) <= roots::kBracket) return true;
    if (h != atHi) {
      atHi = h;
      rHi = offset(h);
    }
    const double rMid = offset(mid);
    if (rHi * rMid <= 0) return false;  // the root lies in [mid, hi]
    atHi = mid;
    rHi = rMid;
    return true;
  });
}

// Radii already worked out, kept as the tree of the bisections that asked
// for them: searches in the same bracket for nearby radii halve it the same
// way for many steps, so each step looks among the few parameters asked for
// after the previous one. A parameter matches only when bit-equal, so a
// radius comes back exactly as evaluating it again would give it.
class RadiusMemo {
 public:
  RadiusMemo() { nodes_.reserve(4096); }

  // Each search starts again from the top of the tree.
  void restart() { cursor_ = kTop; }

  template <class Eval>
  double at(double psi, Eval&& eval) {
    const std::uint64_t key = std::bit_cast<std::uint64_t>(psi);
    int* link = cursor_ == kTop ? &top_ : &nodes_[cursor_].firstChild;
    while (*link != kNone) {
      const Node& n = nodes_[*link];
      if (n.key == key) {
        cursor_ = *link;
        return n.radius;
      }
      link = &nodes_[*link].nextSibling;
    }
    const double radius = eval(psi);
    const int index = static_cast<int>(nodes_.size());
    *link = index;  // taken before the vector may move
    nodes_.push_back({key, radius, kNone, kNone});
    cursor_ = index;
    return radius;
  }

 private:
  static constexpr int kNone = -1, kTop = -2;
  struct Node {
    std::uint64_t key;
    double radius;
    int firstChild;
    int nextSibling;
  };
  std::vector<Node> nodes_;
  int top_ = kNone;
  int cursor_ = kTop;
};

}  // namespace OVLib
