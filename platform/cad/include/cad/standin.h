// Starting and stopping the in-process CAD application, and what tests ask
// of it. Version N registers the ProgID "SldWorks.Application.N", a running
// object of that class and a process "SLDWORKS.exe" while it runs.
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>
#include "cad/sldworks.h"

#define CAD_API __attribute__((visibility("default")))

namespace cad {
// False when that version already runs or N is outside 1..99.
CAD_API bool StartApplication(int version);
// Closes its documents and removes the three registrations; false when it
// was not running. Interfaces still held by clients then answer
// RPC_E_DISCONNECTED.
CAD_API bool StopApplication(int version);
CAD_API bool IsApplicationRunning(int version);
CAD_API void StopAllApplications();

// The CLSID that version N registers under its ProgID.
CAD_API CLSID ApplicationClassId(int version);

// The folder of the shipped templates, the part and the assembly template.
CAD_API std::wstring TemplateFolder();
CAD_API std::wstring DefaultPartTemplate();
CAD_API std::wstring DefaultAssemblyTemplate();

// Live interface objects of the stand-in, all or of one class ("SldWorks",
// "ModelDoc", "Feature", "SketchSegment", ...; see the format description).
CAD_API long LiveObjectCount();
CAD_API long LiveObjectCount(const std::string& className);

// The JSON text SaveAs would write for the document; empty for a foreign pointer.
CAD_API std::string DocumentJson(IModelDoc2* document);

// Test hook: every prism of the part's solid bodies, cut at height z (model
// coordinates, metres): its feature, the heights it spans and its outline
// there, flattened as for volumes, in patterned place.
struct SolidSection {
  std::wstring feature;
  double z0 = 0, z1 = 0;
  std::vector<std::array<double, 2>> outline;
};
CAD_API std::vector<SolidSection> SolidSectionsForTest(IModelDoc2* part, double z);

// Test hook: how often working out a volume formed the overlap of two
// prisms' sections, and how often it took one already formed, turned, for
// a pair that a pattern's turn carries onto an earlier one (counted since
// the process started).
struct OverlapCounts {
  long formed = 0, reused = 0;
};
CAD_API OverlapCounts OverlapCountsForTest();

// Test hook: what the document's windows and images draw: every triangle
// of its solids in place (three corners each, model coordinates) with its
// colour, the
// meshes they come from (a seed's copies share one), its lines and the box
// around all of it.
struct SceneForTest {
  std::vector<std::array<double, 9>> triangles;
  std::vector<std::array<float, 3>> colours;  // of each triangle
  std::size_t meshes = 0;
  std::vector<std::vector<std::array<double, 3>>> lines;
  std::array<double, 3> min{}, max{};
};
CAD_API SceneForTest SceneOfDocumentForTest(IModelDoc2* document);

// Benchmark hooks: a scene of the document built afresh (no meshes reused),
// giving its triangle count; and an offscreen view of it that draws frames
// (on the GUI application's thread; the camera turned by `orbitPixels`
// before each frame), the first one uploading the meshes.
CAD_API std::size_t BuildSceneForBenchmark(IModelDoc2* document);
class CAD_API OffscreenFramesForBenchmark {
 public:
  OffscreenFramesForBenchmark(IModelDoc2* document, int width, int height);
  ~OffscreenFramesForBenchmark();
  bool ready() const;
  bool drawFrame(double orbitPixels);

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

// Test hook: the next `count` NewDocument calls of any application answer
// `result` (a failure code, or S_OK for success without a document).
CAD_API void FailNewDocumentsForTest(int count, HRESULT result);

// Test hook: the next `count` solid features of that type name ("Extrusion",
// "Sweep", "CircularPattern") are refused as a geometry the application
// cannot build would be (S_OK, no feature).
CAD_API void RefuseFeaturesForTest(const std::string& typeName, int count);

// Test hook (GUI thread): the titles of the document windows on the screen.
// Windows are made only while an application is visible and the process's
// GUI is on a screen (win32/process_gui.h).
CAD_API std::vector<std::wstring> DocumentWindowTitlesForTest();
// Test hook (GUI thread): whether a window's scene is still being built or
// waits to be shown.
CAD_API bool DocumentWindowScenesBuildingForTest();
}  // namespace cad
