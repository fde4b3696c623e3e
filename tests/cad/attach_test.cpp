/*
 * Checks how a client finds a running CAD application and what remains of it afterwards.
 * Applications are started by version number, reached through attach(), and observed from three
 * sides: the process list, the COM registrations and the count of live objects. The count ties the
 * tests together: the running application accounts for one, and everything a client obtained must
 * be gone again once its pointers are released.
 */
#include "cad_session.h"

#include <cstdio>

#include "win32/handleapi.h"
#include "win32/toolhelp.h"

namespace {
// Counts exact matches, upper and lower case being distinct.
int processesNamed(const std::wstring& name) {
  HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W e{};
  // Process32FirstW fails unless the size is set beforehand.
  e.dwSize = sizeof(e);
  int n = 0;
  for (BOOL ok = Process32FirstW(h, &e); ok; ok = Process32NextW(h, &e)) n += name == e.szExeFile;
  CloseHandle(h);
  return n;
}

class Attach : public ::testing::Test {
 protected:
  // S_FALSE would mean that COM was already initialised on this thread, for instance by an earlier
  // test without its matching CoUninitialize.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    cad::StopAllApplications();
    CoUninitialize();
  }
};

TEST_F(Attach, TwoVersionsRunSideBySideAndTheLowestIsFoundFirst) {
  ASSERT_TRUE(cad::StartApplication(24));
  ASSERT_TRUE(cad::StartApplication(20));
  EXPECT_FALSE(cad::StartApplication(20));
  EXPECT_EQ(processesNamed(L"SLDWORKS.exe"), 2);
  CComPtr<ISldWorks> first;
  // Version 24 was started first, so finding 20 shows that the number decides and not the starting
  // order.
  for (int n = 18; n <= 26 && !first; ++n) first = attach(n);
  ASSERT_TRUE(first);
  CComBSTR revision;
  first->get_RevisionNumber(&revision);
  EXPECT_EQ(revision.str(), L"20.0");
  CComPtr<ISldWorks> other = attach(24);
  ASSERT_TRUE(other);
  // Frees the first string before its address is handed out again.
  revision.Empty();
  other->get_RevisionNumber(&revision);
  EXPECT_EQ(revision.str(), L"24.0");
  EXPECT_FALSE(attach(22));
}

TEST_F(Attach, StoppingRemovesProgIdRunningObjectAndProcess) {
  ASSERT_TRUE(cad::StartApplication(21));
  CComPtr<ISldWorks> app = attach(21);
  ASSERT_TRUE(app);
  EXPECT_EQ(processesNamed(L"SLDWORKS.exe"), 1);
  EXPECT_EQ(processesNamed(L"sldworks.exe"), 0);
  EXPECT_EQ(app->put_Visible(VARIANT_TRUE), S_OK);
  ASSERT_TRUE(cad::StopApplication(21));
  EXPECT_FALSE(cad::StopApplication(21));
  EXPECT_EQ(processesNamed(L"SLDWORKS.exe"), 0);
  CLSID clsid{};
  EXPECT_EQ(CLSIDFromProgID(L"SldWorks.Application.21", &clsid), CO_E_CLASSSTRING);
  CComPtr<IUnknown> unknown;
  // The ProgID no longer resolves, so the class id is taken directly to look for the running
  // object.
  EXPECT_EQ(GetActiveObject(cad::ApplicationClassId(21), nullptr, &unknown), MK_E_UNAVAILABLE);
  // A pointer kept past the stop answers, and is released safely.
  EXPECT_EQ(app->put_Visible(VARIANT_TRUE), RPC_E_DISCONNECTED);
  // The kept pointer holds the last object alive, so it has to go before the count can reach zero.
  app.Release();
  EXPECT_EQ(cad::LiveObjectCount(), 0);
}

TEST_F(Attach, ExitAppStopsTheApplication) {
  ASSERT_TRUE(cad::StartApplication(25));
  CComPtr<ISldWorks> app = attach(25);
  ASSERT_TRUE(app);
  EXPECT_EQ(app->ExitApp(), S_OK);
  EXPECT_FALSE(cad::IsApplicationRunning(25));
  EXPECT_FALSE(attach(25));
}

// A worker attaches in its own apartment, builds and saves a part, releases
// everything and ends; afterwards only the running object is left.
DWORD buildOnWorker(LPVOID result) {
  CoInitialize(nullptr);
  {
    // The inner block ends before CoUninitialize, so the smart pointers release their interfaces
    // while COM is still up on this thread.
    CComPtr<ISldWorks> app = attach(20);
    CComBSTR path;
    app->GetUserPreferenceStringValue(swDefaultTemplatePart, &path);
    CComPtr<IModelDoc2> doc;
    app->NewDocument(path, 0, 0, 0, &doc);
    CComPtr<IModelDocExtension> ext;
    doc->get_Extension(&ext);
    LONG errors = -1, warnings = -1;
    ext->SaveAs(CComBSTR(L"worker_part.SLDPRT"), 0, 1, nullptr, &errors, &warnings, nullptr);
    *static_cast<LONG*>(result) = errors;
  }
  CoUninitialize();
  return 0;
}

TEST_F(Attach, AWorkerReleasesEveryInterfaceBeforeItEnds) {
  ASSERT_TRUE(cad::StartApplication(20));
  // Starts at -1 so that a worker that never stored its result is not taken for a success. The
  // worker writes into this local, so the test must wait for it before returning.
  LONG errors = -1;
  HANDLE h = CreateThread(nullptr, 0, buildOnWorker, &errors, 0, nullptr);
  ASSERT_NE(h, nullptr);
  // Closing the handle does not stop the thread; the wait below covers its end.
  CloseHandle(h);
  ASSERT_TRUE(win32::WaitForRunningThreads(INFINITE));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  CComPtr<ISldWorks> app = attach(20);
  CComPtr<IModelDoc2> saved;
  app->GetOpenDocumentByName(CComBSTR(L"worker_part"), &saved);
  EXPECT_TRUE(saved);  // still open for a later stage
  std::remove("worker_part.SLDPRT");
}

TEST_F(Attach, EveryInterfaceIsCountedUntilReleased) {
  ASSERT_TRUE(cad::StartApplication(20));
  EXPECT_EQ(cad::LiveObjectCount(), 1);  // the running object itself
  {
    CComPtr<ISldWorks> app = attach(20);
    CComBSTR path;
    app->GetUserPreferenceStringValue(swDefaultTemplatePart, &path);
    CComPtr<IModelDoc2> doc;
    app->NewDocument(path, 0, 0, 0, &doc);
    ASSERT_TRUE(doc);
    CComPtr<IFeature> f;
    doc->FirstFeature(&f);
    CComPtr<IPartDoc> part;
    ASSERT_EQ(doc.QueryInterface(&part), S_OK);
    CComPtr<IAssemblyDoc> assembly;
    EXPECT_EQ(doc.QueryInterface(&assembly), E_NOINTERFACE);
    EXPECT_EQ(cad::LiveObjectCount("ModelDoc"), 1);
    EXPECT_EQ(cad::LiveObjectCount("Feature"), 1);
    // The application, the document and the feature. Objects are counted, not pointers: part is a
    // second interface of the same document and adds nothing, nor does the refused assembly query.
    EXPECT_EQ(cad::LiveObjectCount(), 3);
  }
  EXPECT_EQ(cad::LiveObjectCount(), 1);
}
}  // namespace
