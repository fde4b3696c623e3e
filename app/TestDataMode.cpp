// The hidden test-data mode: one parameter from one line of
// "swTestDataRead.txt" goes into the form, one test part is built with the
// input checks off, and the line number with the value is appended to
// "swTestDataWrite.txt". Both files live in the executable's folder.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FrameWnd.h"
#include "OVLibFile.h"
#include "OVLibText.h"
#include "StringToNumber.h"

namespace {
std::filesystem::path BesideExecutable(const wchar_t* name) {
  return std::filesystem::path(OVLib::getFileNameDir()) / name;
}

// The line whose zero-based number is `index`; false when the file is
// shorter or a line is longer than 1023 characters.
bool ReadLine(std::ifstream& in, int index, std::string& line) {
  char buffer[1024] = {};
  for (int i = 0; i <= index; ++i)
    if (!in.getline(buffer, sizeof buffer)) return false;
  line = buffer;
  return true;
}
}  // namespace

void CFrameWnd::RunTestDataStep() {
  std::ifstream in(BesideExecutable(L"swTestDataRead.txt"));
  if (!in) return;
  std::string line;
  const bool read = ReadLine(in, Test_Textline - m_nTestLineOffset, line);
  in.close();
  if (!read) return;
  const std::vector<std::string> fields = OVLib::split(line, std::string(","));
  // A short line has nothing to write into the form and nothing to log.
  if (fields.size() < 3) return;

  Test_Textline = StringToNumber<int>(fields[0]);
  const int selector = StringToNumber<int>(fields[1]);
  wchar_t text[64] = {};
  auto asDouble = [&] { OVLib::to_tstring(StringToNumber<double>(fields[2]), text); };
  switch (selector) {
    case 1: asDouble(); m_pGEditUI_m1->SetText(text); break;
    case 2:
      OVLib::to_tstring(StringToNumber<int>(fields[2]), text);
      m_pGEditUI_z1->SetText(text);
      break;
    case 3: asDouble(); m_pGEditUI_x1->SetText(text); break;
    case 4: asDouble(); m_pGEditUI_alpha1->SetText(text); break;
    case 5:
      asDouble();
      m_pGEditUI_hax1->SetText(text);
      m_pGEditUI_hax2->SetText(text);
      break;
    case 6:
      asDouble();
      m_pGEditUI_cx1->SetText(text);
      m_pGEditUI_cx2->SetText(text);
      break;
    default: break;
  }

  std::ofstream log(BesideExecutable(L"swTestDataWrite.txt"), std::ios::app);
  if (!log) return;
  char number[32] = {};
  std::snprintf(number, sizeof number, "%18d", Test_Textline);
  log << number << "\t\t" << fields[2] << '\n';
  log.flush();
}

void CFrameWnd::RunTestStep() {
  Test_b = true;
  BuildTestPart();
}

void CFrameWnd::BuildTestPart() {
  RunTestDataStep();
  // Every check passes in test mode, so the form's values are loaded.
  ValidateAndLoadParameters(m_nLastChangeCode);
  ShowComputedValues();
  // Leaves the last gear it examined in the working record: gear 2 when both
  // pass, else the failing one.
  m_swCOM.CheckGearParameter();
  StartBuildStage(kStageKindGear);
}

void CFrameWnd::ContinueTestSteps() {
  Test_Textline += 1;
  if (Test_Textline < m_nTestLineLimit) BuildTestPart();
}
