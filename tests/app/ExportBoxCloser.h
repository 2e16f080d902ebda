#pragma once

#include "app/CTqExportMessageBox.h"

#include <QApplication>
#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

namespace apptest {

// Closes the export result box as a person does, the pointer over the named
// button (the first one when the box has no such button), once it shows (an
// export's progress display turns the event loop before that), and tells
// what the box offered.
class ExportBoxCloser : public QObject {
public:
    explicit ExportBoxCloser(const QString& button = QStringLiteral("firstButton")) {
        connect(&m_timer, &QTimer::timeout, this, [this, button] {
            auto* box = qobject_cast<CTqExportMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr) {
                return;
            }
            m_timer.stop();
            seen = true;
            if (auto* label = box->findChild<QLabel*>(QStringLiteral("messageText"))) {
                text = label->text();
            }
            auto* second = box->findChild<QPushButton*>(QStringLiteral("secondButton"));
            hadSecond = second != nullptr;
            secondText = second != nullptr ? second->text() : QString();
            auto* target = box->findChild<QPushButton*>(button);
            if (target == nullptr) {
                target = box->findChild<QPushButton*>(QStringLiteral("firstButton"));
            }
            QCursor::setPos(target->mapToGlobal(target->rect().center()));
            target->click();
        });
        m_timer.start(10);
    }
    bool seen = false;
    bool hadSecond = false;
    QString secondText;
    QString text;

private:
    QTimer m_timer;
};

}  // namespace apptest
