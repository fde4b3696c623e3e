// The test suite's own platform (Qt's offscreen one) has no screen: a
// visible CAD application there makes no window, and the toolkit's end is
// not held up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>

#include "cad_session.h"
#include "duilib/UIManager.h"
#include "win32/process_gui.h"

namespace {
class OffscreenWindows : public CadSession {
 protected:
  void SetUp() override {
    DuiLib::CPaintManagerUI::SetInstance(nullptr);
    CadSession::SetUp();
  }
  void TearDown() override {
    CadSession::TearDown();
    DuiLib::CPaintManagerUI::Term();
  }
};
}  // namespace

TEST_F(OffscreenWindows, AVisibleApplicationMakesNoWindowAndKeepsNothingRunning) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
  EXPECT_EQ(win32::OnScreenGuiSession(), 0u);
  app->put_Visible(VARIANT_TRUE);
  app->put_UserControl(VARIANT_TRUE);
  CComPtr<IModelDoc2> part = newDocument();
  CComPtr<IModelDoc2> assembly = newDocument(swDefaultTemplateAssembly);
  for (int i = 0; i < 20; ++i) QCoreApplication::processEvents();
  EXPECT_TRUE(cad::DocumentWindowTitlesForTest().empty());
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  EXPECT_FALSE(win32::ProcessGuiKept());
}
