#pragma once

#include <QToolBar>

namespace platform {
class CommandRouter;
class CommandTarget;
}  // namespace platform

// The layer panel's toolbar. Its buttons' commands and states go to the
// owner (the panel), not through the main window, and a press first puts
// the focus into the panel, so that the panel keeps showing the selected
// layer's properties after a button was used.
class CLayerToolBar : public QToolBar {
    Q_OBJECT

public:
    static constexpr int kControlId = 1031;

    explicit CLayerToolBar(QWidget* parent = nullptr);
    ~CLayerToolBar() override;

    // Handles the buttons (not owned); the focus target is the owner's window.
    void SetOwner(platform::CommandTarget* owner, QWidget* focusTarget);
    // Asks the owner for every button's state again.
    void UpdateButtons();
    QAction* GetButton(unsigned id) const;

protected:
    void actionEvent(QActionEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    platform::CommandRouter* m_router = nullptr;
    platform::CommandTarget* m_owner = nullptr;
    QWidget* m_focusTarget = nullptr;
};
