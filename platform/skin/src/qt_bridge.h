// What the toolkit's sources share about Qt; never included by the program.
#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRect>
#include <QString>

#include "duilib/UIString.h"
#include "gdi/wingdi.h"
#include "win32/windef.h"

// A device context: a painter on a widget or an image, or a memory context
// whose painter draws into the bitmap selected into it.
struct HDC__ {
  QPainter* painter = nullptr;
  struct HBITMAP__* bitmap = nullptr;  // memory contexts only
  bool memory = false;
};

struct HBITMAP__ {
  QImage image;
  QPainter* painter = nullptr;  // while selected
};

namespace DuiLib {
class CPaintManagerUI;
namespace detail {
inline QColor ToQColor(DWORD argb) {
  return QColor::fromRgba(static_cast<QRgb>(argb));
}
inline QRect ToQRect(const RECT& rc) {
  return QRect(rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top);
}
inline QString ToQString(LPCTSTR text) {
  return text ? QString::fromWCharArray(text) : QString();
}
inline CDuiString FromQString(const QString& s) { return CDuiString(s.toStdWString()); }

QFont FontOf(const CPaintManagerUI* manager, int id);
// Qt's alignment and wrapping flags for the DT_ flags of a text.
int QtTextFlags(UINT style);
// A skin image by file name, from the same sources as the markup; null
// when missing. Cached for the process.
const QImage* SkinImage(LPCTSTR file);
void ClearSkinImages();
}  // namespace detail
}  // namespace DuiLib
