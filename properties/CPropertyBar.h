#pragma once

#include <QDockWidget>

class CMainFrame;
class CommandManager;
class NotifyInfoBase;

// The property bar: the properties of the selected features, a layer or a drawing.
class CPropertyBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59425;

    explicit CPropertyBar(QWidget* parent = nullptr);
    ~CPropertyBar() override;

    void SetMainFrame(CMainFrame* frame) { m_mainFrame = frame; }
    CMainFrame* GetMainFrame() const { return m_mainFrame; }
    // Binds the bar to the frame that shows it and to the command manager.
    void SetCommandManager(CMainFrame* frame, CommandManager* manager);
    CommandManager* GetCommandManager() const { return m_commandManager; }
    // The kind of property objects shown: 0 none, 1 shape features, 2 layer, 3 drawing.
    static constexpr int kKindNone = 0;
    static constexpr int kKindShapeFeature = 1;
    static constexpr int kKindLayer = 2;
    static constexpr int kKindDrawing = 3;
    int GetShownKind() const { return m_shownKind; }
    // Drops the rows when they show objects of kind; 1, or 0 when another
    // kind or nothing is shown.
    int ClearProperties(int kind);
    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);

private:
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_commandManager = nullptr;
    int m_shownKind = kKindNone;
};
