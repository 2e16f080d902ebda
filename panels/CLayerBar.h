#pragma once

#include <QDockWidget>

class CMainFrame;
class NotifyInfoBase;

// The layer panel: the active drawing's layers.
class CLayerBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59427;

    explicit CLayerBar(QWidget* parent = nullptr);
    ~CLayerBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);

private:
    CMainFrame* m_mainFrame = nullptr;
};
