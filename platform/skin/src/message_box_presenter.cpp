// Message boxes as real modal Qt boxes. Qt widgets live on the GUI thread
// only, so a box asked for on another thread (a build stage's worker) is
// shown by the GUI thread, and the asking thread waits for the answer, as
// a thread waits in MessageBox on Windows.
#include "message_box_presenter.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "qt_bridge.h"
#include "win32/messagebox.h"
#include "win32/messages.h"

namespace DuiLib::detail {
namespace {
struct Answer {
  std::mutex mutex;
  std::condition_variable given;
  bool done = false;
  int code = IDOK;

  void Give(int c) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      if (done) return;
      done = true;
      code = c;
    }
    given.notify_all();
  }
  int Wait() {
    std::unique_lock<std::mutex> lock(mutex);
    given.wait(lock, [this] { return done; });
    return code;
  }
};

QMessageBox* newBox(const QString& text, const QString& caption, UINT type) {
  auto* box = new QMessageBox;
  box->setText(text);
  box->setWindowTitle(caption);
  UINT icon = type & 0xF0u;
  if (icon == MB_ICONERROR) box->setIcon(QMessageBox::Critical);
  else if (icon == MB_ICONWARNING) box->setIcon(QMessageBox::Warning);
  else if (icon == MB_ICONINFORMATION) box->setIcon(QMessageBox::Information);
  UINT buttons = type & 0x0Fu;
  if (buttons == MB_OKCANCEL) box->setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  else if (buttons == MB_YESNO) box->setStandardButtons(QMessageBox::Yes | QMessageBox::No);
  else box->setStandardButtons(QMessageBox::Ok);
  return box;
}

// The answer of a closed box: its clicked button; a box closed without one
// answers as its escape choice would.
int answerOf(QMessageBox* box, UINT type) {
  QAbstractButton* clicked = box ? box->clickedButton() : nullptr;
  switch (clicked ? box->standardButton(clicked) : QMessageBox::NoButton) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Cancel: return IDCANCEL;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    default: break;
  }
  UINT buttons = type & 0x0Fu;
  if (buttons == MB_OKCANCEL) return IDCANCEL;
  if (buttons == MB_YESNO) return IDNO;
  return IDOK;
}

bool onGuiThread(const QCoreApplication* app) { return QThread::currentThread() == app->thread(); }

// A box another thread waits for. Requests pass through this queue under our
// own lock, not inside the event that wakes the GUI thread, so the hand-over
// is ordered by a lock the thread sanitizer sees.
struct Request {
  QString text, caption;
  UINT type;
  std::shared_ptr<Answer> answer;
};
std::mutex requestsMutex;
std::vector<Request>& requests() {
  static auto* r = new std::vector<Request>;
  return *r;
}

// A message target of the GUI thread that shows the requested boxes.
const UINT kShowRequestedBoxes = WM_USER + 0x7B0;
std::atomic<HWND> presenterWindow{nullptr};

void showRequestedBoxes() {
  std::vector<Request> taken;
  {
    std::lock_guard<std::mutex> lock(requestsMutex);
    taken.swap(requests());
  }
  for (Request& r : taken) {
    QMessageBox* box = newBox(r.text, r.caption, r.type);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    const UINT type = r.type;
    std::shared_ptr<Answer> answer = r.answer;
    QObject::connect(box, &QDialog::finished, box, [box, type, answer] { answer->Give(answerOf(box, type)); });
    // Gone without closing (the window system ending): the caller goes on.
    QObject::connect(box, &QObject::destroyed, [answer, type] { answer->Give(answerOf(nullptr, type)); });
    box->show();
  }
}
}  // namespace

int PresentMessageBox(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  QCoreApplication* app = QCoreApplication::instance();
  const QString qtext = ToQString(text), qcaption = ToQString(caption);
  if (!app) return IDOK;
  if (onGuiThread(app)) {
    std::unique_ptr<QMessageBox> box(newBox(qtext, qcaption, type));
    box->exec();
    return answerOf(box.get(), type);
  }
  auto answer = std::make_shared<Answer>();
  {
    std::lock_guard<std::mutex> lock(requestsMutex);
    requests().push_back(Request{qtext, qcaption, type, answer});
  }
  // Woken through the stand-in's own message queue: a Qt call queued from
  // this thread would hand its data over under a lock the thread sanitizer
  // cannot see.
  if (!PostMessageW(presenterWindow.load(), kShowRequestedBoxes, 0, 0)) answer->Give(answerOf(nullptr, type));
  return answer->Wait();
}

void StartMessageBoxPresenter() {
  if (presenterWindow.load()) return;
  presenterWindow = win32::RegisterMessageTarget([](HWND, UINT message, WPARAM, LPARAM) -> LRESULT {
    if (message == kShowRequestedBoxes) showRequestedBoxes();
    return 0;
  });
}

void AnswerOpenMessageBoxes() {
  if (HWND window = presenterWindow.exchange(nullptr)) win32::UnregisterMessageTarget(window);
  std::vector<Request> waiting;  // asked for but not yet shown
  {
    std::lock_guard<std::mutex> lock(requestsMutex);
    waiting.swap(requests());
  }
  for (Request& r : waiting) r.answer->Give(answerOf(nullptr, r.type));
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* box = qobject_cast<QMessageBox*>(w)) box->reject();
}
}  // namespace DuiLib::detail
