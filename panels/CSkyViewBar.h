#pragma once

#include <QDockWidget>

class NotifyInfoBase;

// The overview panel: the whole drawing small, with the main view's visible area.
class CSkyViewBar : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int kControlId = 59429;

    explicit CSkyViewBar(QWidget* parent = nullptr);
    ~CSkyViewBar() override;

    // A change record of the active document.
    void OnDocumentNotify(NotifyInfoBase* info);
};
