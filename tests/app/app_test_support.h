// The program's windows in tests: the main window with its build stages
// recorded instead of started, the form's fields by name, and the messages
// a window posts to itself.
#pragma once
#include <gtest/gtest.h>

#include <QImage>
#include <string>
#include <vector>

#include "FrameWnd.h"
#include "skin_test_support.h"

namespace apptest {

struct StartedStage {
  int kind;
  OVLib::GearParameters working;
};

class RecordingFrameWnd : public CFrameWnd {
 public:
  HWND CreateMain();
  CGEditUI* Field(LPCTSTR name) { return static_cast<CGEditUI*>(m_PaintManager.FindControl(name)); }
  DuiLib::CControlUI* Find(LPCTSTR name) { return m_PaintManager.FindControl(name); }
  DuiLib::CPaintManagerUI& Manager() { return m_PaintManager; }
  DuiLib::CControlUI* TipConfirm() { return TipConfirmButton(); }
  std::wstring Text(LPCTSTR name) { return Field(name)->GetText().str(); }
  // A click as the toolkit reports it, also on hidden or disabled controls.
  void NotifyClick(DuiLib::CControlUI* sender);
  void NotifyTextChanged(DuiLib::CControlUI* sender);
  LRESULT Send(UINT msg, WPARAM wParam, LPARAM lParam) { return SendMessageW(m_hWnd, msg, wParam, lParam); }
  LRESULT HitTest(POINT client);
  // Removes the posted WM_SHOW_TIP messages and returns how many there were.
  int TakeShowTips();
  // The window as it paints now, cut to one control's rectangle.
  QImage Painted(DuiLib::CControlUI* control);
  // Reading a field's visible text off the painted form: a character is in
  // view when changing it changes the painted field. The field's text is
  // set back after each change.
  bool ShowsCharacter(LPCTSTR field, size_t index);
  // A left-aligned field shows its text from its start, not scrolled by a
  // pixel: the text's first pixels paint as its first two characters alone.
  bool ShowsFromItsStart(LPCTSTR field);
  // Every character in view, and no glyph cut at the end of the text area
  // (its right edge, and its bottom in a multiline field).
  bool ShowsWholeText(LPCTSTR field);
  // The open tip panel with this message, as a failed check shows it.
  void ShowTipWith(const std::wstring& message);

  std::vector<StartedStage> stages;
  // False: stages start in the library as in the program.
  bool record = true;

 protected:
  void StartBuildStage(int kind) override;
};

// The main window as the entry creates it (zeroed storage), with the
// skin's defaults.
class MainWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Sets the texts and validates the whole form with change code -1.
  void Validate(std::initializer_list<std::pair<LPCTSTR, LPCTSTR>> texts);

  RecordingFrameWnd* wnd = nullptr;
  HWND hwnd = nullptr;
};

bool SameRecord(const OVLib::GearParameters& a, const OVLib::GearParameters& b);

}  // namespace apptest
