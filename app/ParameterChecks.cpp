#include "ParameterChecks.h"

#include "OVLibText.h"
#include "StringToNumber.h"
#include "swCOMFun0.h"

namespace paramcheck {

namespace {
const char kModule[] = R"(^((50(\.0*)?)|(([1-9]|[1-4][0-9])(\.[0-9]*)?)|(0\.[1-9][0-9]*)|(0\.0[1-9]+[0-9]*))$)";
// The bound 5 has its own branch that admits zero decimals only: "-5.00" and "4.99" fit, "5.1" and
// "+1" do not.
const char kShift[] = R"(^-?((5(\.0*)?)|([0-4](\.\d*)?))$)";
const char kPressureAngle[] = R"((^([5-9](\.\d*)?)|([1-3]\d(\.\d*)?)|(4[0-4](\.\d*)?)|(45(\.0*)?))$)";
const char kAddendum[] = R"((^(10(\.0*)?)|(0\.[1-9]\d*)|([1-9](\.\d*)?))$)";
const char kClearance[] = R"((^(1(\.0*)?)|(0\.[1-9]\d*))$)";
const char kHelixAngle[] = R"((^([0-9](\.\d*)?)|([1-3]\d(\.\d*)?)|(4[0-4](\.\d*)?)|(45(\.0*)?))$)";
const char kFaceWidth[] = R"((^0\.[1-9]\d*)|(^1000(\.0*)?)|(^[1-9]\d{0,2}(\.\d*)?)$)";
}  // namespace

// The extern declarations in the header give these constants external linkage; without them a
// const at namespace scope would stay private to this file.
const wchar_t kModuleMessage[] = L"模数——数值范围(0,50]";
const wchar_t kTeethMessage[] = L"齿数——数值范围[3,300]";
const wchar_t kShiftMessage[] = L"变位系数——数值范围[-5,5]";
const wchar_t kPressureAngleMessage[] = L"齿廓角——数值范围[5,45]";
const wchar_t kAddendumMessage[] = L"齿顶高系数ha*——数值范围[0.1,10]";
const wchar_t kClearanceMessage[] = L"顶隙系数c*——数值范围[0.1,1]";
const wchar_t kHelixAngleMessage[] = L"分度圆螺旋角——数值范围[0,45]";
const wchar_t kFaceWidthMessage[] = L"齿宽——数值范围[0.1,1000]";

bool IsModuleText(const std::wstring& text) { return OVLib::RunRegexStr(text, kModule); }

bool IsTeethText(const std::wstring& text) {
  // A whole number only: read as an int, "31.5" would pass as 31 while the
  // library takes 31.5 teeth.
  if (text.empty() || text.find_first_not_of(L"0123456789") != std::wstring::npos) return false;
  // Digits too many for an int make the stream fail, which gives 0, so "99999999999" is refused by
  // the lower bound.
  const int n = StringToNumber<int>(text);
  return n > 2 && n <= 300;
}

bool IsShiftText(const std::wstring& text) { return OVLib::RunRegexStr(text, kShift); }
bool IsPressureAngleText(const std::wstring& text) { return OVLib::RunRegexStr(text, kPressureAngle); }
bool IsAddendumText(const std::wstring& text) { return OVLib::RunRegexStr(text, kAddendum); }
bool IsClearanceText(const std::wstring& text) { return OVLib::RunRegexStr(text, kClearance); }
bool IsHelixAngleText(const std::wstring& text) { return OVLib::RunRegexStr(text, kHelixAngle); }
bool IsFaceWidthText(const std::wstring& text) { return OVLib::RunRegexStr(text, kFaceWidth); }

const wchar_t* CheckCodeMessage(int code) {
  switch (code) {
    case OVLib::swCOM_CHECK_CUTTER_TIP_ARCS: return L"错误——alpha,cx参数有误，齿条刀具左右圆弧角出现相交";
    case OVLib::swCOM_CHECK_ROOT_DIAMETER: return L"错误——齿根圆直径不能小于0";
    case OVLib::swCOM_CHECK_TIP_BELOW_BASE: return L"错误——齿顶圆直径小于基圆，渐开线在齿顶圆外";
    case OVLib::swCOM_CHECK_SHIFT_SUM: return L"错误——中心距过大，造成x变位系数过大";
    case OVLib::swCOM_CHECK_NO_WORKING_ANGLE: return L"错误——中心距过小或变位系数之和过小，无法无侧隙啮合";
    case OVLib::swCOM_CHECK_UNUSABLE_NUMBERS: return L"错误——参数不是有效的数值";
    case OVLib::swCOM_CHECK_NO_CONTACT: return L"错误——齿顶圆过小，重合度不大于0，无法啮合";
    case OVLib::swCOM_CHECK_BASE_PITCHES_DIFFER: return L"错误——两齿轮基圆齿距不相等，无法啮合";
    default: return nullptr;
  }
}

const wchar_t* PairWarningMessage(unsigned warnings) {
  // One line only: the first fault in this order, gear 1 before gear 2.
  static const struct {
    unsigned flag;
    const wchar_t* message;
  } kWarnings[] = {
      {OVLib::swCOM_WARN_POINTED_TIP1, L"警告——齿轮1齿顶变尖"},
      {OVLib::swCOM_WARN_POINTED_TIP2, L"警告——齿轮2齿顶变尖"},
      {OVLib::swCOM_WARN_INTERFERENCE1, L"警告——齿轮2齿顶与齿轮1齿根干涉（渐开线干涉）"},
      {OVLib::swCOM_WARN_INTERFERENCE2, L"警告——齿轮1齿顶与齿轮2齿根干涉（渐开线干涉）"},
      {OVLib::swCOM_WARN_TIP_CLEARANCE1, L"警告——齿轮1齿顶与齿轮2齿根的顶隙不大于0"},
      {OVLib::swCOM_WARN_TIP_CLEARANCE2, L"警告——齿轮2齿顶与齿轮1齿根的顶隙不大于0"},
      {OVLib::swCOM_WARN_CONTACT_RATIO, L"警告——重合度小于1"},
      {OVLib::swCOM_WARN_UNDERCUT1, L"警告——齿轮1根切"},
      {OVLib::swCOM_WARN_UNDERCUT2, L"警告——齿轮2根切"},
  };
  for (const auto& w : kWarnings)
    if (warnings & w.flag) return w.message;
  return nullptr;
}

}  // namespace paramcheck
