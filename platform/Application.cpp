#include "platform/Application.h"

#include "platform/CommandRouter.h"
#include "platform/DocTemplate.h"
#include "platform/Document.h"
#include "platform/FrameworkStringIds.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/RecentFileList.h"

#include <QApplication>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTimer>
#include <QTimerEvent>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

Application* g_current = nullptr;
int g_signalPipe[2] = {-1, -1};

void OnQuitSignal(int) {
    const char byte = 1;
    // The interrupted code may be about to read errno; a full socket (EAGAIN) must not change it.
    const int savedErrno = errno;
    // Only async-signal-safe work here: the event loop reads the pipe.
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
    errno = savedErrno;
}

}  // namespace

Application::Application(int& argc, char** argv) {
    if (QCoreApplication::instance() == nullptr) {
        m_ownedApp = std::make_unique<QApplication>(argc, argv);
        m_app = m_ownedApp.get();
    } else {
        m_app = qobject_cast<QApplication*>(QCoreApplication::instance());
        Q_ASSERT(m_app != nullptr);
    }
    g_current = this;

    WatchQuitSignals();
    // The session manager asks first, then ends the program (often by a
    // signal): both leave the user's work for the next start.
    connect(m_app, &QGuiApplication::commitDataRequest, this, [this] {
        m_quitRequested = true;
        OnUnattendedQuit();
    });
    connect(m_app, &QGuiApplication::saveStateRequest, this, [this] { OnUnattendedQuit(); });

    m_idleTimer = new QTimer(this);
    m_idleTimer->setInterval(0);
    connect(m_idleTimer, &QTimer::timeout, this, &Application::RunIdleStep);
}

Application::~Application() {
    // Documents and their frames go while the QApplication still exists.
    CloseAllDocuments();
    m_docTemplates.clear();
    m_recentFileList.reset();
    if (g_current == this) {
        g_current = nullptr;
    }
    // The dispatcher's connections go with this object; the QApplication last.
    delete m_idleTimer;
    m_idleTimer = nullptr;
}

Application* Application::Current() {
    return g_current;
}

int Application::Run() {
    if (!InitInstance()) {
        return ExitInstance();
    }
    if (m_quitRequested) {
        // Asked to quit while start-up was still running.
        return ExitInstance();
    }
    m_app->installEventFilter(this);
    m_running = true;
    RestartIdle();
    m_exitCode = QApplication::exec();
    m_running = false;
    m_app->removeEventFilter(this);
    m_idleTimer->stop();
    return ExitInstance();
}

void Application::Quit(int exitCode) {
    QCoreApplication::exit(exitCode);
}

bool Application::InstallQuitOnSignals() {
    if (g_signalPipe[0] >= 0) {
        return true;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0) {
        return false;
    }
    struct sigaction action = {};
    action.sa_handler = OnQuitSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
        if (::sigaction(signalNumber, &action, nullptr) != 0) {
            return false;
        }
    }
    return true;
}

void Application::WatchQuitSignals() {
    if (g_signalPipe[0] < 0) {
        return;
    }
    // A signal that came before the event loop waits in the socket and is
    // handled as soon as the loop, or a dialog of start-up, runs.
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, [this] {
        char byte = 0;
        while (::read(g_signalPipe[0], &byte, 1) > 0) {
        }
        RequestQuit();
    });
}

void Application::OnUnattendedQuit() {}

void Application::RequestQuit() {
    // Set first: what ends the program from here on (closing the documents
    // with what they put on the clipboard) must not wait for an answer.
    m_quitRequested = true;
    OnUnattendedQuit();
    // Not quit(): in Qt 6 that first closes the windows, and the main window's
    // close asks about every modified drawing, with nobody there to answer.
    // Before the main loop runs this ends whatever dialog start-up waits in.
    QCoreApplication::exit(0);
}

bool Application::InitInstance() {
    return true;
}

int Application::ExitInstance() {
    SaveStdProfileSettings();
    return m_exitCode;
}

void Application::AddDocTemplate(std::unique_ptr<MultiDocTemplate> docTemplate) {
    if (docTemplate != nullptr) {
        m_docTemplates.push_back(std::move(docTemplate));
    }
}

QList<MultiDocTemplate*> Application::GetDocTemplates() const {
    QList<MultiDocTemplate*> templates;
    for (const auto& docTemplate : m_docTemplates) {
        templates.append(docTemplate.get());
    }
    return templates;
}

Document* Application::OpenDocumentFile(const QString& path) {
    if (path.isEmpty() || m_docTemplates.empty()) {
        MessageBox::Warning(QApplication::activeWindow(), LoadResString(kIdpFailedToOpenDoc));
        return nullptr;
    }
    for (const auto& docTemplate : m_docTemplates) {
        for (Document* document : docTemplate->GetDocuments()) {
            if (document->IsPathName(path)) {
                const QList<QWidget*> frames = document->GetFrames();
                if (!frames.isEmpty()) {
                    MultiDocTemplate::ActivateFrame(*frames.front());
                }
                return document;
            }
        }
    }
    return m_docTemplates.front()->OpenDocumentFile(path, true, true);
}

Document* Application::OnFileNew() {
    if (m_docTemplates.empty()) {
        MessageBox::Warning(QApplication::activeWindow(), LoadResString(kIdpFailedToCreateDoc));
        return nullptr;
    }
    return m_docTemplates.front()->OpenDocumentFile({}, true, true);
}

Document* Application::OpenRecentFile(int index) {
    if (m_recentFileList == nullptr || index < 0 || index >= m_recentFileList->GetSize()) {
        return nullptr;
    }
    // A copy: a successful open reorders the list.
    const QString path = (*m_recentFileList)[index];
    Document* document = OpenDocumentFile(path);
    if (document == nullptr && index < m_recentFileList->GetSize() &&
        (*m_recentFileList)[index] == path) {
        m_recentFileList->Remove(index);
    }
    return document;
}

bool Application::SaveAllModified() {
    for (const auto& docTemplate : m_docTemplates) {
        if (!docTemplate->SaveAllModified()) {
            return false;
        }
    }
    return true;
}

void Application::CloseAllDocuments() {
    for (const auto& docTemplate : m_docTemplates) {
        docTemplate->CloseAllDocuments();
    }
}

void Application::LoadStdProfileSettings(int maxRecentFiles) {
    m_recentFileList.reset();
    if (maxRecentFiles <= 0) {
        return;
    }
    QStringList parts{QStringLiteral("Software")};
    for (const QString& part : {m_registryKey, m_profileName}) {
        if (!part.isEmpty()) {
            parts.append(part);
        }
    }
    parts.append(QStringLiteral("Recent File List"));
    m_recentFileList =
        std::make_unique<RecentFileList>(parts.join(QLatin1Char('\\')), maxRecentFiles);
    m_recentFileList->ReadList();
}

void Application::SaveStdProfileSettings() {
    if (m_recentFileList != nullptr) {
        m_recentFileList->WriteList();
    }
}

void Application::AddToRecentFileList(const QString& path) {
    if (m_recentFileList != nullptr) {
        m_recentFileList->Add(path);
    }
}

bool Application::OnIdle(long count) {
    if (count == 0) {
        CommandRouter::RefreshAllRouters();
        return true;
    }
    return false;
}

bool Application::eventFilter(QObject* watched, QEvent* event) {
    // Someone is there after all: the session's end was called off.
    if (m_quitRequested && event->spontaneous() &&
        (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)) {
        m_quitRequested = false;
    }
    if (m_running && IsActivity(event)) {
        if (event->type() != QEvent::Timer ||
            static_cast<QTimerEvent*>(event)->timerId() != m_idleTimer->timerId()) {
            RestartIdle();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool Application::IsActivity(const QEvent* event) {
    // Input, timers and queued calls start a new idle cycle; painting and the
    // bookkeeping events that idle work itself causes do not, or idle
    // processing would never end.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::TouchBegin:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
        case QEvent::FocusIn:
        case QEvent::WindowActivate:
        case QEvent::Show:
        case QEvent::Close:
        case QEvent::Timer:
        case QEvent::MetaCall:
        case QEvent::SockAct:
        case QEvent::Drop:
            return true;
        default:
            return false;
    }
}

void Application::RestartIdle() {
    m_idleCount = 0;
    if (!m_idleTimer->isActive()) {
        m_idleTimer->start();
    }
}

void Application::RunIdleStep() {
    // A zero-interval timer fires once the queued events have been handled.
    if (!OnIdle(m_idleCount++)) {
        m_idleTimer->stop();
    }
}

}  // namespace platform
