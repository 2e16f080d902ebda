#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

class QAction;

namespace platform {

// Menu, toolbar and accelerator commands are 16-bit ids.
using CommandId = quint16;

// The state of one command's user-interface items, filled in by the target
// that handles the command (enabled, check mark, radio mark, text).
class CommandUI {
public:
    explicit CommandUI(CommandId id) : m_id(id) {}

    CommandId GetId() const { return m_id; }

    void Enable(bool enabled = true) { m_enabled = enabled; }
    // 0 unchecked, 1 checked, 2 indeterminate.
    void SetCheck(int check = 1) { m_check = check; }
    void SetRadio(bool on = true) {
        m_check = on ? 1 : 0;
        m_radio = true;
    }
    void SetText(const QString& text) { m_text = text; }
    // The button shows the picture of another command (a mode it stands for).
    void SetImage(CommandId imageId) { m_image = imageId; }

    bool IsEnabled() const { return m_enabled; }
    std::optional<int> GetCheck() const { return m_check; }
    bool IsRadio() const { return m_radio; }
    const std::optional<QString>& GetText() const { return m_text; }
    std::optional<CommandId> GetImage() const { return m_image; }

    // Puts the collected state on an action. The check mark is shown only
    // when a handler set one; the text only when a handler changed it.
    void ApplyTo(QAction& action) const;

private:
    CommandId m_id;
    bool m_enabled = false;
    std::optional<int> m_check;
    bool m_radio = false;
    std::optional<QString> m_text;
    std::optional<CommandId> m_image;
};

}  // namespace platform
