// The line type table dialog driven as a user would: rows chosen, a line
// type added, changed, moved and deleted, wrong input refused.

#include "controls/CQK2DoubleEdit.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/LineTypeFeature.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "settings/CLineTypeListCtrl.h"
#include "settings/CLineTypeSettingDialog.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using D = CLineTypeSettingDialog;

// Works the line type table through the dialog's own controls and checks the result in the table
// the dialog gives back. The constructor loads the document's table and shows the dialog, so each
// test starts with the standard types listed. List rows and table positions differ by one, as the
// table's first entry is not listed: row 2 shows entry 3. User types come after the standard ones
// and are numbered from 16.
class LineTypeSettingDialog : public EnglishLanguageSuite {
protected:
    LineTypeSettingDialog() {
        dialog.SetLineTypeFeatureTable(*document.GetLineTypeFeatureTable(), &document);
        dialog.show();
        list = dialog.findChild<CLineTypeListCtrl*>(QString::number(D::kIdList));
    }
    // The default QWidget is enough to ask whether a control is enabled; typing and clicking need
    // the real type.
    template <typename Widget = QWidget>
    Widget* Ctrl(int id) {
        auto* widget = dialog.findChild<Widget*>(QString::number(id));
        EXPECT_NE(widget, nullptr) << id;
        return widget;
    }
    void Type(int id, const QString& text) {
        auto* edit = Ctrl<QLineEdit>(id);
        edit->selectAll();
        // keyClicks sends nothing for an empty text, so the selected content has to be deleted by
        // a key of its own. Otherwise the first character typed replaces it.
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Delete);
        }
        QTest::keyClicks(edit, text);
    }
    void Press(int id) { QTest::mouseClick(Ctrl<QPushButton>(id), Qt::LeftButton); }
    void Select(int row) { list->setCurrentItem(list->topLevelItem(row)); }
    int Row() const { return list->indexOfTopLevelItem(list->currentItem()); }
    // A user line type of that name with the segments typed.
    void AddLineType(const QString& name, const QStringList& segments) {
        Type(D::kIdName, name);
        Type(D::kIdCount, QString::number(segments.size()));
        for (int k = 0; k < segments.size(); ++k) {
            Type(D::kIdFirstSegment + k, segments[k]);
        }
        Press(D::kIdAdd);
    }
    const LineTypeFeatureTable& Table() const { return dialog.GetLineTypeFeatureTable(); }

    // Declared before the dialog, which is given a pointer to it, so that it is destroyed after
    // the dialog.
    Draw2dDocument document;
    CLineTypeSettingDialog dialog;
    CLineTypeListCtrl* list = nullptr;
};

TEST_F(LineTypeSettingDialog, StandardLineTypesAreShownButNotChanged) {
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->topLevelItemCount(), Table().GetLineTypeSize() - 1);
    Select(2);
    const LineTypeFeature& third = Table().GetAt(3);
    EXPECT_EQ(Ctrl<QLineEdit>(D::kIdName)->text(), third.GetLineTypeName());
    EXPECT_EQ(Ctrl<QLineEdit>(D::kIdCount)->text().toInt(), third.GetSegmentCount());
    // Add is left out of this list: only the buttons that would alter or move the selected
    // standard type must be off.
    for (const int id : {D::kIdChange, D::kIdDelete, D::kIdUp, D::kIdDown}) {
        EXPECT_FALSE(Ctrl(id)->isEnabled()) << id;
    }
    // Eight segments at most, unless line type 15 shows more.
    Type(D::kIdCount, QStringLiteral("9"));
    EXPECT_EQ(Ctrl<QLineEdit>(D::kIdCount)->text(), QStringLiteral("8"));
}

TEST_F(LineTypeSettingDialog, AddChangeMoveAndDeleteUserLineTypes) {
    platform::MessageBoxRecorder boxes;
    AddLineType(QStringLiteral("Dash A"), {QStringLiteral("4"), QStringLiteral("1")});
    AddLineType(QStringLiteral("Dash B"), {QStringLiteral("2"), QStringLiteral("2")});
    ASSERT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
    const LineTypeFeature* a = Table().GetLineTypeByName(QStringLiteral("Dash A"));
    ASSERT_NE(a, nullptr);
    // The first user type gets 16 and the next 17, independent of the rows they stand in.
    EXPECT_EQ(a->GetLineTypeNo(), 16);
    EXPECT_EQ(a->GetSegments(), (std::vector<double>{4.0, 1.0}));
    // Taken after both additions: Dash B stands in row last and Dash A in the row above it.
    const int last = list->topLevelItemCount() - 1;
    EXPECT_EQ(Row(), last) << "the added line type is selected";
    EXPECT_EQ(Table().GetLineTypeNoByName(QStringLiteral("Dash B")), 17);

    // The first user row does not move up, the last not down.
    Select(last - 1);
    EXPECT_FALSE(Ctrl(D::kIdUp)->isEnabled());
    EXPECT_TRUE(Ctrl(D::kIdDown)->isEnabled());
    Press(D::kIdDown);
    // The selection moves along with Dash A, so the typing and the change further down still apply
    // to it.
    EXPECT_EQ(Row(), last);
    EXPECT_EQ(list->topLevelItem(last)->text(0), QStringLiteral("Dash A"));
    EXPECT_FALSE(Ctrl(D::kIdDown)->isEnabled());

    Type(D::kIdName, QStringLiteral("Dash C"));
    Type(D::kIdFirstSegment, QStringLiteral("5"));
    Press(D::kIdChange);
    // Number 16 has survived both the move and the new name. Only the first segment was retyped,
    // so 4, 1 becomes 5, 1.
    const LineTypeFeature* changed = Table().GetLineTypeByNo(16);
    ASSERT_NE(changed, nullptr);
    EXPECT_EQ(changed->GetLineTypeName(), QStringLiteral("Dash C"));
    EXPECT_EQ(changed->GetSegments(), (std::vector<double>{5.0, 1.0}));

    // Deleting the last row selects the one before; the freed number is
    // taken again by the next line type added.
    Press(D::kIdDelete);
    EXPECT_FALSE(Table().IsExistLineTypeNo(16));
    // Dash B has moved up into this row and is now the last one.
    EXPECT_EQ(Row(), last - 1);
    AddLineType(QStringLiteral("Dash D"), {QStringLiteral("1")});
    // Dash B still holds 17, so the lowest free number is 16 again.
    EXPECT_EQ(Table().GetLineTypeNoByName(QStringLiteral("Dash D")), 16);
    EXPECT_TRUE(boxes.boxes.isEmpty()) << boxes.Texts().join(u'|');
}

TEST_F(LineTypeSettingDialog, WrongNamesSegmentsAndUsedLineTypesAreRefused) {
    AddLineType(QStringLiteral("Used"), {QStringLiteral("3"), QStringLiteral("1")});
    platform::MessageBoxRecorder boxes;
    const int size = Table().GetLineTypeSize();
    struct Case {
        const char* name;
        const char* segment;
        // 0 means that the wording is not compared; exactly one message is still required.
        unsigned message;
    };
    const Case cases[] = {
        {"", "1", 10265},
        {"Used", "1", 10266},
        {"Fresh", "0", 0},
        {"Fresh", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The names repeat among the cases, so the segment is needed to tell which one failed.
        SCOPED_TRACE(c.segment);
        // Cleared for each case, so the count of one below belongs to this attempt alone.
        boxes.boxes.clear();
        AddLineType(QString::fromLatin1(c.name), {QString::fromLatin1(c.segment)});
        EXPECT_EQ(Table().GetLineTypeSize(), size);
        ASSERT_EQ(boxes.boxes.size(), 1);
        if (c.message != 0) {
            EXPECT_EQ(boxes.Texts().first(), LoadResString(c.message));
        }
    }

    // A line type that a feature draws with stays.
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(1, 0));
    // 16 is the number that "Used" received as the first user type.
    line.SetLineTypeNo(16);
    document.AddFeature(&line);
    boxes.boxes.clear();
    // None of the refused attempts added a row, so the last one is still "Used".
    Select(list->topLevelItemCount() - 1);
    Press(D::kIdDelete);
    EXPECT_TRUE(Table().IsExistLineTypeNo(16));
    EXPECT_EQ(boxes.Texts(), QStringList{LoadResString(10267)});
}

}  // namespace
