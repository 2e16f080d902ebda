#pragma once

#include <QDockWidget>

class CMainFrame;
class DrawingFeatureBase;
class NotifyInfoBase;

// The drawing panel: the document's papers, part drawings and part layouts.
class CDrawingBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59426;

    explicit CDrawingBar(QWidget* parent = nullptr);
    ~CDrawingBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);
    // Selects the drawing's item (filled by the drawing panel).
    void SelectDrawing(DrawingFeatureBase* drawing);

private:
    CMainFrame* m_mainFrame = nullptr;
};
