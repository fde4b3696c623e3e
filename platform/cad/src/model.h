// The document model of the CAD application: feature trees, sketches,
// reference geometry, solid features with their bodies, assemblies.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cad/swconst.h"
#include "geometry.h"
#include "view/camera.h"

namespace cad {
using geo::Vec2;
using geo::Vec3;

struct Plane {
  Vec3 origin;
  Vec3 normal{0, 0, 1};
  Vec3 xdir{1, 0, 0};
};
struct Axis {
  Vec3 point;
  Vec3 dir{0, 0, 1};
};

struct SketchPoint {
  int id = 0;
  std::wstring name;
  Vec3 p;
  bool standalone = false;
  bool fixed = false;
  std::vector<std::pair<int, int>> onCurves;  // (sketch feature id, segment id) it is coincident with
};

struct SketchSegment {
  enum Kind { Line, Arc, Circle, Spline } kind = Line;
  int id = 0;
  std::wstring name;
  bool construction = false;
  bool fixed = false;
  LONG style = swLineCONTINUOUS;
  Vec3 start, end, centre;
  double radius = 0;
  int direction = 1;
  std::vector<Vec3> points;  // spline
  std::vector<int> pointIds;  // its sketch points
};

struct Relation {
  std::wstring type;
  std::vector<std::wstring> items;
};

struct Sketch {
  std::wstring planeName;
  Plane plane;
  std::vector<SketchSegment> segments;
  std::vector<SketchPoint> points;
  std::vector<Relation> relations;
  int nextId = 1;
  int pointNo = 1, lineNo = 1, arcNo = 1, splineNo = 1;
  SketchSegment* segment(int id);
  SketchPoint* point(int id);
};

// One prism of a solid: a profile between two heights along z, optionally
// swept along a path with twist, optionally turned about a pattern axis.
// A swept profile stays where the path meets its plane (`anchor`, at
// `anchorLength` along the path); `twist` is signed, counter-clockwise seen
// from +z positive, over the whole path.
struct Piece {
  // The profile and the sweep path, shared by a piece and its patterned copies.
  struct Shape {
    geo::Polygon polygon;
    std::vector<geo::Element> elements;
    std::vector<Vec3> path;
  };
  std::shared_ptr<const Shape> shape = std::make_shared<const Shape>();
  const geo::Polygon& polygon() const { return shape->polygon; }
  const std::vector<geo::Element>& elements() const { return shape->elements; }
  const std::vector<Vec3>& path() const { return shape->path; }
  double z0 = 0, z1 = 0;
  bool swept = false;
  // Where the swept profile stands on its path (where the path meets the
  // profile's plane) and how far along the path that is.
  Vec3 anchor;
  double anchorLength = 0;
  double twist = 0;
  double patternAngle = 0;
  Vec2 patternCentre;
  // Where the piece's profile lies at height z: turned about pivot (the
  // anchor) by the twist from the anchor to the path's point at that height,
  // moved with the pivot to that point, then turned about the pattern axis.
  struct Placement {
    double sweepSin = 0, sweepCos = 1;      // of the sweep's turn
    double patternSin = 0, patternCos = 1;  // of the pattern's turn
    Vec2 pivot, pathPoint;
  };
  Placement placementAt(double z) const;
  Vec2 place(const Placement& at, Vec2 p) const;
  geo::Polygon sectionAt(double z) const;
  geo::Polygon sectionAt(const Placement& at) const;
  Vec2 mapAt(Vec2 p, double z) const { return place(placementAt(z), p); }
};

enum class FeatureKind { Origin, Plane, Axis, Sketch, Curve, Extrusion, Sweep, Pattern, Component, Mate, Object };

// An entity a mate refers to, by names that stay valid across rebuilds.
struct MateEntity {
  std::wstring component;  // empty: the assembly's own item
  std::wstring kind;       // PLANE, AXIS, EXTSKETCHPOINT, EXTSKETCHSEGMENT
  std::wstring feature;
  std::wstring entity;
};

struct MateData {
  LONG type = 0, alignment = 0;
  bool flip = false;
  double distance = 0, distanceUpper = 0, distanceLower = 0;
  double gearNumerator = 0, gearDenominator = 0;
  double angle = 0;
  std::vector<MateEntity> entities;
};

struct Feature {
  int id = 0;
  std::wstring name, typeName;
  FeatureKind kind = FeatureKind::Origin;
  bool hidden = false, suppressed = false;
  Plane plane;
  Axis axis;
  std::shared_ptr<Sketch> sketch;
  std::vector<Vec3> curve;
  nlohmann::json params = nlohmann::json::object();
  double area = 0;
  std::vector<Piece> pieces;
  int body = 0;
  MateData mate;
  std::wstring objectPath;
};

class Document;

struct Component {
  std::wstring name;  // title-instance
  std::shared_ptr<Document> doc;
  std::wstring configuration;
  bool fixed = false;
  double R[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Vec3 t;
  Vec3 apply(Vec3 p) const;
  Vec3 turn(Vec3 v) const;
  void rotateAbout(Vec3 point, Vec3 axis, double angle);
};

struct SelItem {
  enum Kind { FeatureItem, SegmentItem, PointItem, ComponentItem, ComponentFeatureItem, ExtPointItem, ExtSegmentItem, EdgeItem };
  Kind kind = FeatureItem;
  int feature = -1;  // feature id (in the component's document for component items)
  int entity = -1;   // segment or point id
  std::wstring component;
  std::wstring featureName, entityName;
  LONG mark = 0;
  Vec3 edgeStart, edgeEnd;
  bool same(const SelItem& o) const {
    return kind == o.kind && feature == o.feature && entity == o.entity && component == o.component &&
           (kind != EdgeItem || entityName == o.entityName);
  }
};

struct BodyEdge {
  std::wstring name;
  Vec3 start, end;
};
struct Body {
  int id = 0;
  std::vector<int> features;
  double volume = 0;
  std::vector<BodyEdge> edges;
};

class Document {
 public:
  LONG type = swDocPART;
  std::wstring title, path;
  std::string file;  // the file it was last saved to (fileIdentity), empty before
  std::deque<Feature> features;  // references stay valid while the tree grows
  std::vector<SelItem> selection;
  std::vector<Component> components;
  int activeSketch = 0;  // feature id of the open sketch, 0 when none
  bool curveOpen = false;
  std::vector<Vec3> curveBuffer;
  bool addToDB = false;
  LONG frameState = swWindowNormal;
  int zoomToFitCount = 0;
  LONG viewId = 0;
  std::wstring viewName;
  // How the document is shown (ShowNamedView2, ViewZoomToFit, the mouse in
  // its window); SaveBMP draws what it sees. Changed under the application's lock.
  view::Camera camera;
  // The last scene built of the document under that lock, whose meshes the
  // next one reuses.
  std::shared_ptr<const view::Scene> scene;
  int nextFeatureId = 1;
  std::map<std::wstring, int> nameCounters;

  // Tree.
  Feature* feature(int id);
  Feature* featureByName(const std::wstring& name);
  Feature& addFeature(FeatureKind kind, const std::wstring& baseName);
  bool rename(int id, const std::wstring& name);
  int indexOf(int id) const;

  // Selection.
  bool select(const std::wstring& name, const std::wstring& type, bool append, LONG mark);
  void addSelection(SelItem item, bool append);
  void clearSelection() { selection.clear(); }
  const SelItem* selected(SelItem::Kind kind, LONG mark = -1) const;
  std::vector<const SelItem*> selectedFeatures(FeatureKind kind) const;

  // Sketching.
  bool insertSketch();
  Sketch* openSketch();
  SketchSegment* addSegment(SketchSegment seg);
  SketchPoint* addPoint(Vec3 p);
  bool useEdges();
  bool mirror();
  bool addRelation(const std::wstring& relation);
  bool deleteSelection();

  // Curves and reference geometry.
  void beginCurve();
  bool addCurvePoint(Vec3 p);
  bool endCurve();
  bool insertAxis();
  Feature* insertRefPlane(LONG c1, double v1, LONG c2, double v2, LONG c3, double v3);

  // Solids.
  Feature* extrude(bool singleDirection, bool flip, LONG end1, LONG end2, double d1, double d2, bool merge,
                   LONG startCondition, double startOffset, bool flipStart, const nlohmann::json& params);
  Feature* sweep(SHORT twistControl, double twistAngle, bool merge, const nlohmann::json& params);
  Feature* circularPattern(LONG instances, double spacing, bool flip, const std::wstring& name, bool geometry);
  std::vector<Body> bodies() const;

  // Assemblies.
  Component* componentByName(const std::wstring& name);
  Component* addComponent(std::shared_ptr<Document> doc, const std::wstring& configuration, Vec3 at);
  Feature* addMate(const MateData& data, LONG* error);
  bool unfixSelected();
  void solve();

  // Files.
  nlohmann::json toJson() const;
  bool fromTemplate(const nlohmann::json& j, std::string* problem);

 private:
  void selectNew(SelItem::Kind kind, int id, const std::wstring& name);
  bool resolveExternal(const std::wstring& name, const std::wstring& type, SelItem& item);
};

std::string utf8(const std::wstring& w);
std::wstring wide(const std::string& s);

}  // namespace cad
