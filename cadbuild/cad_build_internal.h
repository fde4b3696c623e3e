// Helpers shared by the document steps of the model builder.
#pragma once
#include <string>

#include "cad/sldworks.h"

namespace OVLib {

// User preferences of the CAD program the builder changes.
inline constexpr LONG kPrefTemplatePart = 8;
inline constexpr LONG kPrefTemplateAssembly = 9;
inline constexpr LONG kPrefToggles[] = {1, 2, 29};
inline constexpr LONG kPrefInteger94 = 94;
inline constexpr LONG kPrefInteger95 = 95;

// Whether the template file exists, is no folder and can be read (a file
// without any read permission bit counts as unreadable even where the
// process could override the bits).
bool TemplateFileUsable(const wchar_t* path);

// NewDocument with up to 20 tries: a failure code tries again at once, a
// success without a document after a 200 ms wait. Leaves doc null when none
// came.
void NewDocumentWithRetries(ISldWorks* app, const wchar_t* templatePath, CComPtr<IModelDoc2>& doc);

}  // namespace OVLib

namespace OVLib {

inline constexpr wchar_t kFrontPlane[] = L"前视基准面";
inline constexpr wchar_t kTopPlane[] = L"上视基准面";
inline constexpr wchar_t kRightPlane[] = L"右视基准面";

// SelectByID2 at the point 0, 0, 0 without a callout.
VARIANT_BOOL SelectById(IModelDocExtension* ext, const wchar_t* name, const wchar_t* type, bool append = false,
                        LONG mark = 0, LONG option = 0);

inline void ClearSelection(IModelDoc2* doc) { doc->ClearSelection2(VARIANT_TRUE); }

// The six interfaces one build stage works with, all null at its start.
struct StageInterfaces {
  CComPtr<IModelDoc2> doc;
  CComPtr<IModelDocExtension> ext;
  CComPtr<IModelView> view;
  CComPtr<IFeature> feature;
  CComPtr<ISketchManager> sketchManager;
  CComPtr<ISketchSegment> segment;
};

}  // namespace OVLib

#include "GearParameters.h"
#include "OVL_list.h"

namespace OVLib {

class swCOMFun0;

// The end of every stage: saves the document (a successful stage under
// its file name, a failed one under a name that says so, so that a good
// file of an earlier build stays), releases everything, ends the thread's
// COM use and posts the stage message. fault 0: the stage succeeded so far;
// a save that fails, or that has no folder to go to, makes it fail.
inline constexpr int kNoFault = 0;
void EndStage(swCOMFun0& o, StageInterfaces& s, int fault, bool assembly);

// The part and assembly files a build replaces are kept until the build
// ends, so that the three names hold the whole previous set or the whole
// new one. Forget: a build starts (gear 1) or finished (the assembly).
// Keep: before a stage's file replaces the one at path (the first one of
// this build there counts); false when that file is there but cannot be
// read. Put back: a stage failed; every kept file returns (one that was not
// there before goes again).
void ForgetReplacedFiles();
bool KeepReplacedFile(const std::wstring& path);
void PutBackReplacedFiles();

// The end of the tooth's extrusion or sweep: a created tooth is named, a
// refused one marks the feature failed. True when the tooth was created.
bool EndToothSolid(swCOMFun0& o, CComPtr<IModelDoc2>& doc, IFeature* tooth, const wchar_t* name);

// A reference axis where two planes meet, named at once and hidden; true
// when the named axis could be selected afterwards.
bool InsertNamedAxis(swCOMFun0& o, CComPtr<IModelDoc2>& doc, IModelDocExtension* ext, const wchar_t* plane1,
                     const wchar_t* plane2, const wchar_t* name, CComPtr<IFeature>& feature);

// How a named curve ends: the tooth's flank and fillet with the part's
// rebuild, every other curve plainly (clear, select, hide, clear).
inline constexpr int kCurveEndTooth = 0;
inline constexpr int kCurveEndPlain = 1;

// Hands the first count points of list (x times sign, millimetres to
// metres) to the curve begun in doc and ends the curve; the list is kept.
// True when the curve was accepted.
bool SendCurve(IModelDoc2* doc, const OVL_list<POINTDFBLOCK>& list, long count, double sign);

// Names the feature the last accepted curve added and hides it.
void NameNewCurve(swCOMFun0& o, CComPtr<IModelDoc2>& doc, const wchar_t* name, int ending);

// The flank of the tooth from the tip crossing to the tangency (to the base
// circle when there is none), sampled into curveList with its count.
void SampleToothFlank(swCOMFun0& o);
// The tip, middle and end points of the sampled flank, in millimetres.
void KeepFlankPoints(swCOMFun0& o);

// The fillet between the root crossing and the tangency, sampled into
// curveList with its loop cut out (pointCount lowered by the nodes cut),
// and its end at the tangency joined to the flank's last point.
void SampleJoinedFillet(swCOMFun0& o);
// The fillet's end on the root circle, of a fillet sampled as above.
POINTDF FilletRootEnd(const swCOMFun0& o);

// Where the flank of g's tooth, continued as its involute beyond or below
// the drawn flank, crosses the circle of that diameter (millimetres, gear
// centre at the origin, flank 1 on +x); false when there is no crossing.
bool FlankPointOnCircle(const GearParameters& g, double diameter, POINTDF& point);

}  // namespace OVLib
