// What both windows of the program share: the skin comes from the zip
// archive "ZIPRES"/144 among the program's resources, folder "UISkin", and
// the skin element "DrawCurve" becomes the animation control.
#pragma once
#include <cstring>
#include <new>

#include "duilib/UIlib.h"

class CSkinWindow : public DuiLib::WindowImplBase {
 protected:
  DuiLib::CDuiString GetSkinFolder() override;
  DuiLib::UILIB_RESOURCETYPE GetResourceType() const override;
  LPCTSTR GetResourceID() const override;
  DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
};

// A new object whose storage is zero-filled before its constructor runs, so
// that every member the constructor leaves alone (the library's records
// included) starts at zero. Freed with plain delete.
template <class T>
T* NewZeroed() {
  void* storage = ::operator new(sizeof(T));
  std::memset(storage, 0, sizeof(T));
  return new (storage) T;
}
