// The application object: start and stop, registrations, preferences,
// documents.
#include <dlfcn.h>

#include <algorithm>
#include <fstream>
#include <map>

#include "cad/standin.h"
#include "com_base.h"
#include "persistence.h"
#include "win32/toolhelp.h"

namespace cad {
namespace {
// Ties a version's state to the two handles that undo its registrations: rotCookie for the
// running-object table, processId for the hosted process. The ProgID needs no field because
// progIdOf derives it from the version.
struct Running {
  AppPtr state;
  DWORD rotCookie = 0;
  DWORD processId = 0;
};
// Guards apps() and is held through a whole start or stop, so the map entry and the registrations
// change together. stopLocked takes the state's mutex while this one is held, so code that holds a
// state's mutex must not wait for this one.
std::mutex appsMutex;
std::map<int, Running>& apps() {
  static std::map<int, Running> a;
  return a;
}

std::mutex hookMutex;
int failuresLeft = 0;
HRESULT failureResult = S_OK;

std::wstring progIdOf(int version) { return L"SldWorks.Application." + std::to_wstring(version); }

// Removes the registrations and closes the documents; the caller holds appsMutex.
void stopLocked(int version) {
  auto it = apps().find(version);
  if (it == apps().end()) return;
  Running r = it->second;
  apps().erase(it);
  {
    std::lock_guard<std::recursive_mutex> lock(r.state->mutex);
    r.state->running = false;
    r.state->documents.clear();
    // Its windows close.
    if (const std::uint64_t session = win32::OnScreenGuiSession()) window::HandOver(r.state, session, true);
  }
  win32::UnregisterProgID(progIdOf(version));
  win32::UnregisterHostedProcess(r.processId);
  RevokeActiveObject(r.rotCookie, nullptr);
}

std::shared_ptr<Document> readTemplate(const std::wstring& path) {
  std::ifstream in(utf8(path), std::ios::binary);
  if (!in) return nullptr;
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded()) return nullptr;
  auto doc = std::make_shared<Document>();
  // fromTemplate checks every type it reads; a template it was not written
  // for still gives no document rather than an exception out of NewDocument.
  try {
    if (!doc->fromTemplate(j, nullptr)) return nullptr;
  } catch (const nlohmann::json::exception&) {
    return nullptr;
  }
  return doc;
}

class SldWorksObject : public detail::ComObject<ISldWorks> {
 public:
  explicit SldWorksObject(AppPtr app) : ComObject("SldWorks", std::move(app)) {}

  HRESULT get_Visible(VARIANT_BOOL* v) override {
    CAD_OUT(v);
    CAD_ENTER();
    *v = vb(app_->visible);
    return S_OK;
  }
  HRESULT put_Visible(VARIANT_BOOL v) override {
    CAD_ENTER();
    const bool wasVisible = app_->visible;
    app_->visible = v != VARIANT_FALSE;
    // Hidden, its windows close (shown, the call's end shows them).
    const std::uint64_t session = win32::OnScreenGuiSession();
    if (wasVisible && !app_->visible && session) window::HandOver(app_, session, true);
    return S_OK;
  }
  HRESULT get_UserControl(VARIANT_BOOL* v) override {
    CAD_OUT(v);
    CAD_ENTER();
    *v = vb(app_->userControl);
    return S_OK;
  }
  HRESULT put_UserControl(VARIANT_BOOL v) override {
    CAD_ENTER();
    app_->userControl = v != VARIANT_FALSE;
    return S_OK;
  }
  HRESULT get_RevisionNumber(BSTR* revision) override {
    CAD_OUT(revision);
    CAD_ENTER();
    return outText(std::to_wstring(app_->version) + L".0", revision);
  }
  HRESULT GetUserPreferenceStringValue(LONG id, BSTR* value) override {
    CAD_OUT(value);
    CAD_ENTER();
    auto it = app_->strings.find(id);
    if (it == app_->strings.end()) return S_OK;
    return outText(it->second, value);
  }
  HRESULT SetUserPreferenceStringValue(LONG id, BSTR value, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    if (value) app_->strings[id] = text(value);
    else app_->strings.erase(id);
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT GetUserPreferenceToggle(LONG id, VARIANT_BOOL* value) override {
    CAD_OUT(value);
    CAD_ENTER();
    auto it = app_->toggles.find(id);
    *value = it == app_->toggles.end() ? VARIANT_TRUE : it->second;
    return S_OK;
  }
  HRESULT SetUserPreferenceToggle(LONG id, VARIANT_BOOL value) override {
    CAD_ENTER();
    app_->toggles[id] = vb(value != VARIANT_FALSE);
    return S_OK;
  }
  HRESULT GetUserPreferenceIntegerValue(LONG id, LONG* value) override {
    CAD_OUT(value);
    CAD_ENTER();
    auto it = app_->integers.find(id);
    *value = it == app_->integers.end() ? 0 : it->second;
    return S_OK;
  }
  HRESULT SetUserPreferenceIntegerValue(LONG id, LONG value, VARIANT_BOOL* ok) override {
    CAD_ENTER();
    app_->integers[id] = value;
    if (ok) *ok = VARIANT_TRUE;
    return S_OK;
  }
  HRESULT NewDocument(BSTR templatePath, LONG, double, double, IModelDoc2** document) override {
    CAD_OUT(document);
    CAD_ENTER();
    {
      std::lock_guard<std::mutex> hook(hookMutex);
      if (failuresLeft > 0) {
        --failuresLeft;
        return failureResult;
      }
    }
    auto doc = readTemplate(text(templatePath));
    if (!doc) return S_OK;
    if (doc->type == swDocPART) doc->title = L"零件" + std::to_wstring(++app_->partCounter);
    else doc->title = L"装配体" + std::to_wstring(++app_->assemblyCounter);
    app_->documents.push_back(doc);
    *document = newModelDoc(app_, doc);
    return S_OK;
  }
  HRESULT GetOpenDocumentByName(BSTR name, IModelDoc2** document) override {
    CAD_OUT(document);
    CAD_ENTER();
    std::wstring n = text(name);
    for (const auto& d : app_->documents)
      if (d->title == n || (!d->path.empty() && d->path == n)) {
        *document = newModelDoc(app_, d);
        break;
      }
    return S_OK;
  }
  HRESULT CloseDoc(BSTR name) override {
    CAD_ENTER();
    std::wstring n = text(name);
    if (n.empty()) return S_OK;
    const std::string file = fileIdentity(n);
    auto& open = app_->documents;
    open.erase(std::remove_if(open.begin(), open.end(),
                              [&](const DocPtr& d) { return d->title == n || (!d->file.empty() && d->file == file); }),
               open.end());
    return S_OK;
  }
  HRESULT GetDocumentCount(LONG* count) override {
    CAD_OUT(count);
    CAD_ENTER();
    *count = static_cast<LONG>(app_->documents.size());
    return S_OK;
  }
  HRESULT ExitApp() override {
    int version;
    {
      CAD_ENTER();
      version = app_->version;
    }
    StopApplication(version);
    return S_OK;
  }
};
}  // namespace

ISldWorks* newSldWorks(AppPtr app) { return new SldWorksObject(std::move(app)); }

CLSID ApplicationClassId(int version) {
  // Only the first field varies, so each version has its own class: version 30 gives 0x7A0C5E00 +
  // 0x1E = 0x7A0C5E1E.
  return CLSID{0x7A0C5E00u + static_cast<std::uint32_t>(version), 0x51D1, 0x4C0E, {0x9A, 0x4D, 0x2B, 0x61, 0x53, 0x0F, 0xCA, 0xD0}};
}

std::wstring TemplateFolder() {
  Dl_info info{};
  // Asks the loader which file holds this very function, so the templates are found beside the
  // library whatever the working directory is. "/opt/x/libcad.so" gives "/opt/x/templates", and a
  // bare "libcad.so" gives "./templates".
  if (!dladdr(reinterpret_cast<void*>(&TemplateFolder), &info) || !info.dli_fname) return L"templates";
  std::string lib = info.dli_fname;
  size_t slash = lib.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : lib.substr(0, slash);
  return wide(folder) + L"/templates";
}
std::wstring DefaultPartTemplate() { return TemplateFolder() + L"/gb_part.prtdot"; }
std::wstring DefaultAssemblyTemplate() { return TemplateFolder() + L"/gb_assembly.asmdot"; }

bool StartApplication(int version) {
  if (version < 1 || version > 99) return false;
  std::lock_guard<std::mutex> lock(appsMutex);
  // Refused before anything is registered, so a second start leaves the running instance
  // untouched.
  if (apps().count(version)) return false;
  auto state = std::make_shared<AppState>();
  state->version = version;
  state->strings[swDefaultTemplatePart] = DefaultPartTemplate();
  state->strings[swDefaultTemplateAssembly] = DefaultAssemblyTemplate();
  Running r;
  r.state = state;
  ISldWorks* app = newSldWorks(state);
  CLSID clsid = ApplicationClassId(version);
  RegisterActiveObject(app, clsid, ACTIVEOBJECT_STRONG, &r.rotCookie);
  app->Release();  // the running-object table keeps it alive
  win32::RegisterProgID(progIdOf(version), clsid);
  r.processId = win32::RegisterHostedProcess(L"SLDWORKS.exe");
  apps()[version] = r;
  return true;
}

bool StopApplication(int version) {
  std::lock_guard<std::mutex> lock(appsMutex);
  if (!apps().count(version)) return false;
  stopLocked(version);
  return true;
}

bool IsApplicationRunning(int version) {
  std::lock_guard<std::mutex> lock(appsMutex);
  return apps().count(version) != 0;
}

void StopAllApplications() {
  // Locks once and calls stopLocked, since StopApplication would lock this non-recursive mutex
  // again. The loop ends because each call erases the entry it was given.
  std::lock_guard<std::mutex> lock(appsMutex);
  while (!apps().empty()) stopLocked(apps().begin()->first);
}

void FailNewDocumentsForTest(int count, HRESULT result) {
  std::lock_guard<std::mutex> lock(hookMutex);
  // Replaces what is left of an earlier call rather than adding to it; a count of 0 switches the
  // hook off.
  failuresLeft = count;
  failureResult = result;
}


}  // namespace cad
