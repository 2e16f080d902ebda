// The attribute dialog driven as a user drives it: cells typed into, rows
// added and deleted, OK pressed, the table copied.

#include "panels/CAttributeDialog.h"

#include "controls/CGridCtrl.h"
#include "controls/GridRowItem.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

FeatureAttribute Set(std::initializer_list<std::pair<const char*, const char*>> items) {
    FeatureAttribute set;
    for (const auto& [name, value] : items) {
        set.AddAttribute(QString::fromUtf8(name), QString::fromUtf8(value));
    }
    return set;
}

class AttributeDialogTest : public EnglishLanguageSuite {
protected:
    // Runs the dialog with the user's actions done once it shows; the
    // dialog's answer.
    int Run(CAttributeDialog& dialog, const std::function<void(CAttributeDialog&)>& actions) {
        QTimer::singleShot(0, &dialog, [&dialog, actions] {
            actions(dialog);
            if (dialog.isVisible()) {
                dialog.reject();
            }
        });
        return dialog.exec();
    }
    // Types text into a cell and commits it, as the in-place editor does.
    static void TypeCell(CGridCtrl& grid, int row, int column, const QString& text) {
        ASSERT_TRUE(grid.BeginCellEdit(row, column));
        auto* combo = qobject_cast<QComboBox*>(grid.GetEditor());
        ASSERT_NE(combo, nullptr);
        combo->setEditText(text);
        grid.EndCellEdit(true, true);
    }
    static int RowOf(CGridCtrl& grid, const QString& name) {
        for (int row = 0; row < grid.GetRowCount(); ++row) {
            QString text;
            grid.GetRow(row)->GetCellText(row, CAttributeDialog::kNameColumn, text);
            if (text == name) {
                return row;
            }
        }
        return -1;
    }
    static QString Cell(CGridCtrl& grid, int row, int column) {
        QString text;
        grid.GetRow(row)->GetCellText(row, column, text);
        return text;
    }
};

// Rows show what every set shares; a revalued row changes only the sets
// that hold it, an added row goes into every set, a deleted row out of
// every set.
TEST_F(AttributeDialogTest, EditsApplyToEverySetThatHoldsTheName) {
    CAttributeDialog dialog(CAttributeDialog::kModeFeatures, nullptr);
    dialog.SetAttribute(Set({{"A", "1"}, {"B", "2"}}), 10);
    dialog.SetAttribute(Set({{"A", "1"}}), 11);
    dialog.SetAttribute(Set({{"Z", "9"}}), 10) /* a held key keeps its set */;
    const int answer = Run(dialog, [](CAttributeDialog& d) {
        CGridCtrl& grid = *d.GetGrid();
        ASSERT_EQ(grid.GetRowCount(), 2);
        EXPECT_EQ(Cell(grid, 0, CAttributeDialog::kMarkerColumn), QStringLiteral("*"));
        EXPECT_EQ(Cell(grid, 0, CAttributeDialog::kValueColumn), QStringLiteral("1"));
        EXPECT_EQ(Cell(grid, 1, CAttributeDialog::kMarkerColumn), QString());
        EXPECT_EQ(Cell(grid, 1, CAttributeDialog::kValueColumn), QString());
        EXPECT_EQ(grid.GetCurrentRow(), 0);
        EXPECT_EQ(grid.GetCurrentColumn(), CAttributeDialog::kValueColumn);
        TypeCell(grid, RowOf(grid, QStringLiteral("B")), CAttributeDialog::kValueColumn,
                 QStringLiteral("3"));
        QTest::mouseClick(d.GetAddButton(), Qt::LeftButton);
        ASSERT_EQ(grid.GetRowCount(), 3);
        grid.EndCellEdit(false, true);
        EXPECT_EQ(Cell(grid, 2, CAttributeDialog::kNameColumn),
                  LoadResString(10018) + QStringLiteral(" 1"));
        TypeCell(grid, 2, CAttributeDialog::kNameColumn, QStringLiteral("C"));
        TypeCell(grid, 2, CAttributeDialog::kValueColumn, QStringLiteral("4"));
        grid.SetCurrentCell(RowOf(grid, QStringLiteral("A")), CAttributeDialog::kValueColumn);
        QTest::mouseClick(d.GetDeleteButton(), Qt::LeftButton);
        EXPECT_EQ(grid.GetRowCount(), 2);
        d.accept();
    });
    ASSERT_EQ(answer, QDialog::Accepted);
    EXPECT_EQ(dialog.GetAttribute(10), Set({{"B", "3"}, {"C", "4"}}));
    EXPECT_EQ(dialog.GetAttribute(11), Set({{"C", "4"}}));
}

// A name another row has is warned about when typed and stops OK when two
// names of one set would be equal ignoring case; empty names are refused.
TEST_F(AttributeDialogTest, ClashingNamesStopOk) {
    CAttributeDialog dialog(CAttributeDialog::kModeFeatures, nullptr);
    dialog.SetAttribute(Set({{"A", "1"}, {"a", "2"}}), 1);
    dialog.SetAttribute(Set({{"A", "1"}}), 2);
    dialog.SetAttribute(Set({{"b", "5"}}), 3);
    platform::MessageBoxRecorder boxes;
    const int answer = Run(dialog, [&boxes](CAttributeDialog& d) {
        CGridCtrl& grid = *d.GetGrid();
        const int b = RowOf(grid, QStringLiteral("b"));
        TypeCell(grid, b, CAttributeDialog::kNameColumn, QString());
        EXPECT_EQ(Cell(grid, b, CAttributeDialog::kNameColumn), QStringLiteral("b"));
        TypeCell(grid, b, CAttributeDialog::kNameColumn, QStringLiteral("A"));
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_EQ(boxes.Texts()[0], LoadResString(10015));
        // Renaming "A" to "a" clashes in the first set, which holds "a".
        TypeCell(grid, RowOf(grid, QStringLiteral("A")), CAttributeDialog::kNameColumn,
                 QStringLiteral("x"));
        TypeCell(grid, RowOf(grid, QStringLiteral("x")), CAttributeDialog::kNameColumn,
                 QStringLiteral("a"));
        d.accept();
        EXPECT_TRUE(d.isVisible()) << "OK is refused";
        EXPECT_EQ(boxes.Texts().back(), LoadResString(10013).arg(QStringLiteral("a")));
    });
    EXPECT_EQ(answer, QDialog::Rejected);
    EXPECT_EQ(dialog.GetAttribute(1), Set({{"A", "1"}, {"a", "2"}}));
}

// The copied table: a header of the names, one line per set with values,
// the feature numbers first when asked; tabs between fields, CR LF after
// each line.
TEST_F(AttributeDialogTest, CopiesTheAttributesAsATable) {
    Draw2dDocument document;
    const RecordId drawing = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    RecordId ids[2];
    for (RecordId& id : ids) {
        id = document.AddFeature(&line, drawing, 1);
    }
    CAttributeDialog dialog(CAttributeDialog::kModeFeatures, &document);
    dialog.SetAttribute(Set({{"A", "1"}, {"B", "2"}}), static_cast<std::int32_t>(ids[0]));
    dialog.SetAttribute(Set({{"A", "1"}}), static_cast<std::int32_t>(ids[1]));
    dialog.m_numbered = 1;
    const QString numbers[2] = {QString::number(document.GetFeature(ids[0])->GetFeatureNo()),
                                QString::number(document.GetFeature(ids[1])->GetFeatureNo())};
    Run(dialog, [&numbers](CAttributeDialog& d) {
        d.OnCopyAll();
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("No\tA\tB\r\n") + numbers[0] +
                                                         QStringLiteral("\t1\t2\r\n") + numbers[1] +
                                                         QStringLiteral("\t1\t\r\n"));
        // Selected rows only list their own names.
        d.GetNumberCheck()->setChecked(false);
        d.GetGrid()->SelectRow(1, true);
        d.OnCopy();
        // The second set has no B: its line is empty.
        EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("B\r\n2\r\n\r\n"));
    });
}

// Placed components' values: names are fixed, rows are neither added nor
// deleted, values edit; the definition mode shows the prompt check.
TEST_F(AttributeDialogTest, ComponentModesFixWhatTheyMust) {
    CAttributeDialog values(CAttributeDialog::kModeComponentValues, nullptr);
    values.SetAttribute(Set({{"P", "M8"}, {"Q", ""}}), 0);
    Run(values, [](CAttributeDialog& d) {
        EXPECT_FALSE(d.GetAddButton()->isEnabled());
        EXPECT_FALSE(d.GetDeleteButton()->isEnabled());
        EXPECT_FALSE(d.GetPromptCheck()->isVisible());
        EXPECT_FALSE(d.GetNumberCheck()->isVisible());
        EXPECT_EQ(d.windowTitle(), LoadResString(10012));
        CGridCtrl& grid = *d.GetGrid();
        EXPECT_FALSE(grid.BeginCellEdit(0, CAttributeDialog::kNameColumn));
        TypeCell(grid, 1, CAttributeDialog::kValueColumn, QStringLiteral("blue"));
        d.accept();
    });
    EXPECT_EQ(values.GetAttribute(0), Set({{"P", "M8"}, {"Q", "blue"}}));

    CAttributeDialog definition(CAttributeDialog::kModeDefinition, nullptr);
    definition.SetAttribute(Set({{"P", ""}}), 5);
    Run(definition, [](CAttributeDialog& d) {
        EXPECT_TRUE(d.GetPromptCheck()->isVisible());
        d.GetPromptCheck()->setChecked(true);
        QTest::mouseClick(d.GetAddButton(), Qt::LeftButton);
        d.accept();
    });
    EXPECT_EQ(definition.m_prompt, 1);
    ASSERT_EQ(definition.GetAttribute(5).GetAttributeCount(), 2);
    EXPECT_EQ(definition.GetAttribute(5).GetAttributeItem(1)->GetFlag(), 1);
}

}  // namespace
