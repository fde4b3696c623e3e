// The paint manager: one per window. It owns the control tree built from
// the skin, lays it out and paints it, turns window messages into control
// events and notifications, keeps the focus, and runs the modal loops.
#pragma once
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "duilib/UIControl.h"

namespace DuiLib {

struct TFontInfo {
  CDuiString sFontName;
  int iSize = 12;  // pixels
  bool bBold = false;
  bool bUnderline = false;
  bool bItalic = false;
};

class CPaintManagerUI {
 public:
  CPaintManagerUI();
  ~CPaintManagerUI();
  CPaintManagerUI(const CPaintManagerUI&) = delete;
  CPaintManagerUI& operator=(const CPaintManagerUI&) = delete;

  // ---- Toolkit setup (the UI thread)
  // Starts the window system (Qt, on the platform that QT_QPA_PLATFORM
  // names, else on the display; without a usable display the process ends
  // with one line and exit code 1), the graphics layer, the message pump of
  // the calling thread and the message boxes.
  static void SetInstance(HINSTANCE hInst);
  static HINSTANCE GetInstance();
  static HINSTANCE GetResourceInstance();
  // Ends what SetInstance started; windows must be gone.
  static void Term();
  // Skin sources: a folder, or a zip archive in memory (copied).
  static void SetResourcePath(LPCTSTR pStrPath);
  static CDuiString GetResourcePath();
  static void SetResourceZip(LPCVOID pVoid, unsigned int len);
  static bool HasResourceZip();
  // The bytes of a skin file ("UISkin.xml"), from the archive when one is
  // set (looked up as given, then under the resource path's last folder),
  // otherwise from the resource path. False when it is not there.
  static bool LoadSkinFile(LPCTSTR pstrFile, std::string& bytes);
  // Messages of the calling thread until WM_QUIT (which stays queued).
  static void MessageLoop();
  // Serves the windows, their paints and the message boxes until done() is
  // true (looked at again every few milliseconds); a WM_QUIT does not end
  // it and stays queued.
  static void MessageLoopUntil(const std::function<bool()>& done);

  // Kinds of skin elements that the dialog builder creates itself: a
  // program may put its own class behind a built-in kind ("RichEdit").
  using ControlCreator = CControlUI* (*)();
  static void RegisterControlClass(LPCTSTR pstrKind, ControlCreator creator);
  static ControlCreator FindControlClass(LPCTSTR pstrKind);

  // ---- The window
  void Init(HWND hWnd);
  HWND GetPaintWindow() const;
  bool AttachDialog(CControlUI* pControl);
  CControlUI* GetRoot() const;
  // Lays the tree out now when it needs it; the first layout sends
  // "windowinit".
  void UpdateLayout();

  SIZE GetInitSize() const;
  void SetInitSize(int cx, int cy);
  SIZE GetMinInfo() const;
  void SetMinInfo(int cx, int cy);
  RECT& GetSizeBox();
  void SetSizeBox(RECT& rcSizeBox);
  RECT& GetCaptionRect();
  void SetCaptionRect(RECT& rcCaption);
  SIZE GetRoundCorner() const;
  void SetRoundCorner(int cx, int cy);
  bool IsBackgroundTransparent() const;
  void SetBackgroundTransparent(bool bTrans);

  // Fonts by id; -1 (or an unknown id) is the default font.
  void AddFont(int id, LPCTSTR pStrFontName, int nSize, bool bBold, bool bUnderline, bool bItalic,
               bool bDefault = false);
  bool HasFont(int id) const;
  // The font of that id, or the default font.
  const TFontInfo& GetFontInfo(int id) const;

  // ---- Controls
  CControlUI* FindControl(POINT pt) const;
  CControlUI* FindControl(LPCTSTR pstrName) const;
  CControlUI* FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const;
  CControlUI* GetFocus() const;
  // Moves the focus: the old control gets UIEVENT_KILLFOCUS, the new one
  // UIEVENT_SETFOCUS. Null clears it.
  void SetFocus(CControlUI* pControl);
  // Moves the focus to the next control that Tab reaches (the previous one
  // when bForward is false), round the window or round the tab layer.
  bool SetNextTabControl(bool bForward = true);
  // While this control is visible, Tab and the keys that move on like it go
  // round the controls inside it only: a panel laid over the form keeps the
  // keyboard. Null: round the whole window.
  void SetTabLayer(CControlUI* pLayer);
  // Called by a control that is going away.
  void ReapObjects(CControlUI* pControl);

  bool AddNotifier(INotifyUI* pControl);
  bool RemoveNotifier(INotifyUI* pControl);
  // Synchronous unless bAsync; asynchronous notifications are delivered from
  // the message queue.
  void SendNotify(TNotifyUI& Msg, bool bAsync = false);
  void SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam = 0, LPARAM lParam = 0,
                  bool bAsync = false);

  // Filters see the window's messages before the manager handles them.
  bool AddMessageFilter(IMessageFilterUI* pFilter);
  bool RemoveMessageFilter(IMessageFilterUI* pFilter);
  bool AddPreMessageFilter(IMessageFilterUI* pFilter);
  bool RemovePreMessageFilter(IMessageFilterUI* pFilter);
  bool PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);
  bool MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes);

  void Invalidate();
  void Invalidate(RECT& rcItem);
  bool IsKeyDown(int vk) const;

  // Paints the whole window into hDC (WM_PAINT does this on screen).
  void Paint(HDC hDC);
  // Renders the window as it looks now into a PNG file.
  bool SaveSnapshot(LPCTSTR pstrPngFile);

  // Clipboard text of the window system.
  static CDuiString GetClipboardText();
  static void SetClipboardText(LPCTSTR pstrText);

 private:
  void SendEvent(CControlUI* pControl, int type, POINT pt, WPARAM wParam, LPARAM lParam, TCHAR ch = 0);
  WORD KeyState() const;

  HWND m_hWndPaint = nullptr;
  CControlUI* m_pRoot = nullptr;
  CControlUI* m_pFocus = nullptr;
  CControlUI* m_pEventHover = nullptr;
  CControlUI* m_pEventClick = nullptr;
  CControlUI* m_pTabLayer = nullptr;
  bool m_bFirstLayout = true;
  bool m_bLayoutNeeded = true;
  bool m_bBackgroundTransparent = false;
  bool m_bShiftDown = false;
  bool m_bControlDown = false;
  SIZE m_szInitWindowSize{0, 0};
  SIZE m_szMinWindow{0, 0};
  SIZE m_szRoundCorner{0, 0};
  RECT m_rcSizeBox{0, 0, 0, 0};
  RECT m_rcCaption{0, 0, 0, 0};
  RECT m_rcLaidOut{0, 0, 0, 0};
  std::vector<INotifyUI*> m_aNotifiers;
  std::vector<IMessageFilterUI*> m_aMessageFilters;
  std::vector<IMessageFilterUI*> m_aPreMessageFilters;
  std::map<int, TFontInfo> m_fonts;
  TFontInfo m_defaultFont;
  std::deque<TNotifyUI> m_asyncNotify;
};

}  // namespace DuiLib
