#pragma once

// Runs a program dialog modally as a user meets it: once it is on screen
// the script acts in it; a script that did not close it leaves it with
// Cancel. On OK the dialog's text is handed back in text.

#include "platform/MessageBox.h"

#include <QString>
#include <QTimer>

#include <functional>

namespace managertest {

template <class Dialog>
int RunScriptedDialog(Dialog& dialog, const std::function<void(Dialog&)>& script, QString& text) {
    QTimer::singleShot(0, &dialog, [&dialog, script] {
        if (script) {
            script(dialog);
        }
        if (dialog.isVisible()) {
            dialog.reject();
        }
    });
    const int answer = dialog.DoModal();
    if (answer == platform::kIdOk) {
        text = dialog.GetText();
    }
    return answer;
}

}  // namespace managertest
