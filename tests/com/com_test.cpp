/*
 * Tests the COM layer: smart pointers, per-thread initialisation, ProgID lookup and the table of
 * running objects. Widget reports its reference count and whether it is still alive, which makes
 * each gain or loss of a reference visible. Tests that need an initialised thread use the
 * ComThread fixture, while the apartment tests start on an uninitialised one and leave it that
 * way.
 */
#include <gtest/gtest.h>

#include "win32/com.h"

namespace {
// The two interface ids differ only in their last byte, so a comparison that ignored the tail
// would confuse them.
class IWidget : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55);
  virtual int Value() = 0;
};
// Widget does not implement this interface; it exists to provoke E_NOINTERFACE.
class IGadget : public IUnknown {
 public:
  WIN32_INTERFACE_ID(0x11111111, 0x2222, 0x3333, 0x44, 0x44, 0x55, 0x55, 0x55, 0x55, 0x55, 0x56);
};

// Counts its references and its own lifetime.
class Widget final : public IWidget {
 public:
  explicit Widget(int* alive) : alive_(alive) { ++*alive_; }
  HRESULT QueryInterface(REFIID iid, void** out) override {
    *out = nullptr;
    if (iid == IID_IUnknown || iid == IWidget::kInterfaceId) {
      *out = static_cast<IWidget*>(this);
      // The caller receives a reference of its own and has to release it.
      AddRef();
      return S_OK;
    }
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++refs_; }
  ULONG Release() override {
    // The count is copied first because the object, and refs_ with it, may be gone by the time the
    // value is returned.
    ULONG n = --refs_;
    if (n == 0) {
      --*alive_;
      delete this;
    }
    return n;
  }
  int Value() override { return 7; }
  // A new object starts with one reference, which belongs to its creator. That is why the tests
  // Attach it, or release it themselves.
  ULONG refs_ = 1;

 private:
  int* alive_;
};

class ComThread : public ::testing::Test {
 protected:
  // S_OK, not S_FALSE, is required: the thread must not still be initialised from an earlier test.
  void SetUp() override { ASSERT_EQ(CoInitialize(nullptr), S_OK); }
  void TearDown() override { CoUninitialize(); }
};

TEST(ComPtr, CopiesAddAndReleasesDropReferences) {
  int alive = 0;
  auto* raw = new Widget(&alive);
  {
    CComPtr<IWidget> a;
    // Attach takes over the initial reference without adding one, so the copy on the next line
    // brings the count to 2.
    a.Attach(raw);
    CComPtr<IWidget> b = a;
    EXPECT_EQ(raw->refs_, 2u);
    CComPtr<IWidget> c = std::move(b);
    // Moving hands b's reference to c; the count stays at 2 and b is empty.
    EXPECT_EQ(raw->refs_, 2u);
    EXPECT_FALSE(b);
    a = c;  // same pointer: no change
    EXPECT_EQ(raw->refs_, 2u);
    c.Release();
    EXPECT_EQ(raw->refs_, 1u);
    EXPECT_EQ(a->Value(), 7);
  }
  EXPECT_EQ(alive, 0);
}

TEST(ComPtr, QueryInterfaceByIdGivesReferenceOrNoInterface) {
  int alive = 0;
  CComPtr<IWidget> w;
  w.Attach(new Widget(&alive));
  CComPtr<IUnknown> unknown;
  ASSERT_EQ(w.QueryInterface(&unknown), S_OK);
  CComPtr<IGadget> gadget;
  EXPECT_EQ(w.QueryInterface(&gadget), E_NOINTERFACE);
  EXPECT_FALSE(gadget);
  CComQIPtr<IWidget> again(unknown);
  ASSERT_TRUE(again);
  // The three holders are w, unknown and again.
  EXPECT_EQ(static_cast<Widget*>(again.p)->refs_, 3u);
  void* out = nullptr;
  EXPECT_EQ(unknown->QueryInterface(IID_PPV_ARGS(&gadget)), E_NOINTERFACE);
  EXPECT_EQ(out, nullptr);
}

TEST(Apartment, NestedInitialisationNeedsMatchingUninitialise) {
  EXPECT_FALSE(win32::ComInitializedOnThisThread());
  EXPECT_EQ(CoInitialize(nullptr), S_OK);
  // S_FALSE still counts as a successful initialisation, so it needs an uninitialise call of its
  // own.
  EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
  CoUninitialize();
  EXPECT_TRUE(win32::ComInitializedOnThisThread());
  CoUninitialize();
  EXPECT_FALSE(win32::ComInitializedOnThisThread());
}

TEST(Apartment, LookupsNeedInitialisedThread) {
  CLSID id{};
  // A plain TEST without the fixture, so the thread is not initialised and the lookup is refused
  // before the name matters.
  EXPECT_EQ(CLSIDFromProgID(L"Any.Thing", &id), CO_E_NOTINITIALIZED);
  IUnknown* object = nullptr;
  EXPECT_EQ(GetActiveObject(id, nullptr, &object), CO_E_NOTINITIALIZED);
}

TEST_F(ComThread, ProgIdResolvesOnlyWhileRegistered) {
  const CLSID clsid{0xABCDEF01, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  CLSID found{};
  EXPECT_EQ(CLSIDFromProgID(L"Test.Widget.1", &found), CO_E_CLASSSTRING);
  win32::RegisterProgID(L"Test.Widget.1", clsid);
  ASSERT_EQ(CLSIDFromProgID(L"Test.Widget.1", &found), S_OK);
  EXPECT_TRUE(found == clsid);
  // The lookup is case-sensitive: the lower-case spelling is not found although the name is
  // registered.
  EXPECT_EQ(CLSIDFromProgID(L"test.widget.1", &found), CO_E_CLASSSTRING);
  win32::UnregisterProgID(L"Test.Widget.1");
  EXPECT_EQ(CLSIDFromProgID(L"Test.Widget.1", &found), CO_E_CLASSSTRING);
}

TEST_F(ComThread, RunningObjectTableHoldsAReferenceUntilRevoked) {
  int alive = 0;
  const CLSID clsid{0xABCDEF02, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  auto* w = new Widget(&alive);
  DWORD cookie = 0;
  ASSERT_EQ(RegisterActiveObject(w, clsid, ACTIVEOBJECT_STRONG, &cookie), S_OK);
  w->Release();  // the table's reference keeps it
  EXPECT_EQ(alive, 1);
  IUnknown* found = nullptr;
  ASSERT_EQ(GetActiveObject(clsid, nullptr, &found), S_OK);
  CComPtr<IWidget> widget;
  // The table hands out IUnknown. The wanted interface is queried first and found released
  // afterwards, so the object stays referenced throughout.
  ASSERT_EQ(found->QueryInterface(IID_PPV_ARGS(&widget)), S_OK);
  found->Release();
  EXPECT_EQ(widget->Value(), 7);
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), S_OK);
  EXPECT_EQ(RevokeActiveObject(cookie, nullptr), E_INVALIDARG);
  // At this point found still holds the old address; a failed lookup has to overwrite it with
  // null.
  EXPECT_EQ(GetActiveObject(clsid, nullptr, &found), MK_E_UNAVAILABLE);
  EXPECT_EQ(found, nullptr);
  EXPECT_EQ(alive, 1);  // still held here
  widget.Release();
  EXPECT_EQ(alive, 0);
}
}  // namespace
