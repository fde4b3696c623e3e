/*
 * Keeps two in-process tables: program ids with their class ids, and running objects with their
 * registration numbers. Each table has its own mutex, while initialization is counted per thread
 * and needs no lock. Lookups in either table fail on a thread that has not initialized;
 * registering and revoking do not check this.
 */
#include "win32/com.h"

#include <map>
#include <mutex>
#include <vector>

namespace {
thread_local int initCount = 0;

std::mutex registryMutex;
// A function-local static is built on first use, so static initializers elsewhere can register
// early.
std::map<std::wstring, CLSID>& classes() {
  static std::map<std::wstring, CLSID> c;
  return c;
}

struct ActiveEntry {
  DWORD registration;
  CLSID clsid;
  IUnknown* object;
  bool strong;
};
std::mutex rotMutex;
std::vector<ActiveEntry>& rot() {
  static std::vector<ActiveEntry> r;
  return r;
}
DWORD nextRegistration = 1;
}  // namespace

HRESULT CoInitialize(LPVOID reserved) { return CoInitializeEx(reserved, COINIT_APARTMENTTHREADED); }

// Nested calls return S_FALSE but still count, so each needs its own CoUninitialize.
HRESULT CoInitializeEx(LPVOID, DWORD) { return initCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  if (initCount > 0) --initCount;
}

HRESULT CLSIDFromProgID(LPCOLESTR progId, LPCLSID clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  if (initCount == 0) return CO_E_NOTINITIALIZED;
  std::lock_guard<std::mutex> lock(registryMutex);
  auto it = classes().find(progId);
  if (it == classes().end()) return CO_E_CLASSSTRING;
  *clsid = it->second;
  return S_OK;
}

HRESULT RegisterActiveObject(IUnknown* object, REFCLSID clsid, DWORD flags, DWORD* registration) {
  if (!object || !registration) return E_INVALIDARG;
  // A strong entry holds a reference until it is revoked. A weak one holds none, so its owner must
  // revoke it before the object dies.
  bool strong = (flags & ACTIVEOBJECT_WEAK) == 0;
  if (strong) object->AddRef();
  std::lock_guard<std::mutex> lock(rotMutex);
  *registration = nextRegistration++;
  rot().push_back({*registration, clsid, object, strong});
  return S_OK;
}

HRESULT RevokeActiveObject(DWORD registration, LPVOID) {
  ActiveEntry found{};
  {
    std::lock_guard<std::mutex> lock(rotMutex);
    auto& r = rot();
    auto it = r.begin();
    for (; it != r.end(); ++it)
      if (it->registration == registration) break;
    if (it == r.end()) return E_INVALIDARG;
    found = *it;
    r.erase(it);
  }
  // Released outside the lock: the object's destructor may use the table.
  if (found.strong) found.object->Release();
  return S_OK;
}

HRESULT GetActiveObject(REFCLSID clsid, LPVOID, IUnknown** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  if (initCount == 0) return CO_E_NOTINITIALIZED;
  std::lock_guard<std::mutex> lock(rotMutex);
  for (const ActiveEntry& e : rot()) {
    if (e.clsid == clsid) {
      // The reference is taken under the lock; otherwise a concurrent revoke could release the
      // last one before the caller gets the object. With several entries for a class, the earliest
      // registered wins.
      e.object->AddRef();
      *object = e.object;
      return S_OK;
    }
  }
  return MK_E_UNAVAILABLE;
}

namespace win32 {
void RegisterProgID(const std::wstring& progId, const CLSID& clsid) {
  std::lock_guard<std::mutex> lock(registryMutex);
  classes()[progId] = clsid;
}
void UnregisterProgID(const std::wstring& progId) {
  std::lock_guard<std::mutex> lock(registryMutex);
  classes().erase(progId);
}
bool ComInitializedOnThisThread() { return initCount > 0; }
}  // namespace win32
