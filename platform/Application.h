#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QApplication;
class QTimer;

namespace platform {

class Document;
class MultiDocTemplate;
class RecentFileList;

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

    // Document templates; the first one added is the program's. Their
    // documents are closed when the application object goes away.
    void AddDocTemplate(std::unique_ptr<MultiDocTemplate> docTemplate);
    QList<MultiDocTemplate*> GetDocTemplates() const;

    // A document already open with that path is brought to the front and
    // returned; otherwise the first template opens the file, and a successful
    // open goes into the recent-file list. Null on failure (reported).
    virtual Document* OpenDocumentFile(const QString& path);
    // File New: a new untitled document of the first template.
    Document* OnFileNew();
    // Opens an entry of the recent-file list; an entry that fails to open is
    // taken out of the list.
    Document* OpenRecentFile(int index);
    // Asks every modified document; false when the user cancelled.
    bool SaveAllModified();
    void CloseAllDocuments();

    // Creates the recent-file list (none when maxRecentFiles is 0) and reads it
    // from the profile's section "Recent File List".
    void LoadStdProfileSettings(int maxRecentFiles);
    // Writes the recent-file list back; ExitInstance does this too.
    void SaveStdProfileSettings();
    // Null before LoadStdProfileSettings.
    RecentFileList* GetRecentFileList() const { return m_recentFileList.get(); }
    virtual void AddToRecentFileList(const QString& path);

    // Runs InitInstance; when it succeeds, the event loop until quit; then
    // ExitInstance, whose result is the process's exit code. ExitInstance also
    // runs after a failed InitInstance, so start-up can release what it took.
    int Run();

    // Ends the event loop with the given code (ExitInstance still runs).
    void Quit(int exitCode = 0);

    // True once the program was asked to end without the user's word (a
    // signal, the desktop session ending): from then on nothing asks the user,
    // and a start-up still running does not start the event loop. The user's
    // next key or click (a session end that was called off) clears it.
    bool IsQuitRequested() const { return m_quitRequested; }

    // Makes SIGTERM, SIGINT and SIGHUP end the event loop normally, so that
    // ExitInstance runs and saves what it must when the session ends. Call it
    // first in main(), before the application object exists.
    static bool InstallQuitOnSignals();

protected:
    // The program is asked to end without the user's word: a signal
    // (SIGTERM, SIGINT, SIGHUP) or the desktop session ending. Called before
    // the event loop ends (for the session, when it asks the program to save
    // its data); nothing may ask the user here. The default does nothing.
    virtual void OnUnattendedQuit();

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
    void RequestQuit();
    void RestartIdle();
    void RunIdleStep();

    std::unique_ptr<QApplication> m_ownedApp;
    QApplication* m_app = nullptr;
    QTimer* m_idleTimer = nullptr;
    long m_idleCount = 0;
    bool m_running = false;
    bool m_quitRequested = false;
    int m_exitCode = 0;
    QString m_registryKey;
    QString m_profileName;
    std::vector<std::unique_ptr<MultiDocTemplate>> m_docTemplates;
    std::unique_ptr<RecentFileList> m_recentFileList;
};

}  // namespace platform
