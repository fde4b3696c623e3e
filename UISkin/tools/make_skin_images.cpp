// Draws the skin's images in the window's colours and writes them as PNG
// files into the folder given as the only argument.
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cstdio>

namespace {
const QColor kCyan(0x3A, 0xC6, 0xD7);
const QColor kDeep(0x00, 0x34, 0x44);
const QColor kEdge(0x19, 0x66, 0x84);

QImage blank(int w, int h) {
  QImage img(w, h, QImage::Format_ARGB32);
  img.fill(Qt::transparent);
  return img;
}

// Two 25 x 25 buttons side by side (minimise, close) in three rows: normal,
// hot, pushed.
QImage titleButtons() {
  QImage img = blank(50, 75);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor fills[3] = {QColor(0, 0, 0, 0), QColor(0x3A, 0xC6, 0xD7, 70), QColor(0x3A, 0xC6, 0xD7, 140)};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 2; ++col) {
      QRectF box(col * 25 + 1.5, row * 25 + 1.5, 22, 22);
      p.setPen(QPen(kEdge, 1));
      p.setBrush(fills[row]);
      p.drawRoundedRect(box, 3, 3);
      p.setPen(QPen(QColor(0xB0, 0xF0, 0xF7), 2));
      QPointF c = box.center();
      if (col == 0) {
        p.drawLine(QPointF(c.x() - 6, c.y() + 4), QPointF(c.x() + 6, c.y() + 4));
      } else {
        p.drawLine(QPointF(c.x() - 5, c.y() - 5), QPointF(c.x() + 5, c.y() + 5));
        p.drawLine(QPointF(c.x() + 5, c.y() - 5), QPointF(c.x() - 5, c.y() + 5));
      }
    }
  }
  return img;
}

// The 1-pixel rule above and below the form: bright in the middle.
QImage frameLine() {
  QImage img = blank(964, 1);
  QPainter p(&img);
  QLinearGradient g(0, 0, 964, 0);
  g.setColorAt(0, QColor(0x3A, 0xC6, 0xD7, 0));
  g.setColorAt(0.5, kCyan);
  g.setColorAt(1, QColor(0x3A, 0xC6, 0xD7, 0));
  p.fillRect(img.rect(), g);
  return img;
}

// A 160 x 28 button in three rows: normal, hot, pushed.
QImage buildButton() {
  QImage img = blank(160, 84);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing);
  const int tops[3] = {0x1F, 0x2A, 0x12};
  for (int row = 0; row < 3; ++row) {
    QRectF box(0.5, row * 28 + 0.5, 159, 27);
    QLinearGradient g(0, row * 28, 0, row * 28 + 28);
    g.setColorAt(0, QColor(tops[row], 0x7A + row * 8, 0x96));
    g.setColorAt(1, QColor(0x0B, 0x4A, 0x5E));
    p.setBrush(g);
    p.setPen(QPen(kCyan, 1));
    p.drawRoundedRect(box, 4, 4);
  }
  return img;
}

// The tip panel: a dark body with a faint frame, and its title bar.
QImage tipBackground() {
  QImage img = blank(500, 146);
  QPainter p(&img);
  QLinearGradient g(0, 0, 0, 146);
  g.setColorAt(0, QColor(0x02, 0x22, 0x2C));
  g.setColorAt(1, QColor(0x00, 0x10, 0x16));
  p.fillRect(img.rect(), g);
  p.setPen(QPen(kEdge, 1));
  p.drawRect(0, 0, 499, 145);
  return img;
}

QImage tipTitleBar() {
  QImage img = blank(500, 26);
  QPainter p(&img);
  QLinearGradient g(0, 0, 500, 0);
  g.setColorAt(0, QColor(0x19, 0x66, 0x84, 200));
  g.setColorAt(1, QColor(0x00, 0x34, 0x44, 120));
  p.fillRect(img.rect(), g);
  return img;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_skin_images <output folder>\n");
    return 2;
  }
  QDir dir(QString::fromLocal8Bit(argv[1]));
  if (!dir.exists() && !QDir().mkpath(dir.path())) return 1;
  struct Item {
    const char* name;
    QImage image;
  } items[] = {
      {"minmaxexit00.png", titleButtons()},       {"framwline_01.png", frameLine()},
      {"ContentLeft_Button00.png", buildButton()}, {"About_Background_00.png", tipBackground()},
      {"About_Background_01.png", tipTitleBar()},
  };
  for (const Item& item : items) {
    if (!item.image.save(dir.filePath(QString::fromLatin1(item.name)), "PNG")) {
      std::fprintf(stderr, "cannot write %s\n", item.name);
      return 1;
    }
  }
  return 0;
}
