#pragma once

#include <QObject>
#include <QString>

#include <memory>

class QApplication;
class QTimer;

namespace platform {

// The program's application object. It owns the QApplication (or borrows one
// that already exists, as in tests) and runs the classic life cycle:
// InitInstance, the event loop with idle processing, ExitInstance.
class Application : public QObject {
    Q_OBJECT

public:
    Application(int& argc, char** argv);
    ~Application() override;

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application object, or null.
    static Application* Current();

    QApplication* GetQApplication() const { return m_app; }

    // The profile location of the per-user settings: the registry key (the
    // maker's name) and the profile name below it; both empty until set.
    void SetRegistryKey(const QString& key) { m_registryKey = key; }
    QString GetRegistryKey() const { return m_registryKey; }
    void SetProfileName(const QString& name) { m_profileName = name; }
    QString GetProfileName() const { return m_profileName; }

    // Runs InitInstance; when it succeeds, the event loop until quit; then
    // ExitInstance, whose result is the process's exit code. ExitInstance also
    // runs after a failed InitInstance, so start-up can release what it took.
    int Run();

    // Ends the event loop with the given code (ExitInstance still runs).
    void Quit(int exitCode = 0);

    // Makes SIGTERM, SIGINT and SIGHUP end the event loop normally, so that
    // ExitInstance runs and saves what it must when the session ends. Call it
    // first in main(), before the application object exists.
    static bool InstallQuitOnSignals();

protected:
    // False stops start-up.
    virtual bool InitInstance();
    // The result becomes the exit code; the default answers the code the
    // event loop ended with.
    virtual int ExitInstance();
    // Called when the event queue has emptied, with 0, 1, 2, ... until it
    // returns false; counting starts again from 0 after the next event. The
    // default refreshes the command states of every CommandRouter at count 0.
    virtual bool OnIdle(long count);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool IsActivity(const QEvent* event);
    void WatchQuitSignals();
    void RestartIdle();
    void RunIdleStep();

    std::unique_ptr<QApplication> m_ownedApp;
    QApplication* m_app = nullptr;
    QTimer* m_idleTimer = nullptr;
    long m_idleCount = 0;
    bool m_running = false;
    int m_exitCode = 0;
    QString m_registryKey;
    QString m_profileName;
};

}  // namespace platform
