/*
 * Registers a procedure under a module name and follows that module through loading, lookup, a
 * call and unloading. Registration alone does not make the module visible; LoadLibraryW does,
 * whatever the letter case of the name.
 */
#include <gtest/gtest.h>

#include "win32/modules.h"

namespace {
int calls = 0;
void countCall() { ++calls; }
}  // namespace

TEST(Modules, ARegisteredCallIsFoundOnceItsModuleIsLoaded) {
  win32::RegisterModuleProcedure(L"testmod.dll", "Count", &countCall);
  EXPECT_EQ(GetModuleHandleW(L"testmod.dll"), nullptr) << "not loaded yet";
  HMODULE loaded = LoadLibraryW(L"TESTMOD.DLL");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleW(L"testmod.dll"), loaded);
  FARPROC proc = GetProcAddress(loaded, "Count");
  ASSERT_NE(proc, nullptr);
  proc();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(GetProcAddress(loaded, "Missing"), nullptr);
  EXPECT_TRUE(FreeLibrary(loaded));
  EXPECT_EQ(GetModuleHandleW(L"testmod.dll"), nullptr);
  // One load is undone by one FreeLibrary, so the handle is already invalid here.
  EXPECT_FALSE(FreeLibrary(loaded));
}

TEST(Modules, UnknownModulesDoNotLoad) {
  EXPECT_EQ(LoadLibraryW(L"Pellvane.dll"), nullptr);
  EXPECT_EQ(GetModuleHandleW(nullptr), nullptr);
  EXPECT_EQ(GetProcAddress(nullptr, "AlphaBlend"), nullptr);
}
