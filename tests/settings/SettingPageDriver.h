#pragma once

// Drives the controls of a setting page by their ids, as a user would:
// the control takes the focus, then a list item is chosen or a value typed.

#include "controls/CQK2DoubleEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace settingpage {

template <class W>
W* Control(const QWidget& dialog, int id) {
    auto* control = dialog.findChild<W*>(QString::number(id));
    EXPECT_NE(control, nullptr) << id;
    return control;
}

inline void Choose(const QWidget& dialog, int id, int index) {
    auto* combo = Control<QComboBox>(dialog, id);
    combo->setFocus();
    combo->setCurrentIndex(index);
    Q_EMIT combo->activated(index);
}

inline void Type(const QWidget& dialog, int id, const QString& text) {
    auto* edit = Control<CQK2DoubleEdit>(dialog, id);
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Runs the dialog's exec once (which builds it) and shows it modeless,
// active, so that focus changes reach its pages.
inline void ShowBuilt(QDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.done(QDialog::Rejected); });
    dialog.exec();
    dialog.show();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
}

}  // namespace settingpage
