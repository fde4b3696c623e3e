// Feature tree, names and selection.
#include <algorithm>

#include "model.h"
#include "win32/strings.h"

namespace cad {

// Finds and names features, resolves selection names, and keeps and deletes the selection of a
// document. Lookups by id or name are linear searches that return pointers into the containers,
// and adding or erasing elements can invalidate these. A selection request enters through select,
// which has resolveExternal turn an @-separated name and a type into an item and addSelection
// store it; other methods then read the stored items by kind, mark or feature. Items hold ids, so
// their users must cope with ids that no longer exist.
std::string utf8(const std::wstring& w) { return win32::Utf8FromWide(w); }
std::wstring wide(const std::string& s) { return win32::WideFromUtf8(s); }

SketchSegment* Sketch::segment(int id) {
  for (auto& s : segments)
    if (s.id == id) return &s;
  return nullptr;
}
SketchPoint* Sketch::point(int id) {
  for (auto& p : points)
    if (p.id == id) return &p;
  return nullptr;
}

Feature* Document::feature(int id) {
  for (auto& f : features)
    if (f.id == id) return &f;
  return nullptr;
}

Feature* Document::featureByName(const std::wstring& name) {
  for (auto& f : features)
    if (f.name == name) return &f;
  return nullptr;
}

int Document::indexOf(int id) const {
  for (size_t i = 0; i < features.size(); ++i)
    if (features[i].id == id) return static_cast<int>(i);
  return -1;
}

namespace {
std::wstring typeNameOf(FeatureKind k) {
  switch (k) {
    case FeatureKind::Origin: return L"Origin";
    case FeatureKind::Plane: return L"ReferencePlane";
    case FeatureKind::Axis: return L"ReferenceAxis";
    case FeatureKind::Sketch: return L"Sketch";
    case FeatureKind::Curve: return L"ReferenceCurve";
    case FeatureKind::Extrusion: return L"Extrusion";
    case FeatureKind::Sweep: return L"Sweep";
    case FeatureKind::Pattern: return L"CircularPattern";
    case FeatureKind::Component: return L"Component";
    case FeatureKind::Mate: return L"Mate";
    case FeatureKind::Object: return L"EmbeddedObject";
  }
  return L"Feature";
}

bool typeMatches(FeatureKind k, const std::wstring& type) {
  if (type == swSelDATUMPLANES) return k == FeatureKind::Plane;
  if (type == swSelSKETCHES) return k == FeatureKind::Sketch;
  if (type == swSelREFCURVES) return k == FeatureKind::Curve;
  if (type == swSelDATUMAXES) return k == FeatureKind::Axis;
  if (type == swSelBODYFEATURES)
    return k == FeatureKind::Extrusion || k == FeatureKind::Sweep || k == FeatureKind::Pattern;
  if (type == swSelMATES) return k == FeatureKind::Mate;
  return false;
}

// Keeps empty parts and returns at least one: "a@b" gives a and b, "a@" gives a and an empty part.
// Callers can therefore use back() without a test.
std::vector<std::wstring> splitAt(const std::wstring& s) {
  std::vector<std::wstring> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(L'@', start);
    parts.push_back(s.substr(start, at == std::wstring::npos ? std::wstring::npos : at - start));
    if (at == std::wstring::npos) break;
    start = at + 1;
  }
  return parts;
}

// A sketch point or segment of the sketch by its entity name.
bool findSketchEntity(Document& doc, const std::wstring& sketchName, const std::wstring& entityName, bool point,
                      SelItem& item) {
  // item is filled while searching, so after a false result it may be half set and must not be
  // used.
  Feature* f = doc.featureByName(sketchName);
  if (!f || f->kind != FeatureKind::Sketch) return false;
  item.feature = f->id;
  item.featureName = sketchName;
  item.entityName = entityName;
  if (point) {
    for (auto& p : f->sketch->points)
      if (p.name == entityName) {
        item.entity = p.id;
        return true;
      }
  } else {
    for (auto& s : f->sketch->segments)
      if (s.name == entityName) {
        item.entity = s.id;
        return true;
      }
  }
  return false;
}
}  // namespace

Feature& Document::addFeature(FeatureKind kind, const std::wstring& baseName) {
  Feature f;
  f.id = nextFeatureId++;
  f.kind = kind;
  f.typeName = typeNameOf(kind);
  if (!baseName.empty()) {
    std::wstring name;
    do {
      // Numbers run per base name and skip names already taken: if a feature was renamed to the
      // base plus 1, the first new one gets 2. The counter only rises here, so deleting a feature
      // does not free its number.
      name = baseName + std::to_wstring(++nameCounters[baseName]);
    } while (featureByName(name));
    f.name = name;
  }
  features.push_back(std::move(f));
  return features.back();
}

bool Document::rename(int id, const std::wstring& name) {
  Feature* f = feature(id);
  // Names with @ are refused because resolveExternal splits at that sign. Renaming a feature to
  // its own name succeeds.
  if (!f || name.empty() || name.find(L'@') != std::wstring::npos) return false;
  Feature* other = featureByName(name);
  if (other && other != f) return false;
  f->name = name;
  return true;
}

// Taking the item by value keeps it valid when selection is cleared, even if it came from that
// list. Selecting something twice keeps its first position and takes over the new mark.
void Document::addSelection(SelItem item, bool append) {
  if (!append) selection.clear();
  for (auto& s : selection) {
    if (s.same(item)) {
      s.mark = item.mark;
      return;
    }
  }
  selection.push_back(std::move(item));
}

// Accepted forms are Line1@Sketch1 for a sketch entity here, a plain feature name here, Part@Asm
// for a component, Plane1@Part@Asm for a feature inside it, and Point1@Sketch1@Part@Asm for a
// sketch entity inside it. Asm must equal this document's title.
bool Document::resolveExternal(const std::wstring& name, const std::wstring& type, SelItem& item) {
  std::vector<std::wstring> parts = splitAt(name);
  bool point = type == swSelEXTSKETCHPOINTS, segment = type == swSelEXTSKETCHSEGS;
  if (type == swSelSKETCHPOINTS || type == swSelSKETCHSEGS) {
    if (parts.size() != 2) return false;
    item.kind = type == swSelSKETCHPOINTS ? SelItem::PointItem : SelItem::SegmentItem;
    return findSketchEntity(*this, parts[1], parts[0], type == swSelSKETCHPOINTS, item);
  }
  if (type != L"COMPONENT" && !point && !segment && parts.size() == 1) {
    Feature* f = featureByName(name);
    if (!f || !typeMatches(f->kind, type)) return false;
    item.kind = SelItem::FeatureItem;
    item.feature = f->id;
    item.featureName = f->name;
    return true;
  }
  if (type != swSelCOMPONENTS && components.empty()) return false;
  // Inside a component: ... @ component @ assembly title.
  if (parts.size() < 2 || parts.back() != title) return false;
  if (type == swSelCOMPONENTS) {
    if (parts.size() != 2 || !componentByName(parts[0])) return false;
    item.kind = SelItem::ComponentItem;
    item.component = parts[0];
    return true;
  }
  Component* c = componentByName(parts[parts.size() - 2]);
  if (!c) return false;
  item.component = c->name;
  if (point || segment) {
    if (parts.size() != 4) return false;
    item.kind = point ? SelItem::ExtPointItem : SelItem::ExtSegmentItem;
    return findSketchEntity(*c->doc, parts[1], parts[0], point, item);
  }
  if (parts.size() != 3) return false;
  Feature* f = c->doc->featureByName(parts[0]);
  if (!f || !typeMatches(f->kind, type)) return false;
  item.kind = SelItem::ComponentFeatureItem;
  // This id belongs to the component's own document, not this one, so it must be looked up there
  // by way of item.component.
  item.feature = f->id;
  item.featureName = f->name;
  return true;
}

bool Document::select(const std::wstring& name, const std::wstring& type, bool append, LONG mark) {
  // Cleared before the name is resolved, so a failed request without append leaves nothing
  // selected.
  if (!append) selection.clear();
  SelItem item;
  item.mark = mark;
  if (!resolveExternal(name, type, item)) return false;
  addSelection(item, true);
  return true;
}

const SelItem* Document::selected(SelItem::Kind kind, LONG mark) const {
  for (const auto& s : selection)
    if (s.kind == kind && (mark < 0 || s.mark == mark)) return &s;
  return nullptr;
}

// Selection order is kept, and items whose feature no longer exists drop out. The pointers aim
// into selection and must not be used after it changes.
std::vector<const SelItem*> Document::selectedFeatures(FeatureKind kind) const {
  std::vector<const SelItem*> out;
  for (const auto& s : selection) {
    if (s.kind != SelItem::FeatureItem) continue;
    for (const auto& f : features)
      if (f.id == s.feature && f.kind == kind) out.push_back(&s);
  }
  return out;
}

Component* Document::componentByName(const std::wstring& name) {
  for (auto& c : components)
    if (c.name == name) return &c;
  return nullptr;
}

bool Document::deleteSelection() {
  bool any = false;
  for (const SelItem& s : selection) {
    if (s.kind == SelItem::FeatureItem) {
      // The position is looked up for each item because earlier erasures shift the list.
      int i = indexOf(s.feature);
      if (i < 0 || features[i].kind == FeatureKind::Origin) continue;
      if (features[i].id == activeSketch) activeSketch = 0;
      features.erase(features.begin() + i);
      any = true;
    } else if (s.kind == SelItem::PointItem || s.kind == SelItem::SegmentItem) {
      Feature* f = feature(s.feature);
      if (!f || !f->sketch) continue;
      Sketch& k = *f->sketch;
      if (s.kind == SelItem::PointItem) {
        auto it = std::find_if(k.points.begin(), k.points.end(), [&](const SketchPoint& p) { return p.id == s.entity; });
        // A point that is not standalone stays when selected by itself; it goes when a segment
        // listing its id is deleted.
        if (it != k.points.end() && it->standalone) {
          k.points.erase(it);
          any = true;
        }
      } else {
        auto it =
            std::find_if(k.segments.begin(), k.segments.end(), [&](const SketchSegment& g) { return g.id == s.entity; });
        if (it != k.segments.end()) {
          // Copied first, since erasing the segment invalidates the iterator. With pointIds 3 and
          // 4, points 3 and 4 are then removed from the sketch too.
          std::vector<int> ids = it->pointIds;
          k.segments.erase(it);
          std::erase_if(k.points, [&](const SketchPoint& p) {
            return std::find(ids.begin(), ids.end(), p.id) != ids.end();
          });
          any = true;
        }
      }
    }
  }
  // Emptied only after the loop that walks it, and also when nothing was deleted.
  selection.clear();
  return any;
}

}  // namespace cad
