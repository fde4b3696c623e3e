/*
 * Checks how swCOMFun0 finds, holds and lets go of a running CAD application, mostly by counting
 * references on the COM object. GetswApp first needs the process name in the process list, then
 * tries the versions from the lowest up, and leaves two references behind: swApp and the raw
 * swAppUnknown. Whoever drops the object must release the raw one explicitly, which shapes both
 * the teardown and the copy test.
 */
#include "cad_build_session.h"
#include "win32/handleapi.h"
#include "win32/toolhelp.h"

namespace cadbuild_test {
namespace {

// Starts no application in SetUp, unlike CadBuildSession, so each test decides which versions run.
// TearDown gives up the references before it stops the applications and uninitializes COM.
class Connection : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override {
    detach(*object);
    object.reset();
    cad::StopAllApplications();
    CoUninitialize();
  }
  std::wstring attachedRevision() {
    CComBSTR revision;
    if (object->swApp) object->swApp->get_RevisionNumber(&revision);
    return revision.str();
  }
  std::unique_ptr<OVLib::swCOMFun0> object = std::make_unique<OVLib::swCOMFun0>();
};

DWORD processIdOf(const std::wstring& name) {
  HANDLE h = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  PROCESSENTRY32W e{};
  // Process32FirstW fails unless the structure's size is filled in first.
  e.dwSize = sizeof(e);
  DWORD id = 0;
  // Stops at the first exact, case-sensitive match; 0 means that no process has the name.
  for (BOOL ok = Process32FirstW(h, &e); ok && !id; ok = Process32NextW(h, &e))
    if (name == e.szExeFile) id = e.th32ProcessID;
  CloseHandle(h);
  return id;
}

TEST_F(Connection, NothingRunningAttachesNothing) {
  EXPECT_FALSE(object->GetswApp());
  EXPECT_FALSE(object->swApp);
  EXPECT_EQ(object->swAppUnknown, nullptr);
}

TEST_F(Connection, OnlyTheExactProcessNameCountsAsRunning) {
  // The application's class is registered and its object runs, but the
  // process list shows it under another case: no class is looked up.
  ASSERT_TRUE(cad::StartApplication(20));
  DWORD real = processIdOf(L"SLDWORKS.exe");
  ASSERT_NE(real, 0u);
  win32::UnregisterHostedProcess(real);
  DWORD lower = win32::RegisterHostedProcess(L"sldworks.exe");
  EXPECT_FALSE(object->GetswApp());
  EXPECT_EQ(object->swAppUnknown, nullptr);
  // The application is still alive, so only the process name can have caused the refusal.
  EXPECT_EQ(cad::LiveObjectCount(), 1);
  win32::UnregisterHostedProcess(lower);
}

TEST_F(Connection, TheLowestRunningVersionWins) {
  ASSERT_TRUE(cad::StartApplication(24));
  // Started after version 24, so winning here shows that the number decides and not the order of
  // starting.
  ASSERT_TRUE(cad::StartApplication(20));
  ASSERT_TRUE(object->GetswApp());
  EXPECT_EQ(attachedRevision(), L"20.0");
  CComPtr<ISldWorks> app = attach(20);
  VARIANT_BOOL visible = VARIANT_FALSE;
  app->get_Visible(&visible);
  EXPECT_EQ(visible, VARIANT_TRUE);
}

TEST_F(Connection, VersionsOutsideEighteenToTwentySixAreNotTried) {
  ASSERT_TRUE(cad::StartApplication(17));
  // 17 and 27 sit just outside the two ends of the range; 26, started next, shows that the upper
  // end itself is included.
  ASSERT_TRUE(cad::StartApplication(27));
  EXPECT_FALSE(object->GetswApp());
  ASSERT_TRUE(cad::StartApplication(26));
  ASSERT_TRUE(object->GetswApp());
  EXPECT_EQ(attachedRevision(), L"26.0");
}

TEST_F(Connection, AttachingAgainReleasesTheFirstReferences) {
  ASSERT_TRUE(cad::StartApplication(20));
  ASSERT_TRUE(object->GetswApp());
  // A plain pointer copy that adds no reference, so the counts below are not disturbed.
  IUnknown* running = object->swAppUnknown;
  ASSERT_NE(running, nullptr);
  // The running-object table's reference and the object's two.
  EXPECT_EQ(references(running), 3u);
  ASSERT_TRUE(object->GetswApp());
  EXPECT_EQ(object->swAppUnknown, running);
  // If the second call did not release the first pair, the count would rise from 3 to 5.
  EXPECT_EQ(references(running), 3u);
  EXPECT_EQ(cad::LiveObjectCount(), 1);
}

TEST_F(Connection, CloseEndsTheApplicationAndDropsBothReferences) {
  ASSERT_TRUE(cad::StartApplication(21));
  ASSERT_TRUE(object->GetswApp());
  EXPECT_TRUE(object->CloseswApp());
  EXPECT_FALSE(cad::IsApplicationRunning(21));
  EXPECT_FALSE(object->swApp);
  EXPECT_EQ(object->swAppUnknown, nullptr);
  EXPECT_EQ(cad::LiveObjectCount(), 0);
  EXPECT_TRUE(object->CloseswApp());  // nothing attached: still fine
}

TEST_F(Connection, ProcessLookupKeepsTheSnapshotOnlyForAMatch) {
  DWORD id = win32::RegisterHostedProcess(L"gearcad.exe");
  HANDLE kept = nullptr;
  // With true, a match hands the open snapshot to the caller, who must close it.
  EXPECT_EQ(object->GetProcessList(L"gearcad.exe", &kept, true), id);
  ASSERT_NE(kept, nullptr);
  EXPECT_NE(kept, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(CloseHandle(kept));
  HANDLE untouched = nullptr;
  // Wrong case or a missing last letter is no match, and the null handle shows that nothing was
  // written to it.
  EXPECT_EQ(object->GetProcessList(L"GearCad.exe", &untouched, true), 0u);
  EXPECT_EQ(untouched, nullptr);
  EXPECT_EQ(object->GetProcessList(L"gearcad.ex", &untouched, true), 0u);
  EXPECT_EQ(object->GetProcessList(L"gearcad.exe", &untouched, false), id);
  EXPECT_EQ(untouched, nullptr);
  win32::UnregisterHostedProcess(id);
}

TEST_F(Connection, ACopyHoldsReferencesOfItsOwn) {
  ASSERT_TRUE(cad::StartApplication(20));
  ASSERT_TRUE(object->GetswApp());
  IUnknown* running = object->swAppUnknown;
  object->featureList.LinksCreatAdd();
  object->curveList.LinksCreatAdd();
  // Points into this object's own list. A copy has different nodes, so its cursor must start as
  // null rather than point into the original's.
  object->selfCrossCursor = object->curveList.head;
  {
    OVLib::swCOMFun0 copy(*object);
    // The original's 3 plus the copy's own two.
    EXPECT_EQ(references(running), 5u);
    EXPECT_NE(copy.featureList.head, object->featureList.head);
    EXPECT_NE(copy.curveList.head, object->curveList.head);
    EXPECT_EQ(copy.selfCrossCursor, nullptr);
    // Assigning an unattached object lets go of both pointers.
    copy = OVLib::swCOMFun0();
    EXPECT_FALSE(copy.swApp);
    EXPECT_EQ(copy.swAppUnknown, nullptr);
    EXPECT_EQ(references(running), 3u);
    copy = *object;
    EXPECT_EQ(references(running), 5u);
    copy = *object;  // the same pointers again: nothing changes
    EXPECT_EQ(references(running), 5u);
    // The destructor does not release swAppUnknown, so without this assignment the count after the
    // block would be 4 instead of 3.
    copy = OVLib::swCOMFun0();
  }
  EXPECT_EQ(references(running), 3u);
}

}  // namespace
}  // namespace cadbuild_test
