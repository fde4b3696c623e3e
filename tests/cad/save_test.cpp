#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "cad_session.h"
#include "win32/strings.h"
#include "win32/whole_file.h"

namespace {
using Saving = CadSession;
namespace fs = std::filesystem;

// Paths hold UTF-8 here; the interface takes wide text.
std::wstring widePath(const fs::path& p) {
  std::string s = p.string();
  // One wide character per UTF-8 byte is enough, since no character needs more units than it has
  // bytes; the extra one holds the terminator.
  std::wstring w(s.size() + 1, L'\0');
  int n = MultiByteToWideChar(CP_UTF8, 0, s.c_str(), -1, w.data(), static_cast<int>(w.size()));
  // With a length of -1 the count includes the terminator, which is cut off here. A failed
  // conversion returns 0 and gives an empty string.
  w.resize(n > 0 ? static_cast<size_t>(n - 1) : 0);
  return w;
}

// A missing or malformed file makes parse throw, which fails the calling test.
nlohmann::json readJson(const fs::path& p) {
  std::ifstream in(p);
  return nlohmann::json::parse(in);
}

// Returns the error code, with 0 for success, and hands the success flag out through ok when
// asked. errors starts at -1 so that an unwritten code cannot pass for success. Warnings must be 0
// on refused saves too.
LONG saveAs(IModelDoc2* doc, const std::wstring& path, VARIANT_BOOL* ok = nullptr) {
  CComPtr<IModelDocExtension> ext;
  doc->get_Extension(&ext);
  LONG errors = -1, warnings = -1;
  VARIANT_BOOL result = VARIANT_FALSE;
  ext->SaveAs(CComBSTR(path.c_str()), swSaveAsCurrentVersion, swSaveAsOptions_Silent, nullptr, &errors, &warnings,
              &result);
  if (ok) *ok = result;
  EXPECT_EQ(warnings, 0);
  return errors;
}

TEST_F(Saving, SavedFileHoldsTreeGeometryAndVolumes) {
  // The process id in the name keeps test processes that run at the same time out of each other's
  // folders.
  fs::path dir = fs::temp_directory_path() / ("cad_save_test_" + std::to_string(getpid()));
  fs::create_directories(dir);
  CComPtr<IModelDoc2> doc = newDocument();
  curve(doc, {{{0.001, 0.002, 0.003}, {0.004, 0.005, 0.006}}}, L"InvCurveR");
  // Hiding acts on the selection, so the curve has to be selected first. The hidden flag in the
  // file is checked below.
  selectById(doc, L"InvCurveR", swSelREFCURVES);
  doc->HideSelectedRefGeometry();
  polygonSketch(doc, {{0, 0}, {0.01, 0}, {0.01, 0.02}, {0, 0.02}}, L"Plate");
  ASSERT_TRUE(extrudeMid(doc, L"Plate", 0.005));
  renameLast(doc, L"Plate_Extrusion");
  fs::path file = dir / fs::path(std::string("高精度齿轮1.SLDPRT"));
  VARIANT_BOOL ok = VARIANT_FALSE;
  EXPECT_EQ(saveAs(doc, widePath(file), &ok), 0);
  EXPECT_EQ(ok, VARIANT_TRUE);
  nlohmann::json j = readJson(file);
  EXPECT_EQ(j["format"], "orvask-cad-document");
  EXPECT_EQ(j["documentType"], "part");
  EXPECT_EQ(j["title"], "零件1");  // as it was when written
  std::vector<std::string> names;
  for (const auto& f : j["features"]) names.push_back(f["name"]);
  EXPECT_EQ(names, (std::vector<std::string>{"前视基准面", "上视基准面", "右视基准面", "原点", "InvCurveR", "Plate",
                                             "Plate_Extrusion"}));
  const auto& curveJ = *featureNamed(j, "InvCurveR");
  EXPECT_TRUE(curveJ["hidden"].get<bool>());
  EXPECT_EQ(curveJ["type"], "ReferenceCurve");
  EXPECT_EQ(curveJ["points"][1], nlohmann::json::array({0.004, 0.005, 0.006}));
  const auto& ext = *featureNamed(j, "Plate_Extrusion");
  // The plate is 0.01 by 0.02, so its area is 2e-4; times the depth of 0.005 this gives the volume
  // of 1e-6 expected below.
  EXPECT_NEAR(ext["area"].get<double>(), 2e-4, 1e-18);
  EXPECT_EQ(ext["parameters"]["endCondition1"], swEndCondMidPlane);
  EXPECT_NEAR(j["bodies"][0]["volume"].get<double>(), 1e-6, 1e-18);
  // The document now bears the file's name.
  CComBSTR title;
  doc->GetTitle(&title);
  EXPECT_EQ(title.str(), L"高精度齿轮1");
  fs::remove_all(dir);
}

TEST_F(Saving, ReplacesAnExistingFileWholeAndReportsUnwritablePaths) {
  fs::path dir = fs::temp_directory_path() / ("cad_save_replace_" + std::to_string(getpid()));
  fs::create_directories(dir);
  fs::path file = dir / "part.SLDPRT";
  std::ofstream(file) << "old content";
  CComPtr<IModelDoc2> doc = newDocument();
  EXPECT_EQ(saveAs(doc, widePath(file)), 0);
  EXPECT_EQ(readJson(file)["documentType"], "part");
  size_t entries = 0;
  // Counts regular files, so a temporary file left by the replacing save would make the total 2.
  for (auto& e : fs::directory_iterator(dir)) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1u);  // nothing left beside it

  // Starts as TRUE so that the refused save has to write FALSE itself.
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(saveAs(doc, widePath(dir / "no_such_folder" / "x.SLDPRT"), &ok), swGenericSaveError);
  EXPECT_EQ(ok, VARIANT_FALSE);
  EXPECT_EQ(saveAs(doc, L""), swFileNameEmpty);
  EXPECT_EQ(saveAs(doc, widePath(dir / "a@b.SLDPRT")), swFileNameContainsAtSign);
  // Read-only by the mode bits, for a privileged process too: neither the
  // file nor a folder without write bits takes the document.
  const std::string before = readJson(file).dump();
  chmod(file.c_str(), 0444);
  EXPECT_EQ(saveAs(doc, widePath(file)), swReadOnlySaveError);
  chmod(dir.c_str(), 0555);
  EXPECT_EQ(saveAs(doc, widePath(dir / "new.SLDPRT")), swGenericSaveError);
  // Write permission must return before remove_all, which could not delete the folder's entries
  // without it.
  chmod(dir.c_str(), 0755);
  EXPECT_FALSE(fs::exists(dir / "new.SLDPRT"));
  // Compares the parsed content, proving that the refused saves left the earlier document as it
  // was.
  EXPECT_EQ(readJson(file).dump(), before);
  fs::remove_all(dir);
}

// Two open documents never hold one file: saving onto a file another open
// document holds fails, under any spelling of its path, until that document
// is closed.
TEST_F(Saving, AFileHeldByAnotherOpenDocumentIsNotOverwritten) {
  fs::path dir = fs::temp_directory_path() / ("cad_save_held_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path file = dir / "gear.SLDPRT";
  CComPtr<IModelDoc2> first = newDocument(), second = newDocument();
  ASSERT_EQ(saveAs(first, widePath(file)), 0);
  const std::string firstText = readJson(file).dump();
  VARIANT_BOOL ok = VARIANT_TRUE;
  EXPECT_EQ(saveAs(second, widePath(file), &ok), swFileLockError);
  EXPECT_EQ(ok, VARIANT_FALSE);
  // The extra dot makes the text of the path differ while the file stays the same, so comparing
  // plain strings would miss the conflict.
  EXPECT_EQ(saveAs(second, widePath(dir / "." / "gear.SLDPRT")), swFileLockError);
  EXPECT_EQ(readJson(file).dump(), firstText);
  // The holder itself saves again.
  EXPECT_EQ(saveAs(first, widePath(file)), 0);

  LONG open = 0;
  app->GetDocumentCount(&open);
  EXPECT_EQ(open, 2);
  // The folder x is never created, so the path must be reduced to gear.SLDPRT without x existing
  // on disk.
  EXPECT_EQ(app->CloseDoc(CComBSTR(widePath(dir / "x" / ".." / "gear.SLDPRT").c_str())), S_OK);
  app->GetDocumentCount(&open);
  EXPECT_EQ(open, 1);
  CComPtr<IModelDoc2> found;
  app->GetOpenDocumentByName(CComBSTR(L"gear"), &found);
  EXPECT_FALSE(found);
  // The save refused above now succeeds, because closing the first document freed the file; the
  // second then takes the title gear.
  EXPECT_EQ(saveAs(second, widePath(file)), 0);
  CComBSTR title;
  second->GetTitle(&title);
  EXPECT_EQ(title.str(), L"gear");
  // By title as well; an unknown name closes nothing.
  app->CloseDoc(CComBSTR(L"no such document"));
  app->GetDocumentCount(&open);
  EXPECT_EQ(open, 1);
  app->CloseDoc(CComBSTR(L"gear"));
  app->GetDocumentCount(&open);
  EXPECT_EQ(open, 0);
  fs::remove_all(dir);
}

// Links planted beside the target under the names a save may take for its
// temporary file (this process's id and the next random bits, and the fixed
// name of earlier versions) are never followed: their target keeps its
// content and the document lands under its own name.
TEST_F(Saving, APlantedLinkIsNeverFollowed) {
  fs::path dir = fs::temp_directory_path() / ("cad_save_links_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const fs::path victim = dir / "victim.txt", file = dir / "gear.SLDPRT";
  std::ofstream(victim) << "not yours";
  unsigned long long next = 40;
  win32::SetTemporaryNameSourceForTest([&] { return next++; });
  std::vector<std::string> names = {"gear.SLDPRT.saving~"};
  for (unsigned long long bits = 40; bits < 44; ++bits) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", bits);
    names.push_back("gear.SLDPRT." + std::to_string(getpid()) + "." + hex + ".saving~");
  }
  for (const std::string& name : names) fs::create_symlink(victim, dir / name);
  CComPtr<IModelDoc2> doc = newDocument();
  EXPECT_EQ(saveAs(doc, widePath(file)), 0);
  win32::SetTemporaryNameSourceForTest({});
  EXPECT_EQ(readJson(file)["documentType"], "part");
  EXPECT_FALSE(fs::is_symlink(file));
  std::ifstream in(victim);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not yours");
  fs::remove_all(dir);
}

TEST_F(Saving, BareNameGoesToTheWorkingFolder) {
  CComPtr<IModelDoc2> doc = newDocument(swDefaultTemplateAssembly);
  ASSERT_TRUE(doc);
  EXPECT_EQ(saveAs(doc, L"齿轮无侧隙装配体.SLDASM"), 0);
  // The name was given without a folder, so the file is expected in the process's current folder.
  fs::path file = fs::current_path() / fs::path(std::string("齿轮无侧隙装配体.SLDASM"));
  ASSERT_TRUE(fs::exists(file));
  nlohmann::json j = readJson(file);
  EXPECT_EQ(j["documentType"], "assembly");
  EXPECT_TRUE(j["components"].empty());
  fs::remove(file);
}
}  // namespace
