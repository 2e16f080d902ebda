#pragma once

#include "controls/CQK2ToolbarComboBoxButton.h"

#include <functional>

class CAngularSnapComboBox;

// The toolbar's angular snap step: the presets or a typed angle. A choice
// or an accepted typed angle is told with snapAngleChosen; the owner stores
// it and shows it back through SelectAngle. A typed text that does not parse
// changes nothing, and leaving the field shows the step again.
class CAngularSnapToolbarComboBoxButton : public CQK2ToolbarComboBoxButton {
    Q_OBJECT

public:
    static constexpr unsigned kCommandId = 34663;
    static constexpr int kWidth = 75;

    explicit CAngularSnapToolbarComboBoxButton(QObject* parent = nullptr);

    // Where the button reads the program's step when it is placed on a bar
    // and after the unit formats changed.
    using SnapAngleSource = std::function<double()>;
    void SetSnapAngleSource(SnapAngleSource source) { m_source = std::move(source); }

    // The angle formats changed or another document came to the front.
    static bool IsRelevantNotification(const NotifyInfoBase& info);
    bool IsRelevant(const NotifyInfoBase& info) const override {
        return IsRelevantNotification(info);
    }
    void OnDocumentNotify(const NotifyInfoBase& info) override;
    // The presets again in the program's angle format.
    void FillAngles();
    // Shows the step: its preset when it is one, else the angle itself;
    // false without a combo.
    bool SelectAngle(double degrees);
    CAngularSnapComboBox* GetSnapCombo() const;

Q_SIGNALS:
    void snapAngleChosen(double degrees);

protected:
    QComboBox* CreateCombo(QWidget* parent) override;
    void OnChangeParentWnd() override;

private:
    void ShowSourceAngle();

    SnapAngleSource m_source;
};
