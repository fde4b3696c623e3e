// Features of the tree and the feature manager that makes solids.
#include "cad/standin.h"
#include "com_base.h"

namespace cad {
namespace {
// Exposes the features of a document's tree and the manager that adds new ones. A feature object
// stores only the id and finds its Feature again on each access, so it can outlive the feature it
// names. The manager checks the arguments it cannot serve, lets the test hook refuse, then passes
// the work to the Document and wraps the result. A refusal of either sort comes back as S_OK with
// a null feature. The refusal counts are global to the process and have their own mutex, separate
// from the application lock.
std::mutex refusalMutex;
// Refusals still to come, by feature type name. Access only with refusalMutex held.
std::map<std::string, int> refusalsLeft;

// Whether the test hook refuses this solid feature.
bool refusedForTest(const char* typeName) {
  std::lock_guard<std::mutex> lock(refusalMutex);
  // Uses find and not operator[], so asking about a type does not add an entry for it.
  auto it = refusalsLeft.find(typeName);
  if (it == refusalsLeft.end() || it->second <= 0) return false;
  // Each refusal uses up one count: after a count of 2, two calls are refused and the third goes
  // through.
  --it->second;
  return true;
}

// Serves ordinary features and mates with one class; find decides whether IMate2 is on offer.
// Getters return E_FAIL when the id no longer leads to a feature.
class FeatureObject : public detail::ComObject<IFeature, IMate2> {
 public:
  FeatureObject(AppPtr app, DocPtr doc, int id) : ComObject("Feature", std::move(app)), doc_(std::move(doc)), id_(id) {}

  HRESULT get_Name(BSTR* name) override {
    CAD_OUT(name);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f) return E_FAIL;
    return outText(f->name, name);
  }
  HRESULT put_Name(BSTR name) override {
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    // Component nodes keep their names because selection items and component objects refer to a
    // component by name, not by id.
    if (!f || f->kind == FeatureKind::Component) return E_FAIL;
    return doc_->rename(id_, text(name)) ? S_OK : E_FAIL;
  }
  HRESULT GetTypeName2(BSTR* typeName) override {
    CAD_OUT(typeName);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f) return E_FAIL;
    return outText(f->typeName, typeName);
  }
  HRESULT GetNextFeature(IFeature** next) override {
    CAD_OUT(next);
    CAD_ENTER();
    int i = doc_->indexOf(id_);
    if (i < 0) return E_FAIL;
    // At the last feature the result stays null with S_OK, which ends a walk begun with
    // FirstFeature. With three features, index 2 fails the test 3 < 3.
    if (i + 1 < static_cast<int>(doc_->features.size())) *next = newFeature(app_, doc_, doc_->features[i + 1].id);
    return S_OK;
  }
  // Takes no lock here, since Select2 does so; the mark is 0.
  HRESULT Select(VARIANT_BOOL append, VARIANT_BOOL* ok) override { return Select2(append, 0, ok); }
  HRESULT Select2(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (f) {
      SelItem item;
      // A component node is selected as a component, under its name, so that code looking for
      // component items finds it. Other features are recorded by id together with their current
      // name.
      if (f->kind == FeatureKind::Component) {
        item.kind = SelItem::ComponentItem;
        item.component = f->name;
      } else {
        item.kind = SelItem::FeatureItem;
        item.feature = id_;
        item.featureName = f->name;
      }
      item.mark = mark;
      doc_->addSelection(item, append != VARIANT_FALSE);
    }
    // Unlike the getters, a feature that has gone gives ok false with S_OK, and the selection is
    // left alone.
    if (ok) *ok = vb(f != nullptr);
    return S_OK;
  }
  HRESULT get_Hidden(VARIANT_BOOL* hidden) override {
    CAD_OUT(hidden);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f) return E_FAIL;
    *hidden = vb(f->hidden);
    return S_OK;
  }
  HRESULT IsSuppressed(VARIANT_BOOL* suppressed) override {
    CAD_OUT(suppressed);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f) return E_FAIL;
    *suppressed = vb(f->suppressed);
    return S_OK;
  }
  HRESULT get_Type(LONG* type) override {
    CAD_OUT(type);
    CAD_ENTER();
    Feature* f = doc_->feature(id_);
    if (!f) return E_FAIL;
    *type = f->mate.type;
    return S_OK;
  }

 protected:
  void* find(REFIID iid) override {
    if (iid == IMate2::kInterfaceId) {
      // QueryInterface does not go through CAD_ENTER, so the lock is taken here before the
      // document is read. AddMate3 arrives with the lock already held by the same thread.
      std::lock_guard<std::recursive_mutex> lock(app_->mutex);
      // Only a mate answers to IMate2; any other feature, or an id that no longer exists, leads to
      // E_NOINTERFACE.
      Feature* f = doc_->feature(id_);
      if (!f || f->kind != FeatureKind::Mate) return nullptr;
    }
    return ComObject::find(iid);
  }

 private:
  DocPtr doc_;
  int id_;
};

class FeatureManagerObject : public detail::ComObject<IFeatureManager> {
 public:
  FeatureManagerObject(AppPtr app, DocPtr doc) : ComObject("FeatureManager", std::move(app)), doc_(std::move(doc)) {}

  HRESULT FeatureExtrusion(VARIANT_BOOL sd, VARIANT_BOOL flip, VARIANT_BOOL dir, LONG t1, LONG t2, double d1, double d2,
                           VARIANT_BOOL dchk1, VARIANT_BOOL dchk2, VARIANT_BOOL ddir1, VARIANT_BOOL ddir2,
                           double dang1, double dang2, VARIANT_BOOL offsetReverse1, VARIANT_BOOL offsetReverse2,
                           VARIANT_BOOL translate1, VARIANT_BOOL translate2, VARIANT_BOOL merge,
                           VARIANT_BOOL useFeatScope, VARIANT_BOOL useAutoSelect, IFeature** feature) override {
    // Same operation with the start fixed at the sketch plane, offset 0 and no flip. The null
    // check and the lock are left to the longer method.
    return FeatureExtrusion2(sd, flip, dir, t1, t2, d1, d2, dchk1, dchk2, ddir1, ddir2, dang1, dang2, offsetReverse1,
                             offsetReverse2, translate1, translate2, merge, useFeatScope, useAutoSelect,
                             swStartSketchPlane, 0, VARIANT_FALSE, feature);
  }
  HRESULT FeatureExtrusion2(VARIANT_BOOL sd, VARIANT_BOOL flip, VARIANT_BOOL dir, LONG t1, LONG t2, double d1,
                            double d2, VARIANT_BOOL dchk1, VARIANT_BOOL dchk2, VARIANT_BOOL, VARIANT_BOOL, double,
                            double, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL, VARIANT_BOOL merge,
                            VARIANT_BOOL, VARIANT_BOOL, LONG startCondition, double startOffset,
                            VARIANT_BOOL flipStartOffset, IFeature** feature) override {
    CAD_OUT(feature);
    CAD_ENTER();
    if (doc_->type != swDocPART || dchk1 != VARIANT_FALSE || dchk2 != VARIANT_FALSE) return S_OK;  // no drafts
    // Placed after the argument checks, so a call turned down above does not use up one of the
    // refusals a test has set.
    if (refusedForTest("Extrusion")) return S_OK;
    // The arguments are gathered as a JSON object of name and value pairs and handed to extrude
    // beside the typed values; flags are turned into real booleans first.
    nlohmann::json params{{"singleDirection", sd != VARIANT_FALSE},
                          {"flip", flip != VARIANT_FALSE},
                          {"direction", dir != VARIANT_FALSE},
                          {"endCondition1", t1},
                          {"endCondition2", t2},
                          {"depth1", d1},
                          {"depth2", d2},
                          {"merge", merge != VARIANT_FALSE},
                          {"startCondition", startCondition},
                          {"startOffset", startOffset}};
    Feature* f = doc_->extrude(sd != VARIANT_FALSE, flip != VARIANT_FALSE, t1, t2, d1, d2, merge != VARIANT_FALSE,
                               startCondition, startOffset, flipStartOffset != VARIANT_FALSE, params);
    if (f) {
      // The selection is cleared only on success, so after a failed extrusion the caller still has
      // it and can try again with other arguments.
      doc_->clearSelection();
      *feature = newFeature(app_, doc_, f->id);
    }
    return S_OK;
  }
  HRESULT FeatureCircularPattern2(LONG instances, double spacing, VARIANT_BOOL flip, BSTR name,
                                  VARIANT_BOOL geometryPattern, IFeature** feature) override {
    CAD_OUT(feature);
    CAD_ENTER();
    if (refusedForTest("CircularPattern")) return S_OK;
    // The selection is not cleared by this method, in contrast to extrusion and sweep, so callers
    // should not count on it being empty afterwards.
    Feature* f = doc_->circularPattern(instances, spacing, flip != VARIANT_FALSE, text(name),
                                       geometryPattern != VARIANT_FALSE);
    if (f) *feature = newFeature(app_, doc_, f->id);
    return S_OK;
  }
  HRESULT InsertRefPlane(LONG c1, double v1, LONG c2, double v2, LONG c3, double v3, IFeature** plane) override {
    CAD_OUT(plane);
    CAD_ENTER();
    if (Feature* f = doc_->insertRefPlane(c1, v1, c2, v2, c3, v3)) *plane = newFeature(app_, doc_, f->id);
    return S_OK;
  }
  HRESULT InsertProtrusionSwept3(VARIANT_BOOL propagate, VARIANT_BOOL alignment, SHORT twistControl,
                                 VARIANT_BOOL keepTangency, VARIANT_BOOL advancedSmoothing, SHORT startMatching,
                                 SHORT endMatching, VARIANT_BOOL thinBody, double, double, SHORT, SHORT pathAlignment,
                                 VARIANT_BOOL merge, VARIANT_BOOL, VARIANT_BOOL, double twistAngle,
                                 VARIANT_BOOL mergeSmoothFaces, IFeature** feature) override {
    CAD_OUT(feature);
    CAD_ENTER();
    if (doc_->type != swDocPART || thinBody != VARIANT_FALSE) return S_OK;  // solid sweeps only
    if (refusedForTest("Sweep")) return S_OK;
    nlohmann::json params{{"propagate", propagate != VARIANT_FALSE},
                          {"alignment", alignment != VARIANT_FALSE},
                          {"twistControl", twistControl},
                          {"keepTangency", keepTangency != VARIANT_FALSE},
                          {"advancedSmoothing", advancedSmoothing != VARIANT_FALSE},
                          {"startMatching", startMatching},
                          {"endMatching", endMatching},
                          {"pathAlignment", pathAlignment},
                          {"merge", merge != VARIANT_FALSE},
                          {"twistAngle", twistAngle},
                          {"mergeSmoothFaces", mergeSmoothFaces != VARIANT_FALSE}};
    // Twist control, twist angle and merge are passed as typed values as well as inside params;
    // the remaining options reach sweep through params alone.
    Feature* f = doc_->sweep(twistControl, twistAngle, merge != VARIANT_FALSE, params);
    if (f) {
      doc_->clearSelection();
      *feature = newFeature(app_, doc_, f->id);
    }
    return S_OK;
  }

 private:
  DocPtr doc_;
};
}  // namespace

void RefuseFeaturesForTest(const std::string& typeName, int count) {
  std::lock_guard<std::mutex> lock(refusalMutex);
  // Replaces any earlier count and does not add to it, so 0 ends the refusals. The name must match
  // a key used above exactly: "Extrusion", "CircularPattern" or "Sweep".
  refusalsLeft[typeName] = count;
}

// The id is not checked here; a wrong one shows up later as E_FAIL from the getters.
IFeature* newFeature(AppPtr app, DocPtr doc, int id) { return new FeatureObject(std::move(app), std::move(doc), id); }
IFeatureManager* newFeatureManager(AppPtr app, DocPtr doc) {
  return new FeatureManagerObject(std::move(app), std::move(doc));
}

}  // namespace cad
