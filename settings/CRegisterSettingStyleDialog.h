#pragma once

#include <QDialog>
#include <QStringList>

class QComboBox;

// Asks for the name to store a setting style under: an existing name can
// be picked (and is then overwritten after a question) or a new one typed.
class CRegisterSettingStyleDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdName = 2038;
    static constexpr int kMaxNameLength = 255;

    explicit CRegisterSettingStyleDialog(QWidget* parent = nullptr);
    ~CRegisterSettingStyleDialog() override;

    void SetStyleNames(const QStringList& names) { m_names = names; }
    void SetProposedName(const QString& name) { m_proposal = name; }
    // After OK: the accepted name, never empty.
    const QString& GetName() const { return m_name; }

    QComboBox* GetNameCombo() const { return m_combo; }

    int exec() override;
    void accept() override;

private:
    QComboBox* m_combo = nullptr;
    QString m_name;
    QStringList m_names;
    QString m_proposal;
};
