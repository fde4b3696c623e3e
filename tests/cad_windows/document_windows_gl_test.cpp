// The CAD application's document windows on a real (virtual) X server:
// one window per open document while the application is visible, titled
// with the document's title, drawing the model through the document's
// camera, moved by the mouse; closing one closes only the window; the
// windows of an application the user controls keep the GUI running.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMouseEvent>
#include <QOpenGLWidget>
#include <QTimer>
#include <QWindow>
#include <QWheelEvent>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <thread>

#include "cad_session.h"
#include "duilib/UIManager.h"
#include "temp_folder.h"
#include "win32/process_gui.h"

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr double kFitMargin = 0.05;  // the share of the window left free on each side of a fitted model

bool glRequired() {
  const char* v = std::getenv("ORVASK_REQUIRE_GL");
  return v && *v;
}

// The shaded or drawn part of an image: whatever differs from the
// background (the colour of its corner).
struct Silhouette {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
  long pixels = 0;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
  double centreX() const { return (left + right) / 2.0; }
  double centreY() const { return (top + bottom) / 2.0; }
  double fill() const { return double(pixels) / (double(width()) * height()); }
};

Silhouette silhouetteOf(const QImage& image) {
  Silhouette s;
  const QRgb background = image.pixel(0, 0);
  auto differs = [&](QRgb p) {
    return std::abs(qRed(p) - qRed(background)) + std::abs(qGreen(p) - qGreen(background)) +
               std::abs(qBlue(p) - qBlue(background)) > 24;
  };
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (differs(image.pixel(x, y))) {
        ++s.pixels;
        s.left = std::min(s.left, x);
        s.right = std::max(s.right, x);
        s.top = std::min(s.top, y);
        s.bottom = std::max(s.bottom, y);
      }
  return s;
}

class WindowsOnScreen : public CadSession {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      if (glRequired()) FAIL() << "no X server (DISPLAY)";
      GTEST_SKIP() << "no X server (DISPLAY)";
    }
    DuiLib::CPaintManagerUI::SetInstance(nullptr);
    toolkit = true;
    if (win32::OnScreenGuiSession() == 0) {
      if (glRequired()) FAIL() << "the GUI is not on a screen";
      GTEST_SKIP() << "the GUI is not on a screen";
    }
    CadSession::SetUp();
    session = true;
    app->put_Visible(VARIANT_TRUE);
  }
  void TearDown() override {
    if (session) CadSession::TearDown();  // the application stops: its windows close
    if (toolkit && !ended) DuiLib::CPaintManagerUI::Term();
  }

  // Lets the GUI run until done() holds; the deadline only keeps a broken
  // test from hanging.
  static bool serveUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (clock.elapsed() > 30000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
  }
  // Lets every update waiting now and the calls made so far reach the windows:
  // a document opened last gets its window after the others are up to date.
  void settle() {
    CComPtr<IModelDoc2> marker = newDocument();
    CComBSTR title;
    marker->GetTitle(&title);
    ASSERT_TRUE(serveUntil([&] { return window(title.m_str) != nullptr; }));
    ASSERT_TRUE(serveUntil([&] { return window(title.m_str)->isVisible(); }));
    CComBSTR name(title);
    app->CloseDoc(name);
    ASSERT_TRUE(serveUntil([&] { return window(title.m_str) == nullptr; }));
    ASSERT_TRUE(serveUntil([] { return !cad::DocumentWindowScenesBuildingForTest(); }));
  }

  static QOpenGLWidget* window(const std::wstring& title) {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w->windowTitle().toStdWString() == title) return qobject_cast<QOpenGLWidget*>(w);
    return nullptr;
  }
  static std::wstring titleOf(IModelDoc2* doc) {
    CComBSTR title;
    doc->GetTitle(&title);
    return std::wstring(title.m_str, title.Length());
  }
  static std::vector<std::wstring> sorted(std::vector<std::wstring> v) {
    std::sort(v.begin(), v.end());
    return v;
  }

  // A disc on the front plane: radius r, face width b about the plane.
  static void disc(IModelDoc2* doc, double r, double b) {
    CComPtr<ISketchManager> sm = openSketch(doc);
    CComPtr<ISketchSegment> circle;
    sm->CreateCircleByRadius(0, 0, 0, r, &circle);
    closeAndName(doc, sm, L"Disc");
    ASSERT_TRUE(extrudeMid(doc, L"Disc", b));
  }
  static void showFitted(IModelDoc2* doc, LONG viewId) {
    doc->ShowNamedView2(CComBSTR(L""), viewId);
    doc->ViewZoomToFit();
  }
  Silhouette shown(const std::wstring& title) {
    settle();
    QOpenGLWidget* w = window(title);
    if (!w) return {};
    return silhouetteOf(w->grabFramebuffer());
  }

  bool toolkit = false, session = false, ended = false;
};

void sendMouse(QWidget* w, QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers mods = Qt::NoModifier) {
  QMouseEvent e(type, at, w->mapToGlobal(at), button, buttons, mods);
  QCoreApplication::sendEvent(w, &e);
}

// A drag in steps, as the pointer moves.
void drag(QWidget* w, QPointF from, QPointF to, Qt::MouseButton button, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  sendMouse(w, QEvent::MouseButtonPress, from, button, button, mods);
  for (int i = 1; i <= 10; ++i)
    sendMouse(w, QEvent::MouseMove, from + (to - from) * (i / 10.0), Qt::NoButton, button, mods);
  sendMouse(w, QEvent::MouseButtonRelease, to, button, Qt::NoButton, mods);
}
}  // namespace

TEST_F(WindowsOnScreen, EachOpenDocumentHasAWindowTitledWithItsTitle) {
  CComPtr<IModelDoc2> part = newDocument();
  CComPtr<IModelDoc2> assembly = newDocument(swDefaultTemplateAssembly);
  const std::vector<std::wstring> titles = sorted({titleOf(part), titleOf(assembly)});
  ASSERT_TRUE(serveUntil([&] { return sorted(cad::DocumentWindowTitlesForTest()) == titles; }));
  EXPECT_TRUE(window(titles[0]) && window(titles[1]));

  // Saving names the document after its file, and its window with it.
  TempFolder folder;
  CComPtr<IModelDocExtension> ext;
  part->get_Extension(&ext);
  LONG errors = 0, warnings = 0;
  VARIANT_BOOL ok = VARIANT_FALSE;
  ext->SaveAs(CComBSTR(folder.wide("齿轮A.SLDPRT").c_str()), 0, 1, nullptr, &errors, &warnings, &ok);
  ASSERT_EQ(ok, VARIANT_TRUE);
  EXPECT_TRUE(serveUntil([&] { return window(L"齿轮A") != nullptr; }));
}

TEST_F(WindowsOnScreen, ClosingAWindowClosesOnlyTheWindow) {
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  ASSERT_TRUE(serveUntil([&] { return window(title) != nullptr; }));
  window(title)->close();
  disc(part, 0.02, 0.01);  // the document goes on changing
  settle();
  EXPECT_EQ(window(title), nullptr) << "closed by the user, it stays closed";
  LONG count = 0;
  app->GetDocumentCount(&count);
  EXPECT_EQ(count, 1);
  CComPtr<IModelDoc2> found;
  app->GetOpenDocumentByName(CComBSTR(title.c_str()), &found);
  EXPECT_TRUE(found) << "the document stays open";
}

TEST_F(WindowsOnScreen, AnInvisibleApplicationShowsNoWindow) {
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  ASSERT_TRUE(serveUntil([&] { return window(title) != nullptr; }));
  app->put_Visible(VARIANT_FALSE);
  EXPECT_TRUE(serveUntil([&] { return cad::DocumentWindowTitlesForTest().empty(); }));
  app->put_Visible(VARIANT_TRUE);
  EXPECT_TRUE(serveUntil([&] { return window(title) != nullptr; }));
}

TEST_F(WindowsOnScreen, FrameStateMaximisesAndRestoresTheWindow) {
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  CComPtr<IModelView> view;
  part->get_ActiveView(&view);
  view->put_FrameState(swWindowMaximized);
  ASSERT_TRUE(serveUntil([&] {
    return window(title) && window(title)->isMaximized() && window(title)->windowHandle()->isExposed();
  }));
  settle();  // the window system has told the window its state
  view->put_FrameState(swWindowNormal);
  ASSERT_TRUE(serveUntil([&] { return window(title) && !window(title)->isMaximized(); }));

  // The window system's maximise is the document's frame state too.
  window(title)->showMaximized();
  ASSERT_TRUE(serveUntil([&] {
    LONG state = -1;
    view->get_FrameState(&state);
    return state == swWindowMaximized;
  }));
}

TEST_F(WindowsOnScreen, TheWindowShowsTheStandardViewFittedWithItsMargin) {
  constexpr double r = 0.02, b = 0.01;
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  disc(part, r, b);

  // Front: a circle, as high as the window less its margins.
  showFitted(part, swFrontView);
  Silhouette front = shown(title);
  ASSERT_GT(front.pixels, 0);
  const int h = window(title)->grabFramebuffer().height();
  EXPECT_NEAR(front.height(), h * (1 - 2 * kFitMargin), 3);
  EXPECT_NEAR(front.width(), front.height(), 2);
  EXPECT_NEAR(front.fill(), kPi / 4, 0.02);

  // Top: the disc's edge, a rectangle b high and 2r wide, as wide as the
  // window less its margins (the wider side limits).
  showFitted(part, swTopView);
  Silhouette top = shown(title);
  const int w = window(title)->grabFramebuffer().width();
  EXPECT_NEAR(top.width(), w * (1 - 2 * kFitMargin), 3);
  EXPECT_NEAR(double(top.height()) / top.width(), b / (2 * r), 0.01);
  EXPECT_GT(top.fill(), 0.97);
}

TEST_F(WindowsOnScreen, TheMouseTurnsPansAndZoomsTheDocumentsView) {
  constexpr double r = 0.02, b = 0.01;
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  disc(part, r, b);
  showFitted(part, swFrontView);
  const Silhouette start = shown(title);
  QOpenGLWidget* w = window(title);
  ASSERT_TRUE(w);
  const QPointF centre(w->width() / 2.0, w->height() / 2.0);
  auto now = [&] { return silhouetteOf(w->grabFramebuffer()); };

  // One notch of the wheel towards the user about the model's centre makes
  // it 1.2 times smaller, the point under the pointer staying.
  QWheelEvent wheel(centre, w->mapToGlobal(centre), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(w, &wheel);
  Silhouette zoomed = now();
  EXPECT_NEAR(zoomed.height(), start.height() / 1.2, 3);
  EXPECT_NEAR(zoomed.centreX(), start.centreX(), 1.5);
  EXPECT_NEAR(zoomed.centreY(), start.centreY(), 1.5);

  // A middle drag moves the model with the pointer; shift with the left
  // button does the same.
  drag(w, centre, centre + QPointF(40, 30), Qt::MiddleButton);
  Silhouette panned = now();
  EXPECT_NEAR(panned.centreX() - zoomed.centreX(), 40, 1.5);
  EXPECT_NEAR(panned.centreY() - zoomed.centreY(), 30, 1.5);
  drag(w, centre, centre - QPointF(40, 30), Qt::LeftButton, Qt::ShiftModifier);
  Silhouette back = now();
  EXPECT_NEAR(back.centreX(), zoomed.centreX(), 1.5);
  EXPECT_NEAR(back.centreY(), zoomed.centreY(), 1.5);

  // A left drag across a quarter of the window's height turns the model a
  // quarter of half a turn about the screen's vertical: the disc is then
  // seen at 45 degrees, 2r cos 45 + b sin 45 wide and still 2r high.
  const double quarter = std::min(w->width(), w->height()) / 4.0;
  drag(w, centre - QPointF(quarter / 2, 0), centre + QPointF(quarter / 2, 0), Qt::LeftButton);
  Silhouette turned = now();
  const double expected = (2 * r * std::cos(kPi / 4) + b * std::sin(kPi / 4)) / (2 * r);
  EXPECT_NEAR(double(turned.width()) / turned.height(), expected, 0.02);

  // What the window shows is the document's view: its image matches.
  TempFolder folder;
  const std::wstring png = folder.wide("view.png");
  const QImage grabbed = w->grabFramebuffer();
  VARIANT_BOOL ok = VARIANT_FALSE;
  part->SaveBMP(CComBSTR(png.c_str()), grabbed.width(), grabbed.height(), &ok);
  ASSERT_EQ(ok, VARIANT_TRUE);
  Silhouette saved = silhouetteOf(QImage(QString::fromStdWString(png)));
  EXPECT_NEAR(saved.left, turned.left, 2);
  EXPECT_NEAR(saved.right, turned.right, 2);
  EXPECT_NEAR(saved.top, turned.top, 2);
  EXPECT_NEAR(saved.bottom, turned.bottom, 2);
}

TEST_F(WindowsOnScreen, TheWindowFollowsABuildOnAWorkerThread) {
  std::wstring title;
  std::atomic<bool> done{false};
  std::thread worker([&] {
    CoInitialize(nullptr);
    {
      CComPtr<IModelDoc2> part = newDocument();
      title = titleOf(part);
      disc(part, 0.02, 0.01);
      showFitted(part, swFrontView);
    }
    CoUninitialize();
    done = true;
  });
  // The GUI thread serves the windows while the worker builds.
  const bool finished = serveUntil([&] { return done.load(); });
  worker.join();
  ASSERT_TRUE(finished);
  const Silhouette built = shown(title);
  EXPECT_NEAR(built.fill(), kPi / 4, 0.02) << "the finished disc, face on";
}

TEST_F(WindowsOnScreen, WindowsTheUserControlsKeepTheGuiUntilTheUserClosesThem) {
  app->put_UserControl(VARIANT_TRUE);
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  ASSERT_TRUE(serveUntil([&] { return window(title) != nullptr; }));
  bool closedWhileEnding = false;
  // The user, while the program's own windows are gone and the toolkit ends.
  QTimer::singleShot(0, [&] {
    closedWhileEnding = true;
    window(title)->close();
  });
  DuiLib::CPaintManagerUI::Term();
  ended = true;
  EXPECT_TRUE(closedWhileEnding) << "the toolkit ended only after the window was closed";
  LONG count = 0;
  app->GetDocumentCount(&count);
  EXPECT_EQ(count, 1) << "the document stays open until the application stops";
}

TEST_F(WindowsOnScreen, AStoppedApplicationsWindowsClose) {
  app->put_UserControl(VARIANT_TRUE);
  {
    CComPtr<IModelDoc2> part = newDocument();
    const std::wstring title = titleOf(part);
    ASSERT_TRUE(serveUntil([&] { return window(title) != nullptr; }));
  }
  app.Release();  // nothing holds the application after it stops
  cad::StopAllApplications();
  EXPECT_TRUE(serveUntil([&] { return cad::DocumentWindowTitlesForTest().empty(); }));
  EXPECT_FALSE(win32::ProcessGuiKept()) << "the toolkit's end is not held up by windows that are gone";
}

TEST_F(WindowsOnScreen, WithoutUserControlTheWindowsCloseWithTheGui) {
  CComPtr<IModelDoc2> part = newDocument();
  const std::wstring title = titleOf(part);
  ASSERT_TRUE(serveUntil([&] { return window(title) != nullptr; }));
  bool ranWhileEnding = false;
  QTimer::singleShot(0, [&] { ranWhileEnding = true; });
  DuiLib::CPaintManagerUI::Term();
  ended = true;
  EXPECT_FALSE(ranWhileEnding) << "nothing held the toolkit's end up";
  EXPECT_TRUE(cad::DocumentWindowTitlesForTest().empty());
}
