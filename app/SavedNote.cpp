// The note of a finished build: its wording, and the status bar that shows
// it in place of its usual line until the next build starts.
#include "SavedNote.h"

#include "FrameWnd.h"
#include "OVLibFile.h"

namespace {
std::wstring where(const std::wstring& folder) { return folder.empty() ? L"" : L"：" + folder; }
}  // namespace

std::wstring SavedBuildNote(const std::wstring& partFolder, const std::wstring& assemblyFolder) {
  if (partFolder == assemblyFolder) return L"已保存齿轮零件和装配体" + where(partFolder);
  return L"已保存齿轮零件" + where(partFolder) + L"；装配体" + where(assemblyFolder);
}

// The parts are saved next to the program, the assembly by its bare name
// into the working folder.
void CFrameWnd::ShowSavedNote() {
  DuiLib::CControlUI* note = m_PaintManager.FindControl(L"savednote");
  DuiLib::CControlUI* status = m_PaintManager.FindControl(L"statustext");
  if (!note || !status) return;
  const std::wstring text = SavedBuildNote(OVLib::getFileNameDir(), OVLib::getCurrentworkDir());
  note->SetText(text.c_str());
  note->SetToolTip(text.c_str());
  status->SetVisible(false);
  note->SetVisible(true);
}

void CFrameWnd::HideSavedNote() {
  DuiLib::CControlUI* note = m_PaintManager.FindControl(L"savednote");
  DuiLib::CControlUI* status = m_PaintManager.FindControl(L"statustext");
  if (!note || !status) return;
  note->SetVisible(false);
  status->SetVisible(true);
}
