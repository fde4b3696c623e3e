// Events, notifications and the interfaces through which windows and
// controls talk to the paint manager.
#pragma once
#include "duilib/UIString.h"
#include "win32/messagebox.h"
#include "win32/messages.h"
#include "win32/window.h"
#include "win32/windef.h"

namespace DuiLib {

class CControlUI;
class CPaintManagerUI;

// Notification types.
#define DUI_MSGTYPE_WINDOWINIT L"windowinit"
#define DUI_MSGTYPE_CLICK L"click"
#define DUI_MSGTYPE_TEXTCHANGED L"textchanged"
#define DUI_MSGTYPE_SETFOCUS L"setfocus"
#define DUI_MSGTYPE_KILLFOCUS L"killfocus"
#define DUI_MSGTYPE_RETURN L"return"

// Control events, sent by the paint manager to a control's DoEvent.
enum EVENTTYPE_UI {
  UIEVENT__FIRST = 1,
  UIEVENT__KEYBEGIN,
  UIEVENT_KEYDOWN,
  UIEVENT_KEYUP,
  UIEVENT_CHAR,
  UIEVENT_SYSKEY,
  UIEVENT__KEYEND,
  UIEVENT__MOUSEBEGIN,
  UIEVENT_MOUSEMOVE,
  UIEVENT_MOUSELEAVE,
  UIEVENT_MOUSEENTER,
  UIEVENT_MOUSEHOVER,
  UIEVENT_BUTTONDOWN,
  UIEVENT_BUTTONUP,
  UIEVENT_RBUTTONDOWN,
  UIEVENT_DBLCLICK,
  UIEVENT_CONTEXTMENU,
  UIEVENT_SCROLLWHEEL,
  UIEVENT__MOUSEEND,
  UIEVENT_KILLFOCUS,
  UIEVENT_SETFOCUS,
  UIEVENT_WINDOWSIZE,
  UIEVENT_SETCURSOR,
  UIEVENT_TIMER,
  UIEVENT__LAST,
};

// Search flags of CControlUI::FindControl.
#define UIFIND_ALL 0x00000000u
#define UIFIND_VISIBLE 0x00000001u
#define UIFIND_ENABLED 0x00000002u
#define UIFIND_HITTEST 0x00000004u
#define UIFIND_TOP_FIRST 0x00000008u
#define UIFIND_ME_FIRST 0x80000000u

// Control flags.
#define UIFLAG_TABSTOP 0x00000001u
#define UIFLAG_SETCURSOR 0x00000002u

// Key state of mouse and key events.
#define MK_LBUTTON 0x0001u
#define MK_RBUTTON 0x0002u
#define MK_SHIFT 0x0004u
#define MK_CONTROL 0x0008u

// Virtual keys.
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_INSERT 0x2D
#define VK_DELETE 0x2E

// Where a window's skin comes from (WindowImplBase::GetResourceType).
enum UILIB_RESOURCETYPE {
  UILIB_FILE = 1,         // a folder next to the program
  UILIB_ZIP = 2,          // a zip file next to the program
  UILIB_RESOURCE = 3,     // markup among the program's resources
  UILIB_ZIPRESOURCE = 4,  // a zip archive among the program's resources ("ZIPRES")
};

struct TNotifyUI {
  CDuiString sType;
  CDuiString sVirtualWnd;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse{0, 0};
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

struct TEventUI {
  int Type = 0;
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;
  POINT ptMouse{0, 0};
  TCHAR chKey = 0;
  WORD wKeyState = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

class IMessageFilterUI {
 public:
  virtual ~IMessageFilterUI() = default;
  virtual LRESULT MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) = 0;
};

// Asked by the dialog builder for element kinds it does not know itself.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

using FINDCONTROLPROC = CControlUI* (*)(CControlUI*, LPVOID);

}  // namespace DuiLib
