// Automation interfaces of the CAD application. Lengths are metres, angles
// radians, texts BSTRs, flags VARIANT_BOOL. Every method returns S_OK when it
// was carried out (a refused modelling step is S_OK with a null or false
// result, as the application answers), E_POINTER / E_INVALIDARG for bad
// arguments, and RPC_E_DISCONNECTED once the application has stopped.
// Interface pointers handed out carry one reference for the caller.
#pragma once
#include "cad/swconst.h"
#include "win32/bstr.h"
#include "win32/variant.h"

#define RPC_E_DISCONNECTED MAKE_HRESULT_CODE(0x80010108u)

class IModelDoc2;
class IFeature;
class ISketchSegment;
class IMate2;
class IComponent2;

class ISelectData : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0xCC821FB0, 0xD0AA, 0x4B40, 0x97, 0x62, 0x6F, 0x15, 0xE7, 0x7A, 0x0F, 0xA5);
  virtual HRESULT get_Mark(LONG* mark) = 0;
  virtual HRESULT put_Mark(LONG mark) = 0;
};

class ISelectionMgr : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0xE1BAF72B, 0x5AFA, 0x43F3, 0xB4, 0x1B, 0xFB, 0x48, 0xC8, 0x8B, 0xDD, 0xD6);
  virtual HRESULT CreateSelectData(ISelectData** data) = 0;
  // mark -1 counts every selected item.
  virtual HRESULT GetSelectedObjectCount2(LONG mark, LONG* count) = 0;
};

class ISketchPoint : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x87FD87F4, 0xB9C8, 0x4980, 0xBD, 0xA7, 0xEB, 0xFF, 0x55, 0x3A, 0xA9, 0x70);
  virtual HRESULT Select4(VARIANT_BOOL append, ISelectData* data, VARIANT_BOOL* ok) = 0;
  virtual HRESULT Select(VARIANT_BOOL append, VARIANT_BOOL* ok) = 0;
  virtual HRESULT GetCoords(double* x, double* y, double* z) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
};

class ISketchSegment : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x24E02870, 0x1EF3, 0x4EC8, 0x9C, 0xF8, 0x3A, 0xA1, 0x60, 0xF9, 0x25, 0xE9);
  // swSketchLINE, swSketchARC (circles too) or swSketchSPLINE.
  virtual HRESULT GetType(LONG* type) = 0;
  virtual HRESULT Select4(VARIANT_BOOL append, ISelectData* data, VARIANT_BOOL* ok) = 0;
  virtual HRESULT Select(VARIANT_BOOL append, VARIANT_BOOL* ok) = 0;
  // Line style, swLineCONTINUOUS ... swLineCENTER.
  virtual HRESULT get_Style(LONG* style) = 0;
  virtual HRESULT put_Style(LONG style) = 0;
  virtual HRESULT get_ConstructionGeometry(VARIANT_BOOL* construction) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
};

class IEnumSketchSegments : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x704DAE3D, 0x8813, 0x4F90, 0x8F, 0x02, 0xB6, 0x39, 0x84, 0xE7, 0x1C, 0xF5);
  // S_OK when count segments were fetched, S_FALSE when fewer.
  virtual HRESULT Next(ULONG count, ISketchSegment** segments, ULONG* fetched) = 0;
  virtual HRESULT Skip(ULONG count) = 0;
  virtual HRESULT Reset() = 0;
  virtual HRESULT Clone(IEnumSketchSegments** copy) = 0;
};

class ISketch : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x5614521B, 0x3CE9, 0x42B2, 0xB6, 0xC3, 0xE5, 0x74, 0xD4, 0x66, 0xBF, 0x9F);
  // Segments in the order they were made.
  virtual HRESULT EnumSketchSegments(IEnumSketchSegments** segments) = 0;
  virtual HRESULT GetSketchSegmentCount(LONG* count) = 0;
};

class ISketchManager : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x6DF2E16C, 0x479D, 0x41B9, 0xAC, 0x2C, 0xAB, 0x70, 0x60, 0x37, 0x4C, 0xD2);
  // Opens a sketch on the selected plane (the first plane of the tree when
  // none is selected) when none is open; closes the open one otherwise.
  virtual HRESULT InsertSketch(VARIANT_BOOL updateEditRebuild) = 0;
  // Entities need an open sketch; otherwise the result is null.
  virtual HRESULT CreateCircleByRadius(double xc, double yc, double zc, double radius, ISketchSegment** circle) = 0;
  virtual HRESULT CreatePoint(double x, double y, double z, ISketchPoint** point) = 0;
  virtual HRESULT CreateLine(double x1, double y1, double z1, double x2, double y2, double z2,
                             ISketchSegment** line) = 0;
  virtual HRESULT CreateCenterLine(double x1, double y1, double z1, double x2, double y2, double z2,
                                   ISketchSegment** line) = 0;
  // Arc from the start through to the end point, passing the third point.
  virtual HRESULT Create3PointArc(double xs, double ys, double zs, double xe, double ye, double ze, double xm,
                                  double ym, double zm, ISketchSegment** arc) = 0;
  // direction +1 counter-clockwise from start to end, -1 clockwise.
  virtual HRESULT CreateArc(double xc, double yc, double zc, double xs, double ys, double zs, double xe, double ye,
                            double ze, SHORT direction, ISketchSegment** arc) = 0;
  // Converts the selected reference curves into splines of the open sketch.
  virtual HRESULT SketchUseEdge2(VARIANT_BOOL chain, VARIANT_BOOL* ok) = 0;
  virtual HRESULT get_ActiveSketch(ISketch** sketch) = 0;
};

class IFeature : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x0AFD1CC5, 0x4AD1, 0x4CBA, 0x83, 0x53, 0x2C, 0x67, 0x2B, 0x46, 0x1A, 0x0F);
  virtual HRESULT get_Name(BSTR* name) = 0;
  // Refused (E_FAIL) for an empty name or one another feature bears.
  virtual HRESULT put_Name(BSTR name) = 0;
  virtual HRESULT GetTypeName2(BSTR* typeName) = 0;
  // Null at the end of the tree.
  virtual HRESULT GetNextFeature(IFeature** next) = 0;
  virtual HRESULT Select(VARIANT_BOOL append, VARIANT_BOOL* ok) = 0;
  virtual HRESULT Select2(VARIANT_BOOL append, LONG mark, VARIANT_BOOL* ok) = 0;
  virtual HRESULT get_Hidden(VARIANT_BOOL* hidden) = 0;
  virtual HRESULT IsSuppressed(VARIANT_BOOL* suppressed) = 0;
};

class IFeatureManager : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0xC617A63D, 0xE56F, 0x44E3, 0xAD, 0x3C, 0x65, 0x27, 0xC0, 0x41, 0x5A, 0xFE);
  // Extrudes the selected sketch. Null when the outline is not one closed,
  // non-crossing loop. End conditions swEndCondBlind or swEndCondMidPlane.
  virtual HRESULT FeatureExtrusion(VARIANT_BOOL singleDirection, VARIANT_BOOL flip, VARIANT_BOOL direction,
                                   LONG endCondition1, LONG endCondition2, double depth1, double depth2,
                                   VARIANT_BOOL draft1, VARIANT_BOOL draft2, VARIANT_BOOL draftOutward1,
                                   VARIANT_BOOL draftOutward2, double draftAngle1, double draftAngle2,
                                   VARIANT_BOOL offsetReverse1, VARIANT_BOOL offsetReverse2,
                                   VARIANT_BOOL translateSurface1, VARIANT_BOOL translateSurface2, VARIANT_BOOL merge,
                                   VARIANT_BOOL useFeatureScope, VARIANT_BOOL useAutoSelect, IFeature** feature) = 0;
  // As FeatureExtrusion, then where it starts (swStartSketchPlane or
  // swStartOffset with its offset along the plane normal).
  virtual HRESULT FeatureExtrusion2(VARIANT_BOOL singleDirection, VARIANT_BOOL flip, VARIANT_BOOL direction,
                                    LONG endCondition1, LONG endCondition2, double depth1, double depth2,
                                    VARIANT_BOOL draft1, VARIANT_BOOL draft2, VARIANT_BOOL draftOutward1,
                                    VARIANT_BOOL draftOutward2, double draftAngle1, double draftAngle2,
                                    VARIANT_BOOL offsetReverse1, VARIANT_BOOL offsetReverse2,
                                    VARIANT_BOOL translateSurface1, VARIANT_BOOL translateSurface2,
                                    VARIANT_BOOL merge, VARIANT_BOOL useFeatureScope, VARIANT_BOOL useAutoSelect,
                                    LONG startCondition, double startOffset, VARIANT_BOOL flipStartOffset,
                                    IFeature** feature) = 0;
  // Patterns the feature selected with mark 4 about the axis selected with mark 1.
  virtual HRESULT FeatureCircularPattern2(LONG instances, double spacing, VARIANT_BOOL flip, BSTR name,
                                          VARIANT_BOOL geometryPattern, IFeature** feature) = 0;
  // References: the items selected with marks 0, 1, 2 in turn.
  virtual HRESULT InsertRefPlane(LONG constraint1, double value1, LONG constraint2, double value2,
                                 LONG constraint3, double value3, IFeature** plane) = 0;
  // Sweeps the profile sketch (mark 1) along the reference curve (mark 4).
  virtual HRESULT InsertProtrusionSwept3(VARIANT_BOOL propagate, VARIANT_BOOL alignment, SHORT twistControl,
                                         VARIANT_BOOL keepTangency, VARIANT_BOOL advancedSmoothing,
                                         SHORT startMatching, SHORT endMatching, VARIANT_BOOL thinBody,
                                         double thickness1, double thickness2, SHORT thinType, SHORT pathAlignment,
                                         VARIANT_BOOL merge, VARIANT_BOOL useFeatureScope, VARIANT_BOOL useAutoSelect,
                                         double twistAngle, VARIANT_BOOL mergeSmoothFaces, IFeature** feature) = 0;
};

class IModelView : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x1F1976A1, 0x7A20, 0x4633, 0xB3, 0x29, 0x7D, 0x41, 0x80, 0x50, 0x7C, 0x51);
  // swWindowNormal, swWindowMaximized or swWindowMinimized.
  virtual HRESULT get_FrameState(LONG* state) = 0;
  virtual HRESULT put_FrameState(LONG state) = 0;
};

class IModelDocExtension : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x90B21A7B, 0x3914, 0x470E, 0xB2, 0xE2, 0xC1, 0xCD, 0x2C, 0xD8, 0xFF, 0x95);
  // ok tells whether an item of that name and selection type exists. Names
  // inside components read entity@component-1@assembly title.
  virtual HRESULT SelectByID2(BSTR name, BSTR type, double x, double y, double z, VARIANT_BOOL append, LONG mark,
                              IUnknown* callout, LONG selectOption, VARIANT_BOOL* ok) = 0;
  // Writes the document as a JSON file (see the format description). errors
  // gets swFileSaveError_e bits, warnings swFileSaveWarning_e bits.
  virtual HRESULT SaveAs(BSTR path, LONG version, LONG options, IUnknown* exportData, LONG* errors,
                         LONG* warnings, VARIANT_BOOL* ok) = 0;
};

class IModelDoc2 : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x5E8EA764, 0x3269, 0x42A7, 0xA8, 0x56, 0x14, 0xDE, 0x87, 0x80, 0x2A, 0x82);
  virtual HRESULT get_Extension(IModelDocExtension** extension) = 0;
  virtual HRESULT get_SketchManager(ISketchManager** manager) = 0;
  virtual HRESULT get_FeatureManager(IFeatureManager** manager) = 0;
  virtual HRESULT get_SelectionManager(ISelectionMgr** manager) = 0;
  virtual HRESULT get_ActiveView(IModelView** view) = 0;
  virtual HRESULT GetTitle(BSTR* title) = 0;
  virtual HRESULT GetPathName(BSTR* path) = 0;
  // swDocPART or swDocASSEMBLY.
  virtual HRESULT GetType(LONG* type) = 0;
  virtual HRESULT GetFeatureCount(LONG* count) = 0;
  virtual HRESULT FirstFeature(IFeature** feature) = 0;
  virtual HRESULT ClearSelection2(VARIANT_BOOL all) = 0;
  // sgFIXED or sgCOINCIDENT on the selected sketch items.
  virtual HRESULT SketchAddConstraints(BSTR relation) = 0;
  // Mirrors the selected segments about the selected centre line.
  virtual HRESULT SketchMirror() = 0;
  virtual HRESULT InsertCurveFileBegin() = 0;
  virtual HRESULT InsertCurveFilePoint(double x, double y, double z, VARIANT_BOOL* ok) = 0;
  // ok false when the points cannot be fitted (fewer than two distinct).
  virtual HRESULT InsertCurveFileEnd(VARIANT_BOOL* ok) = 0;
  // A reference axis where the two selected planes meet.
  virtual HRESULT InsertAxis2(VARIANT_BOOL autoSize, VARIANT_BOOL* ok) = 0;
  // A standard view id (swStandardViews_e) or, for other ids, a view named
  // after a plane of the document.
  virtual HRESULT ShowNamedView2(BSTR name, LONG viewId) = 0;
  // Embeds a readable file as an object; ok false otherwise.
  virtual HRESULT InsertObjectFromFile(BSTR path, VARIANT_BOOL link, double x, double y, double z,
                                       VARIANT_BOOL* ok) = 0;
  // Recomputes bodies; in an assembly places the components from the mates.
  virtual HRESULT EditRebuild3(VARIANT_BOOL* ok) = 0;
  // The switch that sends entities and curve points straight into the
  // model. The stand-in places them exactly as given either way and keeps
  // the switch's state in the document (saved as "addToDB").
  virtual HRESULT SetAddToDB(VARIANT_BOOL on) = 0;
  virtual HRESULT ViewZoomToFit() = 0;
  virtual HRESULT HideSelectedSketch() = 0;
  virtual HRESULT HideSelectedRefGeometry() = 0;
  // Deletes the selected sketch items and features (mates among them).
  virtual HRESULT DeleteSelection(VARIANT_BOOL* ok) = 0;
  // Takes the selected features (a mate among them) out of effect.
  virtual HRESULT EditSuppress(VARIANT_BOOL* ok) = 0;
  // Draws the document as its view shows it (direction and zoom) into an
  // image of width x height pixels and saves it as PNG at path; ok false
  // when it cannot (no display or OpenGL, a bad size or path).
  virtual HRESULT SaveBMP(BSTR path, LONG width, LONG height, VARIANT_BOOL* ok) = 0;
};

class IVertex : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x8B496BEF, 0x8CF7, 0x4DE6, 0xBA, 0xF8, 0xA4, 0xDE, 0xBA, 0x30, 0x1C, 0x36);
  virtual HRESULT GetPoint(double* x, double* y, double* z) = 0;
};

class IEntity : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0xB904D4BE, 0x4F49, 0x4381, 0x8C, 0xA9, 0x99, 0x8B, 0xA6, 0xF4, 0x00, 0xEB);
  virtual HRESULT Select4(VARIANT_BOOL append, ISelectData* data, VARIANT_BOOL* ok) = 0;
};

class IEdge : public IEntity {
 public:
  WIN32_INTERFACE_ID(0x2F360C67, 0xF628, 0x47DA, 0x8A, 0xE6, 0xE7, 0x14, 0xDF, 0x52, 0x9D, 0xF8);
  virtual HRESULT GetStartVertex(IVertex** vertex) = 0;
  virtual HRESULT GetEndVertex(IVertex** vertex) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
};

class IBody2 : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x582EF3C8, 0x27F0, 0x479F, 0xBF, 0x8E, 0x3E, 0x5D, 0xBB, 0x77, 0x30, 0xF6);
  // VT_ARRAY | VT_UNKNOWN of IEdge, one per profile edge on each end face.
  virtual HRESULT GetEdges(VARIANT* edges) = 0;
  virtual HRESULT GetVolume(double* volume) = 0;
  virtual HRESULT GetName(BSTR* name) = 0;
};

class IPartDoc : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x83A33D32, 0x27C5, 0x11CE, 0xBF, 0xD4, 0x00, 0x40, 0x05, 0x13, 0xBB, 0x57);
  // An edge by its name (as IEdge gives it) with swSelEDGES; null otherwise.
  virtual HRESULT GetEntityByName(BSTR name, LONG entityType, IEntity** entity) = 0;
  // VT_ARRAY | VT_UNKNOWN of IBody2 (swSolidBody only).
  virtual HRESULT GetBodies2(LONG bodyType, VARIANT_BOOL visibleOnly, VARIANT* bodies) = 0;
  // Recomputes the bodies; ok tells whether every solid feature still builds.
  virtual HRESULT ForceRebuild(VARIANT_BOOL* ok) = 0;
};

class IComponent2 : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x134C51A4, 0x9068, 0x433E, 0x88, 0xC2, 0x91, 0x28, 0x50, 0x8F, 0xA4, 0xAB);
  virtual HRESULT get_Name2(BSTR* name) = 0;
  virtual HRESULT IsFixed(VARIANT_BOOL* fixed) = 0;
  // Placement: 3x3 rotation row by row, then the translation (12 numbers).
  virtual HRESULT GetTransform(double* values12) = 0;
};

// A mate; QueryInterface gives its IFeature in the tree.
class IMate2 : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x68006D7D, 0x9E25, 0x4C94, 0xA7, 0x1B, 0xA9, 0x88, 0x40, 0x9E, 0x4B, 0x2F);
  virtual HRESULT get_Type(LONG* type) = 0;
};

class IAssemblyDoc : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x05265BAB, 0x73CF, 0x40C4, 0xB2, 0x8A, 0x3D, 0x7C, 0x0A, 0x3A, 0xEF, 0xF8);
  // Inserts the open document of that title (or path); null when none is
  // open. The first component of an assembly is fixed.
  virtual HRESULT AddComponent4(BSTR name, BSTR configuration, double x, double y, double z,
                                IComponent2** component) = 0;
  // Mates the two selected entities. errorStatus gets swAddMateError_e.
  virtual HRESULT AddMate3(LONG type, LONG alignment, VARIANT_BOOL flip, double distance, double distanceUpper,
                           double distanceLower, double gearNumerator, double gearDenominator, double angle,
                           double angleUpper, double angleLower, VARIANT_BOOL forPositioningOnly,
                           LONG* errorStatus, IMate2** mate) = 0;
  // Frees the selected components, so that the mates place them.
  virtual HRESULT UnfixComponent() = 0;
  virtual HRESULT GetComponentCount(LONG* count) = 0;
};

class ISldWorks : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0xDA6AB2B5, 0x3886, 0x418F, 0x80, 0x37, 0x97, 0xAC, 0x4E, 0xF8, 0x76, 0x51);
  virtual HRESULT get_Visible(VARIANT_BOOL* visible) = 0;
  virtual HRESULT put_Visible(VARIANT_BOOL visible) = 0;
  virtual HRESULT get_UserControl(VARIANT_BOOL* userControl) = 0;
  virtual HRESULT put_UserControl(VARIANT_BOOL userControl) = 0;
  // "N.0" for version N.
  virtual HRESULT get_RevisionNumber(BSTR* revision) = 0;
  // Null when the preference has no value.
  virtual HRESULT GetUserPreferenceStringValue(LONG id, BSTR* value) = 0;
  virtual HRESULT SetUserPreferenceStringValue(LONG id, BSTR value, VARIANT_BOOL* ok) = 0;
  virtual HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* value) = 0;
  virtual HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL value) = 0;
  virtual HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) = 0;
  virtual HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* ok) = 0;
  // A new document from the template file; null when the file cannot be
  // read or is not a template.
  virtual HRESULT NewDocument(BSTR templatePath, LONG paperSize, double width, double height,
                              IModelDoc2** document) = 0;
  // An open document by title or path; null when none.
  virtual HRESULT GetOpenDocumentByName(BSTR name, IModelDoc2** document) = 0;
  virtual HRESULT GetDocumentCount(LONG* count) = 0;
  // Closes the open documents of that title or of the file the name (a
  // path) gives; nothing when none is open. Interfaces still held on a
  // closed document keep working on it, but it is no longer found by name.
  virtual HRESULT CloseDoc(BSTR name) = 0;
  // Stops the application: it leaves the class registry, the running-object
  // table and the process list, and its documents close.
  virtual HRESULT ExitApp() = 0;
};
