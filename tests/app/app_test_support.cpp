#include "app_test_support.h"

#include <cstring>


namespace apptest {

namespace {
class RichEditAsNumberField : public ::testing::Environment {
 public:
  void SetUp() override { CGEditUI::RegisterForRichEdit(); }
};
// The comma expression makes the registration part of a constant's initializer, so it happens
// before the tests run; GoogleTest takes ownership of the environment object.
const bool registered = (::testing::AddGlobalTestEnvironment(new RichEditAsNumberField), true);
}  // namespace

HWND RecordingFrameWnd::CreateMain() {
  return Create(nullptr, L"TOLP", 0x10CF0000, 0x100, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                nullptr);
}

void RecordingFrameWnd::NotifyClick(DuiLib::CControlUI* sender) {
  DuiLib::TNotifyUI msg;
  msg.sType = DUI_MSGTYPE_CLICK;
  msg.pSender = sender;
  Notify(msg);
}

void RecordingFrameWnd::NotifyTextChanged(DuiLib::CControlUI* sender) {
  m_PaintManager.SendNotify(sender, DUI_MSGTYPE_TEXTCHANGED);
}

LRESULT RecordingFrameWnd::HitTest(POINT client) {
  POINT screen = client;
  // WM_NCHITTEST carries screen coordinates, while tests give client ones.
  ClientToScreen(m_hWnd, &screen);
  return Send(WM_NCHITTEST, 0, MAKELPARAM(screen.x, screen.y));
}

int RecordingFrameWnd::TakeShowTips() {
  int n = 0;
  MSG msg;
  while (PeekMessageW(&msg, m_hWnd, WM_SHOW_TIP, WM_SHOW_TIP, PM_REMOVE)) ++n;
  return n;
}

QImage RecordingFrameWnd::Painted(DuiLib::CControlUI* control) {
  RECT client;
  GetClientRect(m_hWnd, &client);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, client.right, client.bottom);
  HGDIOBJ old = SelectObject(dc, bitmap);
  m_PaintManager.Paint(dc);
  const RECT rc = control->GetPos();
  QImage image(rc.right - rc.left, rc.bottom - rc.top, QImage::Format_RGB32);
  for (int y = rc.top; y < rc.bottom; ++y)
    for (int x = rc.left; x < rc.right; ++x) {
      const COLORREF c = GetPixel(dc, x, y);
      image.setPixel(x - rc.left, y - rc.top, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
    }
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  return image;
}

bool RecordingFrameWnd::ShowsCharacter(LPCTSTR name, size_t index) {
  CGEditUI* field = Field(name);
  const std::wstring text = field->GetText().str();
  if (index >= text.size()) return false;
  const QImage shown = Painted(field);
  std::wstring changed = text;
  // Another character of the same kind, so that a line breaks as before.
  wchar_t& c = changed[index];
  if (c < 0x80) c = c == L'8' ? L'3' : L'8';
  else c = c == L'田' ? L'口' : L'田';
  field->SetText(changed.c_str());
  const QImage other = Painted(field);
  field->SetText(text.c_str());
  EXPECT_TRUE(Painted(field) == shown) << "the field's text set again paints as before";
  return other != shown;
}

bool RecordingFrameWnd::ShowsWholeText(LPCTSTR name) {
  CGEditUI* field = Field(name);
  const std::wstring text = field->GetText().str();
  for (size_t i = 0; i < text.size(); ++i)
    if (!ShowsCharacter(name, i)) return false;
  // The text area's last column and last row, with the text and without.
  const RECT rc = field->GetPos();
  const RECT pad = field->GetTextPadding();
  const int border = field->GetBorderSize();
  const int right = (rc.right - rc.left) - border - pad.right - 1;
  const int bottom = (rc.bottom - rc.top) - border - pad.bottom - 1;
  const QImage shown = Painted(field);
  field->SetText(L"");
  const QImage empty = Painted(field);
  field->SetText(text.c_str());
  for (int y = border + pad.top; y <= bottom; ++y)
    if (shown.pixel(right, y) != empty.pixel(right, y)) return false;
  if (field->IsMultiLine())
    for (int x = border + pad.left; x <= right; ++x)
      if (shown.pixel(x, bottom) != empty.pixel(x, bottom)) return false;
  return true;
}

bool RecordingFrameWnd::ShowsFromItsStart(LPCTSTR name) {
  CGEditUI* field = Field(name);
  const std::wstring text = field->GetText().str();
  const QImage shown = Painted(field);
  field->SetText(text.substr(0, 2).c_str());
  const QImage start = Painted(field);
  field->SetText(text.c_str());
  // The border, the padding and the text's first four pixels.
  const int columns = field->GetBorderSize() + field->GetTextPadding().left + 4;
  return shown.copy(0, 0, columns, shown.height()) == start.copy(0, 0, columns, start.height());
}

void RecordingFrameWnd::ShowTipWith(const std::wstring& message) {
  StoreTip(message.c_str());
  TakeShowTips();
  Send(WM_SHOW_TIP, 0, 0);
  m_PaintManager.UpdateLayout();
}

void RecordingFrameWnd::StartBuildStage(int kind) {
  // Recorded before the real stage can start, so the copy shows the parameters as they were on
  // entry, whatever a worker does to them later.
  stages.push_back({kind, m_swCOM.gearParameter});
  if (!record) CFrameWnd::StartBuildStage(kind);
}

void MainWindowTest::SetUp() {
  wnd = NewZeroed<RecordingFrameWnd>();
  hwnd = wnd->CreateMain();
  ASSERT_NE(hwnd, nullptr);
  wnd->Manager().UpdateLayout();
}

void MainWindowTest::TearDown() {
  // A test may have destroyed the window and set wnd to null itself; deleting null does nothing.
  if (IsWindow(hwnd)) DestroyWindow(hwnd);
  delete wnd;
  skintest::ForgetQuit();
}

void MainWindowTest::Validate(std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> texts) {
  for (auto& [name, text] : texts) wnd->Field(name)->SetText(text);
  wnd->ValidateAndLoadParameters(OVLib::CHANGE_OTHER);
}

bool SameRecord(const OVLib::GearParameters& a, const OVLib::GearParameters& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}

}  // namespace apptest
