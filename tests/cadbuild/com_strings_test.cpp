/*
 * Checks the conversions between wide strings and BSTRs in swCOMFun0. One parameterised test
 * copies texts of several lengths into a buffer of fixed capacity. The others cover a new BSTR
 * made from a string, the exception raised when its allocation fails, and a hook that returns
 * false.
 */
#include <gtest/gtest.h>

#include <string>

#include "swCOMFun0.h"

namespace {

constexpr int kCapacity = OVLib::swCOMFun0::kTemplatePathCapacity;

struct CopyCase {
  size_t length;
  bool fits;
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.length << " characters"; }

class TemplatePathCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(TemplatePathCopy, WritesTheTextOrNothingAndNeverPastTheBuffer) {
  OVLib::swCOMFun0 object;
  std::wstring text(GetParam().length, L'齿');
  // The buffer with guard characters behind it.
  std::wstring buffer(kCapacity + 8, L'#');
  long before = win32::LiveBstrCount();
  object.BstrToCHAR(CComBSTR(text), buffer.data());
  EXPECT_EQ(win32::LiveBstrCount(), before);  // the string handed over is freed
  EXPECT_EQ(buffer.substr(kCapacity), std::wstring(8, L'#'));
  // Reading up to the first terminator means a text that does not fit must leave an empty string,
  // not a cut one.
  EXPECT_EQ(std::wstring(buffer.c_str()), GetParam().fits ? text : L"");
}

// The terminator needs one place of the capacity, so capacity - 1 characters is the longest text
// that fits and capacity characters is the shortest that does not.
INSTANTIATE_TEST_SUITE_P(Lengths, TemplatePathCopy,
                         ::testing::Values(CopyCase{0, true}, CopyCase{12, true},
                                           CopyCase{static_cast<size_t>(kCapacity) - 1, true},
                                           CopyCase{static_cast<size_t>(kCapacity), false},
                                           CopyCase{5000, false}));

TEST(ComStrings, MakeBstrCopiesTheText) {
  OVLib::swCOMFun0 object;
  std::wstring text = L"高精度齿轮1";
  CComBSTR b = object.makeBstr(text);
  EXPECT_EQ(b.str(), text);
  // Equal text at a different address shows that the BSTR owns its own copy.
  EXPECT_NE(static_cast<const wchar_t*>(b.m_str), text.c_str());
}

TEST(ComStrings, AFailedAllocationRaisesOutOfMemory) {
  OVLib::swCOMFun0 object;
  win32::FailBstrAllocationsForTest(1);
  try {
    object.makeBstr(L"x");
    FAIL() << "no exception";
  } catch (const CAtlException& e) {
    EXPECT_EQ(static_cast<HRESULT>(e), E_OUTOFMEMORY);
  }
  win32::FailBstrAllocationsForTest(0);
}

TEST(ComStrings, TheSldprtHookDoesNothing) {
  OVLib::swCOMFun0 object;
  EXPECT_FALSE(object.swFunSLDPRT());
}

}  // namespace
