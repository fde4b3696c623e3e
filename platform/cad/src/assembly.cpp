// Components, mates and their placement.
#include <cmath>
#include <optional>

#include "model.h"

namespace cad {

// Multiplies by R, stored row by row, without the shift t, so it suits directions such as normals.
// With R = {0,-1,0, 1,0,0, 0,0,1} the vector (1,0,0) becomes (0,1,0).
Vec3 Component::turn(Vec3 v) const {
  return {R[0] * v.x + R[1] * v.y + R[2] * v.z, R[3] * v.x + R[4] * v.y + R[5] * v.z,
          R[6] * v.x + R[7] * v.y + R[8] * v.z};
}
// Turns about the component's own origin first and shifts afterwards, so t is where that origin
// stands in the assembly.
Vec3 Component::apply(Vec3 p) const { return turn(p) + t; }

void Component::rotateAbout(Vec3 point, Vec3 axis, double angle) {
  Vec3 k = geo::unit(axis);
  for (int col = 0; col < 3; ++col) {
    // A column of R is the image of one of the component's own axes; turning all three columns
    // turns the whole component.
    Vec3 c{R[col], R[3 + col], R[6 + col]};
    c = geo::rotate(c, k, angle);
    R[col] = c.x;
    R[3 + col] = c.y;
    R[6 + col] = c.z;
  }
  // The origin swings about the line through point, so what lies on that line stays put. With
  // point (1,0,0), axis z and half a turn, t goes from (0,0,0) to (2,0,0).
  t = geo::rotate(t - point, k, angle) + point;
}

Component* Document::addComponent(std::shared_ptr<Document> doc, const std::wstring& configuration, Vec3 at) {
  // Takes the lowest free number: with A-1 and A-3 present the new component becomes A-2.
  int instance = 1;
  while (componentByName(doc->title + L"-" + std::to_wstring(instance))) ++instance;
  Component c;
  // The title must be read before the next line moves doc away.
  c.name = doc->title + L"-" + std::to_wstring(instance);
  c.doc = std::move(doc);
  c.configuration = configuration;
  c.fixed = components.empty();  // the first component holds the assembly in place
  c.t = at;
  components.push_back(c);
  Feature& f = addFeature(FeatureKind::Component, L"");
  // The feature carries the component's name, so both are found under the same text.
  f.name = c.name;
  return &components.back();
}

// True when a selected component was found, even if it was already free; other selected items are
// passed over.
bool Document::unfixSelected() {
  bool any = false;
  for (const SelItem& s : selection)
    if (s.kind == SelItem::ComponentItem)
      if (Component* c = componentByName(s.component)) {
        c->fixed = false;
        any = true;
      }
  return any;
}

namespace {
// An entity of a mate where it stands in the assembly now.
struct Placed {
  enum Kind { PlaneK, AxisK, PointK, CircleK } kind = PlaneK;
  // Kept because point and dir are a snapshot: once the owner has moved, the entity must be placed
  // again from its source.
  MateEntity source;
  Component* owner = nullptr;  // null: the assembly's own
  Vec3 point, dir;             // plane: origin, normal; axis: point, direction; circle: centre, normal
  double radius = 0;
};

// Resolves the stored names step by step: component, its document, feature, sketch entity. A name
// that no longer exists, or a feature of another kind than the entity states, gives nullopt.
std::optional<Placed> place(Document& assembly, const MateEntity& e) {
  Placed p;
  p.source = e;
  Document* doc = &assembly;
  if (!e.component.empty()) {
    p.owner = assembly.componentByName(e.component);
    if (!p.owner) return std::nullopt;
    doc = p.owner->doc.get();
  }
  Feature* f = doc->featureByName(e.feature);
  if (!f) return std::nullopt;
  // Points take the component's turn and shift, directions only the turn. Entities of the assembly
  // itself are already in its coordinates and pass unchanged.
  auto toAsm = [&](Vec3 v) { return p.owner ? p.owner->apply(v) : v; };
  auto turnAsm = [&](Vec3 v) { return p.owner ? p.owner->turn(v) : v; };
  if (e.kind == swSelDATUMPLANES && f->kind == FeatureKind::Plane) {
    p.kind = Placed::PlaneK;
    p.point = toAsm(f->plane.origin);
    // Unit length matters: the mates project onto dir with plain dot products and never divide by
    // its length.
    p.dir = geo::unit(turnAsm(f->plane.normal));
    return p;
  }
  if (e.kind == swSelDATUMAXES && f->kind == FeatureKind::Axis) {
    p.kind = Placed::AxisK;
    p.point = toAsm(f->axis.point);
    p.dir = geo::unit(turnAsm(f->axis.dir));
    return p;
  }
  if (f->sketch && e.kind == swSelEXTSKETCHPOINTS) {
    for (auto& pt : f->sketch->points)
      if (pt.name == e.entity) {
        p.kind = Placed::PointK;
        p.point = toAsm(pt.p);
        return p;
      }
  }
  if (f->sketch && e.kind == swSelEXTSKETCHSEGS) {
    for (auto& s : f->sketch->segments)
      if (s.name == e.entity && (s.kind == SketchSegment::Circle || s.kind == SketchSegment::Arc)) {
        p.kind = Placed::CircleK;
        p.point = toAsm(s.centre);
        p.dir = geo::unit(turnAsm(f->sketch->plane.normal));
        p.radius = s.radius;
        return p;
      }
  }
  return std::nullopt;
}

// The assembly's own entities have no owner and fixed components must stay, so neither is ever
// moved by a mate.
bool movable(const Placed& p) { return p.owner && !p.owner->fixed; }

// The axis the component turns about: one of its axes that a mate holds.
std::optional<Placed> heldAxis(Document& d, Component* c) {
  // The first unsuppressed mate in feature order that names an axis of c decides. With none, the
  // component counts as free and coincidePoints shifts it instead of turning it.
  for (const auto& f : d.features) {
    if (f.kind != FeatureKind::Mate || f.suppressed) continue;
    for (const auto& e : f.mate.entities)
      if (e.component == c->name && e.kind == swSelDATUMAXES)
        if (auto a = place(d, e)) return a;
  }
  return std::nullopt;
}

// Removes the part of v along k, which must be a unit vector: (3,4,5) with k = (0,0,1) leaves
// (3,4,0).
Vec3 flat(Vec3 v, Vec3 k) { return v - k * geo::dot(v, k); }

// Angle about the axis (point a, unit direction k) that turns p towards target.
double angleTowards(Vec3 a, Vec3 k, Vec3 p, Vec3 target) {
  Vec3 u = flat(p - a, k), v = flat(target - a, k);
  // A point on the axis has no direction around it, so no turn is asked for.
  if (geo::norm(u) < 1e-15 || geo::norm(v) < 1e-15) return 0;
  // Signed angle, with no need to normalise u and v: u = (1,0,0), v = (0,1,0), k = (0,0,1) gives
  // atan2(1, 0), a quarter turn.
  return std::atan2(geo::dot(geo::cross(u, v), k), geo::dot(u, v));
}

void coincidePoints(Document& d, Placed a, Placed b) {
  // From here on b is the one that moves; a moves as well only when both components are held by an
  // axis.
  if (!movable(b) && movable(a)) std::swap(a, b);
  if (!movable(b)) return;
  auto axisB = heldAxis(d, b.owner);
  if (!axisB) {
    b.owner->t = b.owner->t + (a.point - b.point);
    return;
  }
  // The direction of b's axis serves for both turns, so the construction below is meant for
  // parallel axes.
  Vec3 k = axisB->dir;
  auto axisA = movable(a) ? heldAxis(d, a.owner) : std::nullopt;
  if (axisA) {
    // Both turn: the points meet where their circles about the two axes cross
    // (the crossing nearer a's point), or on the line of centres when they do not.
    Vec3 ca = axisA->point, cb = axisB->point - k * geo::dot(axisB->point - ca, k);
    // The radii are the points' distances from their axes. cb was slid along k to the height of
    // ca, which leaves a plane problem of two circles.
    double ra = geo::norm(flat(a.point - ca, k)), rb = geo::norm(flat(b.point - cb, k));
    Vec3 line = cb - ca;
    double dist = geo::norm(line);
    if (dist > 1e-15) {
      Vec3 e1 = line * (1 / dist), e2 = geo::cross(k, e1);
      // Distance from ca along the line of centres to the chord through both crossings; h2 is the
      // squared half chord. For ra = 3, rb = 4, dist = 5: x = (9 - 16 + 25) / 10 = 1.8 and h2 = 9
      // - 3.24 = 5.76, so the crossings lie 2.4 to either side.
      double x = (ra * ra - rb * rb + dist * dist) / (2 * dist);
      double h2 = ra * ra - x * x;
      // Stands when the circles do not cross. For ra = rb = 1 and dist = 4, x is 2 and h2 is -3,
      // so a aims at the point 1 from ca, facing b's axis.
      Vec3 target = ca + e1 * std::min(x, ra);
      if (h2 > 0) {
        Vec3 t1 = target + e2 * std::sqrt(h2), t2 = target - e2 * std::sqrt(h2);
        // Brought to the height of ca so that only distances within the plane decide; the nearer
        // crossing means the smaller turn for a.
        Vec3 pa = a.point - k * geo::dot(a.point - ca, k);
        target = geo::norm(t1 - pa) <= geo::norm(t2 - pa) ? t1 : t2;
      }
      target = target + k * geo::dot(a.point - ca, k);
      a.owner->rotateAbout(ca, k, angleTowards(ca, k, a.point, target));
      // a's snapshot is stale after its turn, and b is about to aim at it.
      if (auto moved = place(d, a.source)) a = *moved;
    }
  }
  // If both points belong to one component, the turn above moved b too, so it is placed again.
  if (auto again = place(d, b.source)) b = *again;
  // b only turns and keeps its distance from the axis. It therefore reaches a only if a lies on
  // its circle, and otherwise ends up facing it.
  b.owner->rotateAbout(axisB->point, k, angleTowards(axisB->point, k, b.point, a.point));
}

void coincide(Document& d, Placed a, Placed b, LONG alignment) {
  if (a.kind == Placed::PointK && b.kind == Placed::PointK) {
    coincidePoints(d, a, b);
    return;
  }
  // With a plane moved to b, the mixed case needs testing in one order only.
  if (a.kind == Placed::PlaneK && b.kind != Placed::PlaneK) std::swap(a, b);
  // b is a plane when a is not; move whichever may move.
  if (b.kind == Placed::PlaneK && a.kind == Placed::AxisK) {
    // Signed distance of the axis point from the plane. The shift runs along the normal without a
    // turn, so the axis comes to lie in the plane if it was already parallel to it.
    double off = geo::dot(a.point - b.point, b.dir);
    if (movable(a)) a.owner->t = a.owner->t - b.dir * off;
    else if (movable(b)) b.owner->t = b.owner->t + b.dir * off;
    return;
  }
  if (a.kind == Placed::PlaneK && b.kind == Placed::PlaneK) {
    // Prefers to move the first entity, unlike the axis pair below and keepDistance, which prefer
    // the second.
    Placed& m = movable(a) ? a : b;
    Placed& other = movable(a) ? b : a;
    if (!movable(m)) return;
    Vec3 want = alignment == swMateAlignANTI_ALIGNED ? other.dir * -1.0 : other.dir;
    Vec3 ax = geo::cross(m.dir, want);
    // Lies between 0 and pi and stays accurate near both ends, where an arc cosine would lose
    // digits.
    double angle = std::atan2(geo::norm(ax), geo::dot(m.dir, want));
    if (angle > 1e-12) {
      // Opposite normals need half a turn but their cross product is zero, so any axis square to
      // m.dir will do. It is built from x, or from y when m.dir is nearly x and that product would
      // vanish as well.
      if (geo::norm(ax) < 1e-12) ax = std::abs(m.dir.x) < 0.9 ? geo::cross(m.dir, {1, 0, 0}) : geo::cross(m.dir, {0, 1, 0});
      // Turning about m.point leaves that point where it was, so the next line may use it without
      // placing m again.
      m.owner->rotateAbout(m.point, ax, angle);
    }
    // Shifts along the normal only; the position within the plane stays as earlier mates left it.
    m.owner->t = m.owner->t - other.dir * geo::dot(m.point - other.point, other.dir);
    return;
  }
  if (a.kind == Placed::AxisK && b.kind == Placed::AxisK) {
    Placed& m = movable(b) ? b : a;
    Placed& other = movable(b) ? a : b;
    if (!movable(m)) return;
    // Removes just the offset square to the other axis, so the component keeps its place along it.
    m.owner->t = m.owner->t - flat(m.point - other.point, other.dir);
  }
}

void keepDistance(Placed a, Placed b, double distance) {
  if (a.kind == Placed::AxisK && b.kind == Placed::AxisK) {
    Placed& m = movable(b) ? b : a;
    Placed& other = movable(b) ? a : b;
    if (!movable(m)) return;
    Vec3 off = flat(m.point - other.point, other.dir);
    double now = geo::norm(off);
    // Coaxial: move out along the component's own x (else y) direction.
    if (now < 1e-15) off = flat(m.owner->turn({1, 0, 0}), other.dir);
    if (geo::norm(off) < 1e-15) off = flat(m.owner->turn({0, 1, 0}), other.dir);
    // Moves by the difference along the present offset: 2 apart with 5 wanted goes 3 outwards,
    // with 1 wanted 1 inwards. In the coaxial case now is practically 0 and the whole distance is
    // travelled.
    m.owner->t = m.owner->t + geo::unit(off) * (distance - now);
  } else if (a.kind == Placed::PlaneK && b.kind == Placed::PlaneK) {
    Placed& m = movable(b) ? b : a;
    Placed& other = movable(b) ? a : b;
    if (!movable(m)) return;
    double off = geo::dot(m.point - other.point, other.dir);
    // Keeps the component on the side of the plane where it already stands: off = -2 with distance
    // 5 wants -5 and moves by -3. At 0 it goes to the normal's side.
    double want = off < 0 ? -distance : distance;
    m.owner->t = m.owner->t + other.dir * (want - off);
  }
}

// Expects exactly two placed entities, which addMate checks first. The order of the pair does not
// matter, since kinds tries both.
bool validMate(const MateData& m, const std::vector<Placed>& p) {
  auto kinds = [&](Placed::Kind x, Placed::Kind y) {
    return (p[0].kind == x && p[1].kind == y) || (p[0].kind == y && p[1].kind == x);
  };
  switch (m.type) {
    case swMateCOINCIDENT:
      return kinds(Placed::AxisK, Placed::PlaneK) || kinds(Placed::PlaneK, Placed::PlaneK) ||
             kinds(Placed::PointK, Placed::PointK) || kinds(Placed::AxisK, Placed::AxisK);
    case swMateDISTANCE:
      return (kinds(Placed::AxisK, Placed::AxisK) || kinds(Placed::PlaneK, Placed::PlaneK)) && m.distance >= 0;
    case swMateGEAR:
      return (kinds(Placed::CircleK, Placed::CircleK) || kinds(Placed::AxisK, Placed::AxisK)) &&
             m.gearNumerator > 0 && m.gearDenominator > 0;
    default: return false;
  }
}
}  // namespace

Feature* Document::addMate(const MateData& data, LONG* error) {
  MateData m = data;
  // The entities come from the selection alone, in selection order; data supplies only the other
  // settings. error is written on every path, so it must not be null.
  m.entities.clear();
  for (const SelItem& s : selection) {
    MateEntity e;
    switch (s.kind) {
      case SelItem::FeatureItem: {
        const Feature* f = feature(s.feature);
        e.kind = f->kind == FeatureKind::Plane ? swSelDATUMPLANES : swSelDATUMAXES;
        // Inside the switch, continue goes on to the next selected item, whereas break leads to
        // the push_back below. Unsuitable features are thus ignored instead of failing the mate.
        if (f->kind != FeatureKind::Plane && f->kind != FeatureKind::Axis) continue;
        // Names are stored rather than pointers, so place can look the entity up anew whenever the
        // mates are solved.
        e.feature = f->name;
        break;
      }
      case SelItem::ComponentFeatureItem: {
        const Feature* f = componentByName(s.component)->doc->feature(s.feature);
        if (!f || (f->kind != FeatureKind::Plane && f->kind != FeatureKind::Axis)) continue;
        e.kind = f->kind == FeatureKind::Plane ? swSelDATUMPLANES : swSelDATUMAXES;
        e.component = s.component;
        e.feature = f->name;
        break;
      }
      case SelItem::ExtPointItem:
      case SelItem::ExtSegmentItem:
        e.kind = s.kind == SelItem::ExtPointItem ? swSelEXTSKETCHPOINTS : swSelEXTSKETCHSEGS;
        e.component = s.component;
        e.feature = s.featureName;
        e.entity = s.entityName;
        break;
      default: continue;
    }
    m.entities.push_back(e);
  }
  std::vector<Placed> placed;
  for (const auto& e : m.entities)
    if (auto p = place(*this, e)) placed.push_back(*p);
  // Both counts are needed: an entity whose name does not resolve is counted in m.entities but
  // missing from placed.
  if (m.entities.size() != 2 || placed.size() != 2) {
    *error = swAddMateError_IncorrectSelections;
    return nullptr;
  }
  if (!validMate(m, placed)) {
    *error = m.type == swMateCOINCIDENT || m.type == swMateDISTANCE || m.type == swMateGEAR
                 ? swAddMateError_IncorrectSelections
                 : swAddMateError_IncorrectMateType;
    return nullptr;
  }
  static const std::map<LONG, std::wstring> base{
      {swMateCOINCIDENT, L"重合"}, {swMateDISTANCE, L"距离"}, {swMateGEAR, L"齿轮配合"}};
  // at() finds an entry for every type that gets here, since validMate refuses all others; a new
  // mate type must be added in both places.
  Feature& f = addFeature(FeatureKind::Mate, base.at(m.type));
  f.mate = m;
  int id = f.id;
  *error = swAddMateError_NoError;
  solve();  // a new mate takes effect at once, as in an interactive session
  return feature(id);
}

// There is no test for convergence. A later mate may disturb an earlier one, which the next pass
// corrects; positions stay in the components, so another call continues from where this one ended.
void Document::solve() {
  // Each mate in turn moves what it may; a few passes settle the chain.
  for (int pass = 0; pass < 8; ++pass) {
    for (auto& f : features) {
      if (f.kind != FeatureKind::Mate || f.suppressed) continue;
      const MateData& m = f.mate;
      if (m.entities.size() != 2) continue;
      // Placed afresh for every mate and pass, since the mate before may have moved either
      // component. A mate with an entity that cannot be found is skipped and the others still
      // apply.
      auto a = place(*this, m.entities[0]);
      auto b = place(*this, m.entities[1]);
      if (!a || !b) continue;
      if (m.type == swMateCOINCIDENT) coincide(*this, *a, *b, m.alignment);
      else if (m.type == swMateDISTANCE) keepDistance(*a, *b, m.distance);
    }
  }
}

}  // namespace cad
