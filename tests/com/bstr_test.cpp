/*
 * Tests the BSTR functions, the owning CComBSTR wrapper, string comparison and safe arrays.
 * Ownership is checked through counters of live strings and arrays, so a leak shows up as a count
 * that does not return to its starting value.
 */
#include <gtest/gtest.h>

#include "win32/bstr.h"
#include "win32/variant.h"

namespace {
TEST(Bstr, KeepsLengthAndEmbeddedZeros) {
  const wchar_t text[] = L"ab\0cd";
  // The length is passed explicitly because the text holds a zero; a function that looks for the
  // terminator would stop after "ab".
  BSTR s = SysAllocStringLen(text, 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 5u);
  // Uses sizeof because wchar_t is not two bytes wide on every platform.
  EXPECT_EQ(SysStringByteLen(s), 5 * sizeof(wchar_t));
  EXPECT_EQ(s[2], L'\0');
  // A terminator follows the five counted characters and is not part of the length.
  EXPECT_EQ(s[5], L'\0');
  SysFreeString(s);
  BSTR empty = SysAllocString(L"");
  ASSERT_NE(empty, nullptr);
  EXPECT_EQ(SysStringLen(empty), 0u);
  SysFreeString(empty);
  // A null source gives a null string, whereas the empty text above gives a real allocation of
  // length 0.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}

TEST(Bstr, WrapperFreesWhatItOwns) {
  long before = win32::LiveBstrCount();
  {
    CComBSTR a(L"齿轮");
    CComBSTR b = a;
    // Copying allocates a second string, so each wrapper can free its own.
    EXPECT_NE(a.m_str, b.m_str);
    EXPECT_EQ(b.Length(), 2u);
    EXPECT_EQ(b.str(), L"齿轮");
    CComBSTR c(std::move(b));
    EXPECT_TRUE(!b);
    BSTR detached = c.Detach();
    // Two strings are alive: the one in a, and the one that moved from b to c and was then
    // detached. No wrapper owns the latter any more, so it is freed by hand.
    EXPECT_EQ(win32::LiveBstrCount(), before + 2);
    SysFreeString(detached);
  }
  EXPECT_EQ(win32::LiveBstrCount(), before);
}

TEST(Bstr, FailedAllocationRaisesOutOfMemory) {
  win32::FailBstrAllocationsForTest(1);
  try {
    CComBSTR s(L"Sin1");
    FAIL() << "no exception";
  } catch (const CAtlException& e) {
    EXPECT_EQ(static_cast<HRESULT>(e), E_OUTOFMEMORY);
  }
  CComBSTR ok(L"Sin1");  // only the one allocation failed
  EXPECT_EQ(ok.Length(), 4u);
  // A null source leaves the wrapper empty and does not count as a failed allocation.
  CComBSTR none(static_cast<LPCOLESTR>(nullptr));
  EXPECT_TRUE(!none);
}

TEST(Bstr, ComparisonIsExactUnlessToldToIgnoreCase) {
  CComBSTR a(L"DaDfSketch"), same(L"DaDfSketch"), lower(L"dadfsketch"), longer(L"DaDfSketch2"), empty(L"");
  EXPECT_EQ(VarBstrCmp(a, same, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
  // The exact comparison puts the capital D (68) before the small d (100).
  EXPECT_EQ(VarBstrCmp(a, lower, LOCALE_USER_DEFAULT, 0), VARCMP_LT);
  EXPECT_EQ(VarBstrCmp(a, lower, LOCALE_USER_DEFAULT, NORM_IGNORECASE), VARCMP_EQ);
  EXPECT_EQ(VarBstrCmp(longer, a, LOCALE_USER_DEFAULT, 0), VARCMP_GT);
  // A null string counts as equal to an empty one.
  EXPECT_EQ(VarBstrCmp(nullptr, empty, LOCALE_USER_DEFAULT, 0), VARCMP_EQ);
}

TEST(SafeArray, HoldsReferencesAndBoundsChecks) {
  SAFEARRAY* a = SafeArrayCreateVector(VT_R8, 0, 3);
  ASSERT_NE(a, nullptr);
  LONG lo = -1, hi = -1;
  SafeArrayGetLBound(a, 1, &lo);
  SafeArrayGetUBound(a, 1, &hi);
  EXPECT_EQ(lo, 0);
  EXPECT_EQ(hi, 2);
  double v = 2.5;
  LONG i = 1;
  EXPECT_EQ(SafeArrayPutElement(a, &i, &v), S_OK);
  double got = 0;
  EXPECT_EQ(SafeArrayGetElement(a, &i, &got), S_OK);
  EXPECT_EQ(got, 2.5);
  // Three elements have the indices 0 to 2, so 3 is the first one out of range.
  i = 3;
  EXPECT_EQ(SafeArrayGetElement(a, &i, &got), E_INVALIDARG);
  VARIANT var;
  VariantInit(&var);
  var.vt = VT_ARRAY | VT_R8;
  var.parray = a;
  // The variant has taken over the array, so clearing it destroys the array too; a separate
  // destroy call would free it twice.
  VariantClear(&var);
  EXPECT_EQ(var.vt, VT_EMPTY);
  EXPECT_EQ(win32::LiveSafeArrayCount(), 0);
}
}  // namespace
