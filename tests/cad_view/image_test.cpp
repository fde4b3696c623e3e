// SaveBMP's images of built gears against the test's own projection of
// their sections: the front view's silhouette (area, teeth, fit) and the
// dimetric view's extent. They need OpenGL: without a context they skip,
// unless ORVASK_REQUIRE_GL is set (the CI stage on a virtual X server).
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <atomic>
#include <cstdlib>
#include <thread>
#include <fstream>
#include <sstream>

#include "built_part.h"

using namespace cad_view_test;

namespace {
// The margin left on each side of a fitted model, as the format notes give it.
constexpr double kMargin = 0.05;

bool openGlAvailable() {
  static int argc = 1;
  static char name[] = "cad_view_image_tests";
  static char* argv[] = {name, nullptr};
  if (!QCoreApplication::instance()) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    new QGuiApplication(argc, argv);
  }
  QOffscreenSurface surface;
  surface.create();
  QOpenGLContext context;
  return surface.isValid() && context.create() && context.makeCurrent(&surface);
}

#define REQUIRE_GL()                                                              \
  if (!openGlAvailable()) {                                                       \
    if (std::getenv("ORVASK_REQUIRE_GL")) FAIL() << "no OpenGL context";         \
    GTEST_SKIP() << "no OpenGL context here";                                     \
  }

// Pixels (row-major) that differ from the corner's colour, the background.
std::vector<bool> silhouette(const QImage& image) {
  const QRgb background = image.pixel(0, 0);
  std::vector<bool> mask(size_t(image.width()) * image.height());
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) mask[size_t(y) * image.width() + x] = image.pixel(x, y) != background;
  return mask;
}

// How the test maps model points to pixels: a screen basis and a scale
// fitted to the projected box with the margin, centred.
struct Projection {
  std::array<double, 3> right, up;
  double scale = 0, cx = 0, cy = 0;
  int width = 0, height = 0;
  std::array<double, 2> pixel(std::array<double, 3> p) const {
    const double u = right[0] * p[0] + right[1] * p[1] + right[2] * p[2];
    const double v = up[0] * p[0] + up[1] * p[1] + up[2] * p[2];
    return {width / 2.0 + (u - cx) * scale, height / 2.0 - (v - cy) * scale};
  }
};
Projection fitted(std::array<double, 3> right, std::array<double, 3> up, const std::array<double, 3>& lo,
                  const std::array<double, 3>& hi, int width, int height) {
  Projection p{right, up, 1, 0, 0, width, height};
  double u0 = 1e300, u1 = -1e300, v0 = 1e300, v1 = -1e300;
  for (int i = 0; i < 8; ++i) {
    std::array<double, 3> c{i & 1 ? hi[0] : lo[0], i & 2 ? hi[1] : lo[1], i & 4 ? hi[2] : lo[2]};
    double u = right[0] * c[0] + right[1] * c[1] + right[2] * c[2], v = up[0] * c[0] + up[1] * c[1] + up[2] * c[2];
    u0 = std::min(u0, u), u1 = std::max(u1, u), v0 = std::min(v0, v), v1 = std::max(v1, v);
  }
  p.cx = (u0 + u1) / 2;
  p.cy = (v0 + v1) / 2;
  p.scale = (1 - 2 * kMargin) * std::min(width / (u1 - u0), height / (v1 - v0));
  return p;
}

// Fills outlines given in pixels into the mask by scanlines through pixel
// centres (even-odd within each outline, union across outlines).
void fill(std::vector<bool>& mask, int width, int height, const std::vector<std::array<double, 2>>& outline) {
  double y0 = 1e300, y1 = -1e300;
  for (const auto& p : outline) y0 = std::min(y0, p[1]), y1 = std::max(y1, p[1]);
  std::vector<double> xs;
  for (int row = std::max(0, int(std::floor(y0))); row <= std::min(height - 1, int(std::ceil(y1))); ++row) {
    const double y = row + 0.5;
    xs.clear();
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
      const auto& a = outline[i];
      const auto& b = outline[j];
      if ((a[1] > y) != (b[1] > y)) xs.push_back(a[0] + (y - a[1]) * (b[0] - a[0]) / (b[1] - a[1]));
    }
    std::sort(xs.begin(), xs.end());
    for (size_t k = 0; k + 1 < xs.size(); k += 2)
      for (int x = std::max(0, int(std::ceil(xs[k] - 0.5))); x <= std::min(width - 1, int(std::floor(xs[k + 1] - 0.5)));
           ++x)
        mask[size_t(row) * width + x] = true;
  }
}

struct Extent {
  double x0 = 1e300, x1 = -1e300, y0 = 1e300, y1 = -1e300;
};
Extent extentOf(const std::vector<bool>& mask, int width) {
  Extent e;
  for (size_t i = 0; i < mask.size(); ++i)
    if (mask[i]) {
      const double x = double(i % width), y = double(i / width);
      e.x0 = std::min(e.x0, x), e.x1 = std::max(e.x1, x + 1), e.y0 = std::min(e.y0, y), e.y1 = std::max(e.y1, y + 1);
    }
  return e;
}

struct ImageCase {
  GearCase gear;
  int width, height;
};

class GearImage : public BuiltPart, public ::testing::WithParamInterface<ImageCase> {
 protected:
  QImage save(IModelDoc2* doc, const wchar_t* view, LONG id, int width, int height) {
    EXPECT_EQ(doc->ShowNamedView2(CComBSTR(view), id), S_OK);
    EXPECT_EQ(doc->ViewZoomToFit(), S_OK);
    const std::string path = folder.narrow("view.png");
    VARIANT_BOOL ok = VARIANT_FALSE;
    EXPECT_EQ(doc->SaveBMP(CComBSTR(win32::WideFromUtf8(path).c_str()), width, height, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_TRUE);
    QImage image(QString::fromStdString(path));
    EXPECT_EQ(image.width(), width);
    EXPECT_EQ(image.height(), height);
    return image;
  }
  // The outlines at evenly spaced heights over the width (one for a spur gear).
  std::vector<std::pair<double, std::vector<Outline>>> slices(IModelDoc2* doc, bool helical) {
    const auto [z0, z1] = heights(doc);
    std::vector<std::pair<double, std::vector<Outline>>> out;
    const int n = helical ? 90 : 1;
    for (int k = 0; k <= n; ++k) {
      const double z = n ? z0 + (z1 - z0) * k / n : z0;
      out.push_back({z, sections(doc, z)});
    }
    return out;
  }
  // The box around the cut's outlines across, and the part's heights along z.
  std::pair<std::array<double, 3>, std::array<double, 3>> box(
      IModelDoc2* doc, const std::vector<std::pair<double, std::vector<Outline>>>& cut) {
    std::array<double, 3> lo{1e300, 1e300, heights(doc).first}, hi{-1e300, -1e300, heights(doc).second};
    for (const auto& [z, outlines] : cut)
      for (const Outline& o : outlines)
        for (const auto& p : o)
          for (int i = 0; i < 2; ++i) lo[i] = std::min(lo[i], p[i]), hi[i] = std::max(hi[i], p[i]);
    return {lo, hi};
  }
};

TEST_P(GearImage, FrontViewShowsTheSectionFitted) {
  REQUIRE_GL();
  const ImageCase& c = GetParam();
  const GearCase& g = c.gear;
  CComPtr<IModelDoc2> doc = build(g);
  ASSERT_TRUE(doc);
  const auto cut = slices(doc, g.betaDeg != 0);
  const auto [lo, hi] = box(doc, cut);

  const QImage image = save(doc, L"*前视", swFrontView, c.width, c.height);
  ASSERT_FALSE(image.isNull());
  const std::vector<bool> drawn = silhouette(image);

  // The test's own picture: every outline at every height, projected.
  const Projection front = fitted({1, 0, 0}, {0, 1, 0}, lo, hi, c.width, c.height);
  std::vector<bool> expected(drawn.size());
  for (const auto& [z, outlines] : cut)
    for (const Outline& o : outlines) {
      std::vector<std::array<double, 2>> px;
      px.reserve(o.size());
      for (const auto& p : o) px.push_back(front.pixel({p[0], p[1], z}));
      fill(expected, c.width, c.height, px);
    }
  const double drawnArea = double(std::count(drawn.begin(), drawn.end(), true));
  const double expectedArea = double(std::count(expected.begin(), expected.end(), true));
  EXPECT_NEAR(drawnArea, expectedArea, 0.01 * expectedArea);
  size_t differ = 0;
  for (size_t i = 0; i < drawn.size(); ++i) differ += drawn[i] != expected[i];
  EXPECT_LT(double(differ), 0.02 * expectedArea);

  // Against the section's own area for a spur gear: the disc's polygon and
  // the teeth outside it. (Each tooth's outline reaches into the disc; its
  // part outside is the tooth area less the overlap, which the picture
  // gives for the teeth alone as the drawn area less the disc.)
  if (g.betaDeg == 0) {
    double disc = 0;
    for (const Outline& o : cut.front().second) disc = std::max(disc, std::abs(shoelace(o)));
    const double pixelArea = 1 / (front.scale * front.scale);
    EXPECT_GT(drawnArea * pixelArea, disc);
  }

  // Teeth: runs of drawn pixels round the circle halfway up the teeth, as
  // many as in the test's own picture, and for a spur gear one per tooth
  // (a helical gear's teeth may cover the spaces between them when seen
  // along the axis).
  const double beta = g.betaDeg * kPi / 180;
  const double ra = g.m * (g.z / std::cos(beta) / 2 + 1) / 1000, rf = g.m * (g.z / std::cos(beta) / 2 - 1.25) / 1000;
  const auto centre = front.pixel({0, 0, 0});
  const double r = (ra + rf) / 2 * front.scale;
  auto runsOf = [&](const std::vector<bool>& mask) {
    const int samples = int(g.z) * 40;
    int runs = 0;
    bool first = false, last = false;
    for (int k = 0; k < samples; ++k) {
      const double a = 2 * kPi * (k + 0.5) / samples;
      const int x = int(std::floor(centre[0] + r * std::cos(a))), y = int(std::floor(centre[1] - r * std::sin(a)));
      const bool on = mask[size_t(y) * c.width + x];
      if (k == 0) first = on;
      else if (on && !last) ++runs;
      last = on;
    }
    if (first && !last) ++runs;
    return runs;
  };
  EXPECT_EQ(runsOf(drawn), runsOf(expected));
  if (g.betaDeg == 0) {
    EXPECT_EQ(runsOf(drawn), int(g.z));
  }

  // The fit: the box's projection fills the limiting direction less the
  // margin, centred, and the drawing stays inside it.
  const Extent e = extentOf(drawn, c.width);
  const auto a = front.pixel({lo[0], hi[1], 0}), b = front.pixel({hi[0], lo[1], 0});
  EXPECT_NEAR(e.x0, a[0], 1.5);
  EXPECT_NEAR(e.x1, b[0], 1.5);
  EXPECT_NEAR(e.y0, a[1], 1.5);
  EXPECT_NEAR(e.y1, b[1], 1.5);
  EXPECT_GE(e.x0, kMargin * c.width - 1.5);
  EXPECT_GE(e.y0, kMargin * c.height - 1.5);
}

TEST_P(GearImage, DimetricViewMatchesTheProjectedBox) {
  REQUIRE_GL();
  const ImageCase& c = GetParam();
  const GearCase& g = c.gear;
  CComPtr<IModelDoc2> doc = build(g);
  ASSERT_TRUE(doc);
  const auto cut = slices(doc, g.betaDeg != 0);
  const auto [lo, hi] = box(doc, cut);

  // Seen from azimuth 45 degrees and elevation asin(1/3): towards the eye
  // (2, 1, 2) / 3; right is up x that, normalised; up is back x right.
  const std::array<double, 3> back{2.0 / 3, 1.0 / 3, 2.0 / 3};
  const double n = std::hypot(back[2], back[0]);
  const std::array<double, 3> right{back[2] / n, 0, -back[0] / n};
  const std::array<double, 3> up{back[1] * right[2] - back[2] * right[1], back[2] * right[0] - back[0] * right[2],
                                 back[0] * right[1] - back[1] * right[0]};
  const Projection dimetric = fitted(right, up, lo, hi, c.width, c.height);

  const QImage image = save(doc, L"*左右二等角轴测", swDimetricView, c.width, c.height);
  ASSERT_FALSE(image.isNull());
  const Extent e = extentOf(silhouette(image), c.width);
  // The outline points at every height, projected: their extent is the
  // drawing's.
  Extent want;
  for (const auto& [z, outlines] : cut)
    for (const Outline& o : outlines)
      for (const auto& p : o) {
        const auto q = dimetric.pixel({p[0], p[1], z});
        want.x0 = std::min(want.x0, q[0]), want.x1 = std::max(want.x1, q[0]);
        want.y0 = std::min(want.y0, q[1]), want.y1 = std::max(want.y1, q[1]);
      }
  EXPECT_NEAR(e.x0, want.x0, 2);
  EXPECT_NEAR(e.x1, want.x1, 2);
  EXPECT_NEAR(e.y0, want.y0, 2);
  EXPECT_NEAR(e.y1, want.y1, 2);
  // Inside the box's projection, which fills one direction less the margin.
  EXPECT_GE(e.x0, dimetric.width * kMargin - 1.5);
  EXPECT_LE(e.x1, dimetric.width * (1 - kMargin) + 1.5);
  EXPECT_GE(e.y0, dimetric.height * kMargin - 1.5);
  EXPECT_LE(e.y1, dimetric.height * (1 - kMargin) + 1.5);
}

INSTANTIATE_TEST_SUITE_P(Gears, GearImage,
                         ::testing::Values(ImageCase{{0.5, 6, 0, 4}, 640, 480}, ImageCase{{2, 20, 15, 20}, 800, 600},
                                           ImageCase{{5, 41, 20, 60}, 900, 900},
                                           ImageCase{{50, 300, 0, 1000}, 2000, 2000}),
                         [](const auto& info) { return caseName(info.param.gear); });

class ImageFile : public BuiltPart {};

TEST_F(ImageFile, DrawingChangesNeitherTheModelNorTheSavedFile) {
  REQUIRE_GL();
  CComPtr<IModelDoc2> doc = build({2, 20, 0, 20});
  ASSERT_TRUE(doc);
  auto bytes = [](const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  };
  CComBSTR saved;
  doc->GetPathName(&saved);
  const std::string file = win32::Utf8FromWide(std::wstring(saved, SysStringLen(saved)));
  const std::string before = bytes(file), model = cad::DocumentJson(doc);
  ASSERT_FALSE(before.empty());
  VARIANT_BOOL ok = VARIANT_FALSE;
  doc->SaveBMP(CComBSTR(win32::WideFromUtf8(folder.narrow("a.png")).c_str()), 300, 200, &ok);
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(cad::DocumentJson(doc), model);
  EXPECT_EQ(bytes(file), before);
}

// A call from a worker thread is drawn on the GUI thread, which goes on
// handling its events meanwhile.
TEST_F(ImageFile, ACallFromAWorkerIsDrawnOnTheGuiThread) {
  REQUIRE_GL();
  CComPtr<IModelDoc2> doc = build({2, 20, 0, 20});
  ASSERT_TRUE(doc);
  const std::string path = folder.narrow("worker.png");
  std::atomic<bool> done{false};
  VARIANT_BOOL ok = VARIANT_FALSE;
  std::thread worker([&] {
    doc->SaveBMP(CComBSTR(win32::WideFromUtf8(path).c_str()), 320, 240, &ok);
    done = true;
  });
  while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  worker.join();
  EXPECT_EQ(ok, VARIANT_TRUE);
  EXPECT_EQ(QImage(QString::fromStdString(path)).size(), QSize(320, 240));
}

TEST_F(ImageFile, BadSizesAndPathsAreRefused) {
  REQUIRE_GL();
  CComPtr<IModelDoc2> doc = build({2, 20, 0, 20});
  ASSERT_TRUE(doc);
  const std::wstring good = win32::WideFromUtf8(folder.narrow("b.png"));
  const std::wstring missingFolder = win32::WideFromUtf8(folder.narrow("no/such/folder/b.png"));
  struct Bad {
    std::wstring path;
    LONG width, height;
  };
  for (const Bad& b : {Bad{good, 0, 100}, Bad{good, 100, -1}, Bad{good, 100000, 100}, Bad{missingFolder, 100, 100},
                       Bad{L"", 100, 100}}) {
    VARIANT_BOOL ok = VARIANT_TRUE;
    EXPECT_EQ(doc->SaveBMP(CComBSTR(b.path.c_str()), b.width, b.height, &ok), S_OK);
    EXPECT_EQ(ok, VARIANT_FALSE);
  }
}
}  // namespace
