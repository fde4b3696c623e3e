// Builds a control tree from skin markup.
#pragma once
#include "duilib/UIControl.h"

namespace DuiLib {

class CDialogBuilder {
 public:
  // Reads the skin file through CPaintManagerUI::LoadSkinFile. The root
  // element "Window" sets the manager's window attributes and fonts; its
  // first control element becomes the root. "Include" elements insert the
  // controls of another skin file. Element kinds the builder does not know
  // go to pCallback; those it gets no control for are left out. Returns null
  // when the file is missing, is no well-formed markup or holds no control.
  CControlUI* Create(LPCTSTR pstrXmlFile, LPCTSTR type = nullptr, IDialogBuilderCallback* pCallback = nullptr,
                     CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
  // The same from markup text (UTF-8).
  CControlUI* CreateFromMarkup(const char* utf8Markup, IDialogBuilderCallback* pCallback = nullptr,
                               CPaintManagerUI* pManager = nullptr, CControlUI* pParent = nullptr);
  // The control of one element kind, or null.
  static CControlUI* CreateBuiltinControl(LPCTSTR pstrKind);
};

}  // namespace DuiLib
