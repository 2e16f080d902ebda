#pragma once

#include <QDockWidget>

#include <memory>
#include <vector>

class CMainFrame;
class CommandManager;
class NotifyInfoBase;

namespace QK2Command {
class FeaturePropertyBase;
}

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
    // Drops the rows and the held adapters when they show objects of kind;
    // 1, or 0 when another kind or nothing is shown.
    int ClearProperties(int kind);
    // Shows one target: the bar keeps a clone of property; null empties the
    // bar. Without append the held adapters are replaced, except that the
    // same single target handed again changes nothing (false); with append
    // the clone joins adapters of its kind (another kind is replaced).
    bool SetFeatureProperty(const QK2Command::FeaturePropertyBase* property, int append);
    const std::vector<std::unique_ptr<QK2Command::FeaturePropertyBase>>& GetFeatureProperties()
        const {
        return m_properties;
    }
    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);

private:
    CMainFrame* m_mainFrame = nullptr;
    CommandManager* m_commandManager = nullptr;
    int m_shownKind = kKindNone;
    std::vector<std::unique_ptr<QK2Command::FeaturePropertyBase>> m_properties;

    void DeleteProperties();
};
