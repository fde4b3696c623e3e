/*
 * Tells DuiLib where the windows' skin lies and creates the one control class that the toolkit
 * does not know.
 */
#include "SkinWindow.h"

#include <cwchar>

#include "DrawCurveUI.h"

DuiLib::CDuiString CSkinWindow::GetSkinFolder() { return L"UISkin"; }

DuiLib::UILIB_RESOURCETYPE CSkinWindow::GetResourceType() const { return DuiLib::UILIB_ZIPRESOURCE; }

LPCTSTR CSkinWindow::GetResourceID() const { return MAKEINTRESOURCE(144); }

DuiLib::CControlUI* CSkinWindow::CreateControl(LPCTSTR pstrClass) {
  // The null test must come first, as wcscmp needs a valid string.
  if (pstrClass && std::wcscmp(pstrClass, L"DrawCurve") == 0) return NewZeroed<CDrawCurveUI>();
  return nullptr;
}
