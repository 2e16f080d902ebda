#pragma once

#include "platform/CommandTarget.h"

#include <QMainWindow>
#include <QStringList>

class CQK2TabView;
class NotifyInfoBase;
class QMdiArea;
class QMdiSubWindow;

// The program's main window: the document windows in tabs, and the receiving
// side of a second start's hand-over.
class CMainFrame : public QMainWindow, public platform::CommandTarget {
    Q_OBJECT

public:
    // The private message that opens the handed-over paths, kept by number.
    static constexpr unsigned kOpenQueuedPathsMessage = 0x0411;

    explicit CMainFrame(QWidget* parent = nullptr);
    ~CMainFrame() override;

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    // Places a document's window as a tab of the main window.
    void AddChildFrame(QMdiSubWindow* frame);

    // The tab view of the active document window; null when none.
    CQK2TabView* GetActiveTabView() const;
    // A change record of a document, for the panels and toolbar pickers.
    void NotifyDocumentChanged(NotifyInfoBase* info);
    // Shows an information text in the status bar for a while (ms; 0 = until replaced).
    void SetStatusInformation(const QString& text, int milliseconds);

    // A second start asks: code 0 "is this path open here?", code 1 "open or
    // show this path". Non-zero answers yes or done. Opening is deferred to
    // the event loop, because the sender waits for the answer.
    quint32 OnCopyData(quint32 code, const QString& path);
    // Opens the queued paths, oldest first.
    void OnOpenQueuedPaths();
    const QStringList& GetQueuedPaths() const { return m_queuedPaths; }

    // Switches the look after the option changed.
    void SetVisualStyle(int style);

Q_SIGNALS:
    void DocumentChanged(int kind, int subKind);

private:
    void UpdateFrameTitle();

    QMdiArea* m_mdiArea = nullptr;
    QStringList m_queuedPaths;
};
