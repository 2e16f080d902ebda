#pragma once

// Opens the feature-setting dialog on one page and drives its controls as a
// user would, for the tests of the single pages.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "platform/MessageBox.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

class FeatureSettingPageSuite : public EnglishLanguageSuite {
protected:
    // The dialog on the page of startKind with setting and styles loaded,
    // shown and active.
    std::unique_ptr<CFeatureSettingTreeDialog> Open(int startKind,
                                                    const FeatureSettingBase& setting,
                                                    const FeatureSettingStylesBase& styles,
                                                    bool selectedFeatures = false) {
        auto dialog =
            std::make_unique<CFeatureSettingTreeDialog>(&document, -1, startKind, selectedFeatures);
        dialog->SetFeatureSetting(setting);
        dialog->SetFeatureSettingStyles(styles);
        // exec builds the tree; a zero-delay close lets the test go on with
        // the dialog shown modeless.
        QTimer::singleShot(0, dialog.get(), [d = dialog.get()] { d->done(QDialog::Rejected); });
        dialog->exec();
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return dialog;
    }
    template <class Control>
    static Control* Find(const CFeatureSettingTreeDialog& dialog, int id) {
        auto* control = dialog.findChild<Control*>(QString::number(id));
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    static void Type(CQK2DoubleEdit* edit, const QString& text) {
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
    }
    // On the box itself: the widget may be wider than its box and label.
    static void Click(QCheckBox* box) {
        QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    }
    static void ClickOk(CFeatureSettingTreeDialog& dialog) {
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    }
    static QImage PreviewWithFocusOn(CFeatureSettingTreeDialog& dialog, int id) {
        QApplication::setActiveWindow(&dialog);
        Find<QWidget>(dialog, id)->setFocus();
        QApplication::processEvents();
        return dialog.GetPreviewImage();
    }

    struct TypedValue {
        int id;
        const char* text;
        bool accepted;
    };
    // Types each value into its field of a dialog freshly opened on the page
    // and presses OK: a refused value warns once and keeps the dialog open
    // with the focus back on the field.
    void ExpectTypedValuesChecked(int startKind, const FeatureSettingBase& setting,
                                  const FeatureSettingStylesBase& styles,
                                  std::initializer_list<TypedValue> values) {
        for (const TypedValue& value : values) {
            SCOPED_TRACE(std::to_string(value.id) + " " + value.text);
            auto dialog = Open(startKind, setting, styles);
            auto* edit = Find<CQK2DoubleEdit>(*dialog, value.id);
            platform::MessageBoxRecorder boxes;
            Type(edit, QString::fromLatin1(value.text));
            ClickOk(*dialog);
            EXPECT_EQ(boxes.boxes.size(), value.accepted ? 0 : 1);
            EXPECT_EQ(dialog->isVisible(), !value.accepted);
            if (!value.accepted) {
                EXPECT_EQ(dialog->focusWidget(), edit);
            }
        }
    }

    Draw2dDocument document;
};
