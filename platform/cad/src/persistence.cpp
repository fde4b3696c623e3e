// The stand-in's file format (JSON): documents, templates, saving.
#include <sys/stat.h>

#include <filesystem>

#include "model.h"
#include "persistence.h"
#include "win32/whole_file.h"

namespace cad {
namespace {
using nlohmann::json;

// Converts a document to JSON, fills a document from a JSON template, and saves a document to
// disk. Small helpers each turn one piece (vector, segment, sketch, plane, mate) into JSON; toJson
// combines them, and saveFile dumps the result to a temporary file that it renames over the
// target. Reading is much narrower than writing: fromTemplate accepts planes and origins alone, so
// a saved document that holds a sketch is refused as a template. Both directions share key names
// and kind strings, which must change together.
json vec(Vec3 v) { return json::array({v.x, v.y, v.z}); }
// Checks everything before it assigns, so v keeps its old value when the result is false. A null,
// a list of two numbers or ["0", 0, 1] is refused instead of throwing in get.
bool readVec(const json& j, Vec3& v) {
  if (!j.is_array() || j.size() != 3) return false;
  for (const auto& x : j)
    if (!x.is_number()) return false;
  v = {j[0].get<double>(), j[1].get<double>(), j[2].get<double>()};
  return true;
}

// fromTemplate compares against "origin" and "plane", so those two strings are read as well as
// written.
const char* kindName(FeatureKind k) {
  switch (k) {
    case FeatureKind::Origin: return "origin";
    case FeatureKind::Plane: return "plane";
    case FeatureKind::Axis: return "axis";
    case FeatureKind::Sketch: return "sketch";
    case FeatureKind::Curve: return "curve";
    case FeatureKind::Extrusion: return "extrusion";
    case FeatureKind::Sweep: return "sweep";
    case FeatureKind::Pattern: return "circularPattern";
    case FeatureKind::Component: return "component";
    case FeatureKind::Mate: return "mate";
    case FeatureKind::Object: return "object";
  }
  return "feature";
}

json segmentJson(const SketchSegment& s) {
  // Indexed by the enum value, so Line, Arc, Circle and Spline must keep the values 0 to 3 in this
  // order.
  static const char* kinds[] = {"line", "arc", "circle", "spline"};
  json j{{"name", utf8(s.name)},
         {"type", kinds[s.kind]},
         {"construction", s.construction},
         {"fixed", s.fixed},
         {"style", s.style}};
  switch (s.kind) {
    case SketchSegment::Line:
      j["start"] = vec(s.start);
      j["end"] = vec(s.end);
      break;
    case SketchSegment::Arc:
      j["centre"] = vec(s.centre);
      j["start"] = vec(s.start);
      j["end"] = vec(s.end);
      j["radius"] = s.radius;
      j["direction"] = s.direction;
      break;
    case SketchSegment::Circle:
      j["centre"] = vec(s.centre);
      j["radius"] = s.radius;
      break;
    case SketchSegment::Spline: {
      // Starting from json::array() makes an empty list come out as [] and not as null.
      json pts = json::array();
      for (Vec3 p : s.points) pts.push_back(vec(p));
      j["points"] = pts;
      break;
    }
  }
  return j;
}

json sketchJson(const Sketch& k) {
  json segs = json::array(), pts = json::array(), rels = json::array();
  for (const auto& s : k.segments) segs.push_back(segmentJson(s));
  for (const auto& p : k.points)
    pts.push_back({{"name", utf8(p.name)}, {"position", vec(p.p)}, {"standalone", p.standalone}, {"fixed", p.fixed}});
  for (const auto& r : k.relations) {
    json items = json::array();
    // Relations refer to entities by name; the ids stay out of the file.
    for (const auto& i : r.items) items.push_back(utf8(i));
    rels.push_back({{"type", utf8(r.type)}, {"items", items}});
  }
  return {{"plane", utf8(k.planeName)}, {"segments", segs}, {"points", pts}, {"relations", rels}};
}

// nlohmann::json reads a brace list as an object when each element is a pair that starts with a
// string; otherwise it would become an array.
json planeJson(const Plane& p) { return {{"origin", vec(p.origin)}, {"normal", vec(p.normal)}, {"xDirection", vec(p.xdir)}}; }

json mateJson(const MateData& m) {
  json ents = json::array();
  for (const auto& e : m.entities)
    ents.push_back({{"component", utf8(e.component)}, {"type", utf8(e.kind)}, {"feature", utf8(e.feature)},
                    {"entity", utf8(e.entity)}});
  return {{"type", m.type},
          {"alignment", m.alignment},
          {"flip", m.flip},
          {"distance", m.distance},
          {"distanceUpper", m.distanceUpper},
          {"distanceLower", m.distanceLower},
          {"gearNumerator", m.gearNumerator},
          {"gearDenominator", m.gearDenominator},
          {"angle", m.angle},
          {"entities", ents}};
}
}  // namespace

json Document::toJson() const {
  json feats = json::array();
  for (const auto& f : features) {
    json j{{"name", utf8(f.name)},
           {"type", utf8(f.typeName)},
           {"kind", kindName(f.kind)},
           {"hidden", f.hidden},
           {"suppressed", f.suppressed}};
    switch (f.kind) {
      case FeatureKind::Plane: j["plane"] = planeJson(f.plane); break;
      case FeatureKind::Axis: j["axis"] = {{"point", vec(f.axis.point)}, {"direction", vec(f.axis.dir)}}; break;
      // Dereferenced without a check: a Sketch feature must already own its Sketch, which
      // insertSketch sets right after addFeature.
      case FeatureKind::Sketch: j["sketch"] = sketchJson(*f.sketch); break;
      case FeatureKind::Curve: {
        json pts = json::array();
        for (Vec3 p : f.curve) pts.push_back(vec(p));
        j["points"] = pts;
        break;
      }
      case FeatureKind::Extrusion:
      case FeatureKind::Sweep:
      case FeatureKind::Pattern:
        j["area"] = f.area;
        j["body"] = f.body;
        // Just the number of pieces is stored, not their geometry.
        j["instances"] = f.pieces.size();
        break;
      case FeatureKind::Mate: j["mate"] = mateJson(f.mate); break;
      case FeatureKind::Object: j["path"] = utf8(f.objectPath); break;
      default: break;
    }
    // The key is left out when there are no parameters, so a reader must allow for its absence.
    if (!f.params.empty()) j["parameters"] = f.params;
    feats.push_back(j);
  }
  json bodiesJ = json::array();
  for (const Body& b : bodies()) {
    json names = json::array();
    // A body knows its features by id; the file lists their names instead. An id that matches no
    // feature adds nothing.
    for (int id : b.features)
      for (const auto& f : features)
        if (f.id == id) names.push_back(utf8(f.name));
    bodiesJ.push_back({{"id", b.id}, {"features", names}, {"volume", b.volume}, {"edgeCount", b.edges.size()}});
  }
  json j{{"format", kFormatName},
         {"formatVersion", kFormatVersion},
         {"documentType", type == swDocASSEMBLY ? "assembly" : "part"},
         {"title", utf8(title)},
         {"units", "metre"},
         {"addToDB", addToDB},
         {"features", feats},
         {"bodies", bodiesJ},
         {"view",
          {{"frameState", frameState}, {"viewId", viewId}, {"viewName", utf8(viewName)}, {"zoomToFit", zoomToFitCount}}}};
  if (type == swDocASSEMBLY) {
    json comps = json::array();
    // A component refers to its document by title and path; the contents of that document are not
    // embedded. c.doc must be set.
    for (const auto& c : components) {
      json r = json::array();
      for (double x : c.R) r.push_back(x);
      comps.push_back({{"name", utf8(c.name)},
                       {"document", utf8(c.doc->title)},
                       {"path", utf8(c.doc->path)},
                       {"configuration", utf8(c.configuration)},
                       {"fixed", c.fixed},
                       {"rotation", r},
                       {"translation", vec(c.t)}});
    }
    j["components"] = comps;
  }
  return j;
}

namespace {
// A text field, or fallback when it is missing; false when it holds
// anything but text.
bool textField(const json& j, const char* key, const std::string& fallback, std::string& out) {
  auto it = j.find(key);
  if (it == j.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_string()) return false;
  out = it->get<std::string>();
  return true;
}

bool boolField(const json& j, const char* key, bool fallback, bool& out) {
  auto it = j.find(key);
  if (it == j.end()) {
    out = fallback;
    return true;
  }
  if (!it->is_boolean()) return false;
  out = it->get<bool>();
  return true;
}

bool readPlane(const json& j, Plane& p) {
  if (!j.is_object()) return false;
  auto vecField = [&](const char* key, Vec3& v) { return j.contains(key) && readVec(j[key], v); };
  return vecField("origin", p.origin) && vecField("normal", p.normal) && vecField("xDirection", p.xdir) &&
         geo::norm(p.normal) != 0;
}
}  // namespace

// Every field is checked for its type before it is read: a template of
// another shape is refused like one that is not JSON at all.
bool Document::fromTemplate(const json& j, std::string* problem) {
  auto fail = [&](const char* why) {
    if (problem) *problem = why;
    return false;
  };
  std::string format, kind;
  if (!j.is_object() || !textField(j, "format", "", format) || format != kFormatName)
    return fail("not a document of this application");
  if (!textField(j, "documentType", "", kind) || (kind != "part" && kind != "assembly"))
    return fail("unknown document type");
  if (!j.contains("features") || !j["features"].is_array()) return fail("no feature list");
  type = kind == "part" ? swDocPART : swDocASSEMBLY;
  for (const auto& f : j["features"]) {
    if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) return fail("a feature without a name");
    std::string k;
    bool hidden = false;
    if (!textField(f, "kind", "", k)) return fail("a feature kind that is not text");
    if (!boolField(f, "hidden", false, hidden)) return fail("a hidden flag that is not true or false");
    std::wstring name = wide(f["name"].get<std::string>());
    if (name.empty() || featureByName(name)) return fail("an empty or repeated feature name");
    if (k == "origin") {
      addFeature(FeatureKind::Origin, L"").name = name;
    } else if (k == "plane") {
      Plane p;
      if (!f.contains("plane") || !readPlane(f["plane"], p)) return fail("a plane without origin, normal and x direction");
      p.normal = geo::unit(p.normal);
      Feature& added = addFeature(FeatureKind::Plane, L"");
      added.name = name;
      added.plane = p;
    } else {
      return fail("a template holds only planes and origins");
    }
    features.back().hidden = hidden;
  }
  return true;
}

namespace {
// One write bit for owner, group or others is enough: mode 0444 is read-only, 0464 is writable.
bool writableByMode(const struct stat& st) { return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) != 0; }

// "/a/b" gives "/a", "/b" gives "/" and a bare "b" gives ".", the current folder.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}
}  // namespace

std::string fileIdentity(const std::wstring& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(utf8(path)), error);
  if (error) return utf8(path);
  // Works on the text alone, so the file need not exist: "/a/./b/../c" becomes "/a/c". Symbolic
  // links are not followed.
  return absolute.lexically_normal().string();
}

LONG saveFile(const Document& d, const std::wstring& widePath) {
  if (widePath.empty()) return swFileNameEmpty;
  std::wstring fileName = widePath.substr(widePath.find_last_of(L'/') == std::wstring::npos ? 0 : widePath.find_last_of(L'/') + 1);
  if (fileName.find(L'@') != std::wstring::npos) return swFileNameContainsAtSign;
  if (fileName.empty()) return swFileNameEmpty;
  std::string path = utf8(widePath);
  // Read-only is judged by the mode bits, as the file's attribute would be,
  // so a privileged process does not overwrite a read-only file either.
  struct stat st {};
  if (stat(path.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || !writableByMode(st))) return swReadOnlySaveError;
  // Nor does it add a file to a folder whose mode bits forbid it.
  if (stat(folderOf(path).c_str(), &st) == 0 && !writableByMode(st)) return swGenericSaveError;
  // Written to a temporary file of this save alone and renamed over the
  // target, so the name holds the old file or this whole document, and a
  // concurrent save elsewhere never publishes this one half-written.
  if (!win32::ReplaceFileWhole(path, d.toJson().dump(1) + "\n")) return swGenericSaveError;
  return 0;
}

}  // namespace cad
