#pragma once

#include <QDockWidget>

class CMainFrame;
class NotifyInfoBase;

// The component panel: the component definitions of the open documents.
class CDrawComponentBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59428;

    explicit CDrawComponentBar(QWidget* parent = nullptr);
    ~CDrawComponentBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);

private:
    CMainFrame* m_mainFrame = nullptr;
};
