// Toolkit setup and the skin sources shared by every window.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QScreen>
#include <cstdlib>
#include <map>
#include <mutex>

#include "display_start.h"
#include "duilib/UIManager.h"
#include "message_box_presenter.h"
#include "message_pump.h"
#include "qt_bridge.h"
#include "skin_archive.h"
#include "gdi/wingdi.h"
#include "win32/messagebox.h"
#include "win32/modules.h"
#include "win32/process_gui.h"

namespace DuiLib {
using namespace detail;

namespace {
HINSTANCE instance = nullptr;
// Set only when SetInstance had to create the application; Term deletes no other.
QApplication* ownApplication = nullptr;
CDuiString resourcePath;
std::vector<char> resourceZip;
std::map<std::wstring, CPaintManagerUI::ControlCreator> controlClasses;
// Keyed by the file name as given, not by its source, so a change of path or archive has to clear
// it. Files that failed to load are kept as null images and are not tried again.
std::map<std::wstring, QImage> imageCache;

// QApplication keeps references to its arguments, so they must live as long as it does.
int appArgc = 1;
char appName[] = "gearapp";
char* appArgv[] = {appName, nullptr};

std::string utf8(const std::wstring& s) { return QString::fromStdWString(s).toStdString(); }

// Whether a window made here can be seen: a screen, not Qt's offscreen or
// minimal platform (the tests run on "offscreen").
bool WindowsCanBeSeen() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal") &&
         QGuiApplication::primaryScreen() != nullptr;
}

// Gives "blue" for "/skins/blue/", since separators at the end are dropped first.
std::wstring lastFolder(const std::wstring& path) {
  std::wstring p = path;
  while (!p.empty() && (p.back() == L'/' || p.back() == L'\\')) p.pop_back();
  size_t slash = p.find_last_of(L"/\\");
  return slash == std::wstring::npos ? p : p.substr(slash + 1);
}

}  // namespace

namespace detail {
QFont FontOf(const CPaintManagerUI* manager, int id) {
  TFontInfo info;
  if (manager) info = manager->GetFontInfo(id);
  QFont font;
  if (!info.sFontName.IsEmpty()) font.setFamilies({ToQString(info.sFontName)});
  // A size of 0 or less becomes 12 pixels, which is also what a missing manager can fall back on.
  font.setPixelSize(info.iSize > 0 ? info.iSize : 12);
  font.setBold(info.bBold);
  font.setItalic(info.bItalic);
  font.setUnderline(info.bUnderline);
  return font;
}

// The pointer leads into the cache. Loading further images does not move it, because std::map
// keeps its elements in place, but ClearSkinImages ends its life, so callers should not hold it
// across a change of source.
const QImage* SkinImage(LPCTSTR file) {
  if (!file || !*file) return nullptr;
  std::wstring key(file);
  auto it = imageCache.find(key);
  if (it == imageCache.end()) {
    std::string bytes;
    QImage image;
    if (CPaintManagerUI::LoadSkinFile(file, bytes))
      image.loadFromData(reinterpret_cast<const uchar*>(bytes.data()), static_cast<int>(bytes.size()));
    it = imageCache.emplace(key, image).first;
  }
  return it->second.isNull() ? nullptr : &it->second;
}

void ClearSkinImages() { imageCache.clear(); }
}  // namespace detail

void CPaintManagerUI::SetInstance(HINSTANCE hInst) {
  instance = hInst;
  if (!QCoreApplication::instance()) {
    ownApplication = StartApplicationOnDisplay(appArgc, appArgv);
    QApplication::setQuitOnLastWindowClosed(false);
  }
  StartMessagePump();
  // Programs hosted in the process (the CAD program) show their windows on
  // this thread too.
  win32::StartProcessGui(UiTaskPoster(), WindowsCanBeSeen());
  StartMessageBoxPresenter();
  win32::SetMessageBoxPresenter(PresentMessageBox);
  // The blend of msimg32, which controls look up by name.
  win32::RegisterModuleProcedure(L"msimg32.dll", "AlphaBlend", reinterpret_cast<FARPROC>(&AlphaBlend));
  if (!GetModuleHandleW(L"msimg32.dll")) LoadLibraryW(L"msimg32.dll");
}

HINSTANCE CPaintManagerUI::GetInstance() { return instance; }
HINSTANCE CPaintManagerUI::GetResourceInstance() { return instance; }

void CPaintManagerUI::Term() {
  // The windows of a hosted program that its user controls outlive the
  // program's own: the GUI goes on until the user has closed them too.
  ServeUntil([] { return !win32::ProcessGuiKept(); });
  win32::EndProcessGui();
  AnswerOpenMessageBoxes();
  win32::SetMessageBoxPresenter({});
  StopMessagePump();
  ClearSkinImages();
  if (ownApplication) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete ownApplication;
    ownApplication = nullptr;
  }
}

void CPaintManagerUI::SetResourcePath(LPCTSTR pStrPath) {
  resourcePath = pStrPath;
  ClearSkinImages();
}
CDuiString CPaintManagerUI::GetResourcePath() { return resourcePath; }

// The bytes are copied, so the caller may free its buffer afterwards. A null pointer removes the
// archive and brings files from the resource path back into use.
void CPaintManagerUI::SetResourceZip(LPCVOID pVoid, unsigned int len) {
  const char* bytes = static_cast<const char*>(pVoid);
  if (bytes) resourceZip.assign(bytes, bytes + len);
  else resourceZip.clear();
  ClearSkinImages();
}

bool CPaintManagerUI::HasResourceZip() { return !resourceZip.empty(); }

// An archive, when set, replaces the disk altogether. With the path "/app/blue", "bg.png" is
// looked up as "bg.png" and then as "blue/bg.png", for archives that hold the skin's folder
// itself. Without an archive the file is read from the path, or by its bare name when no path is
// set.
bool CPaintManagerUI::LoadSkinFile(LPCTSTR pstrFile, std::string& bytes) {
  if (!pstrFile || !*pstrFile) return false;
  std::wstring name(pstrFile);
  if (!resourceZip.empty()) {
    if (ReadZipEntry(resourceZip, utf8(name), bytes)) return true;
    std::wstring folder = lastFolder(resourcePath.str());
    return !folder.empty() && ReadZipEntry(resourceZip, utf8(folder + L"/" + name), bytes);
  }
  std::wstring path = resourcePath.IsEmpty() ? name : resourcePath.str() + L"/" + name;
  QFile file(QString::fromStdWString(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  QByteArray data = file.readAll();
  bytes.assign(data.constData(), static_cast<size_t>(data.size()));
  return true;
}

void CPaintManagerUI::MessageLoop() {
  // The condition is never true, so it is not what ends this loop.
  RunModalLoop([] { return false; });
}

void CPaintManagerUI::MessageLoopUntil(const std::function<bool()>& done) { ServeUntil(done); }

void CPaintManagerUI::RegisterControlClass(LPCTSTR pstrKind, ControlCreator creator) {
  if (!pstrKind) return;
  // A null creator removes the class.
  if (creator) controlClasses[pstrKind] = creator;
  else controlClasses.erase(pstrKind);
}

CPaintManagerUI::ControlCreator CPaintManagerUI::FindControlClass(LPCTSTR pstrKind) {
  if (!pstrKind) return nullptr;
  auto it = controlClasses.find(pstrKind);
  return it == controlClasses.end() ? nullptr : it->second;
}

CDuiString CPaintManagerUI::GetClipboardText() {
  // The clipboard needs a running application; before that the result is empty.
  if (!QGuiApplication::instance()) return CDuiString();
  return FromQString(QGuiApplication::clipboard()->text());
}

void CPaintManagerUI::SetClipboardText(LPCTSTR pstrText) {
  if (QGuiApplication::instance()) QGuiApplication::clipboard()->setText(ToQString(pstrText));
}

}  // namespace DuiLib
