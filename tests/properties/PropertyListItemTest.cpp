/*
 * Checks what the rows of a property list say and keep, in two settings. Rows made directly from a
 * parameter item are asked for their label and value texts and are cloned through the base class.
 * Rows added to the fixture's list are asked for what depends on the list around them: the history
 * entries of their editor, whether their value counts as complete, and the shortcut shown with the
 * label. Expected texts for measured values come from formatting helpers instead of literals, so
 * the cases do not spell out a number format.
 */
#include "commands/framework/AngleParameterItem.h"
#include "commands/framework/DoubleParameterItem.h"
#include "commands/framework/FeatureSequenceListParameterItem.h"
#include "commands/framework/FeatureSequenceParameterItem.h"
#include "commands/framework/IntegerParameterItem.h"
#include "commands/framework/LengthParameterItem.h"
#include "commands/framework/ListParameterItem.h"
#include "commands/framework/MultiParameterItem.h"
#include "commands/framework/PointArrayParameterItem.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/framework/ScaleParameterItem.h"
#include "commands/framework/TextParameterItem.h"
#include "platform/CommandRouter.h"
#include "tests/properties/PropertyListFixture.h"

#include <QAction>
#include <QComboBox>

#include <gtest/gtest.h>

using namespace QK2Command;
using proptest::PropertyListFixture;
using proptest::RowOf;

namespace {

class PropertyListItemText : public EnglishLanguageSuite {
protected:
    // The reset is called without an object, so the unit settings are shared by the whole process.
    // Resetting them before each test keeps units set elsewhere out of the texts compared here.
    void SetUp() override { NumericTextConversion::ResetUnitSettings(); }
};

using proptest::Formatted;

TEST_F(PropertyListItemText, LabelIsTheItemNameInParenthesesWhenOptional) {
    LengthParameterItem length;
    length.SetNameText(QStringLiteral("Length"));
    EXPECT_EQ(RowOf(length)->GetLabelText(), QStringLiteral("Length"));
    // The parentheses need a name to enclose. With the flag still set, the empty name further down
    // has to give an empty label and not "()".
    length.SetLabelInParentheses(true);
    EXPECT_EQ(RowOf(length)->GetLabelText(), QStringLiteral("(Length)"));
    length.SetNameText(QString());
    EXPECT_EQ(RowOf(length)->GetLabelText(), QString());

    // This row has no parameter item behind it, so its label comes from SetLabel, and as a header
    // it has to give an empty value text.
    PropertyListItem header;
    header.SetLabel(QStringLiteral("Modifier"));
    EXPECT_EQ(header.GetLabelText(), QStringLiteral("Modifier"));
    header.SetHeader(true);
    EXPECT_TRUE(header.GetValueText().isEmpty());
}

TEST_F(PropertyListItemText, ValueTextFollowsTheItemType) {
    DoubleParameterItem number;
    number.SetValue(2.5);
    LengthParameterItem length;
    length.SetValue(12.5);
    AngleParameterItem angle;
    // The same 30 goes to the item and to FormatAngleText, so the comparison holds whatever unit
    // the number is taken in.
    angle.SetValue(30);
    QString angleText;
    FormatAngleText(30, angleText);
    IntegerParameterItem integer;
    integer.SetValue(-7);
    TextParameterItem text;
    text.SetText(QStringLiteral("Note"));
    ListParameterItem chosen;
    chosen.SetOptionsFromString(QStringLiteral("Left|Right"));
    // Indexes count from zero, so 1 picks "Right" out of "Left|Right". The next list has the same
    // options but no selection, and its row must stay empty instead of showing the first option.
    chosen.SetSelectedIndex(1);
    ListParameterItem unchosen;
    unchosen.SetOptionsFromString(QStringLiteral("Left|Right"));
    ScaleParameterItem scale;
    // The expected text for this case is asked of the item itself, so the case checks that the row
    // passes the text on, not how 2 and 3 are written.
    scale.SetValue(2, 3);
    PointParameterItem point;
    point.SetValue(TqGePnt2d(1, 2));
    QString pointText;
    FormatPointText(TqGePnt2d(1, 2), pointText);
    PointArrayParameterItem points;
    points.SetPoints({TqGePnt2d(0, 0), TqGePnt2d(1, 0), TqGePnt2d(1, 1)});
    FeatureSequenceParameterItem sequence;
    sequence.AppendFeature(1, 10, TqGePnt2d(0, 0));
    sequence.AppendFeature(1, 11, TqGePnt2d(1, 0));
    FeatureSequenceListParameterItem openList;
    // One feature, a finish, then three more features without a finish give "1 + 3 picked": the
    // counts are kept per sequence. The closed list below finishes its one sequence and gives "1
    // picked", with no "+ 0" for a sequence not yet begun.
    openList.AddFeature(1, 10, TqGePnt2d(0, 0));
    openList.FinishLastSequence();
    openList.AddFeature(1, 11, TqGePnt2d(0, 0));
    openList.AddFeature(1, 12, TqGePnt2d(0, 0));
    openList.AddFeature(1, 13, TqGePnt2d(0, 0));
    FeatureSequenceListParameterItem closedList;
    closedList.AddFeature(1, 10, TqGePnt2d(0, 0));
    closedList.FinishLastSequence();
    const PointArrayParameterItem noPoints;
    const FeatureSequenceParameterItem noSequence;
    const LengthParameterItem noLength;
    MultiParameterItem multi;
    // The item accepts two kinds but holds a length of 4, so its row must show exactly what a
    // plain length of 4 would show.
    multi.SetAcceptedKinds(kMultiAcceptLength | kMultiAcceptPoint);
    LengthParameterItem multiLength;
    multiLength.SetValue(4);
    multi.SetLength(multiLength);

    // The table holds references to the items above, so they must stay alive until the loop ends.
    // Going through ParameterItemBase means the row has to find the right text from the item's
    // real type.
    const struct {
        const char* what;
        const ParameterItemBase& item;
        QString expected;
    } cases[] = {
        {"double", number, Formatted(2.5)},
        {"length", length, Formatted(12.5)},
        {"angle", angle, angleText},
        {"integer", integer, QStringLiteral("-7")},
        {"text", text, QStringLiteral("Note")},
        {"chosen list", chosen, QStringLiteral("Right")},
        {"list without choice", unchosen, QString()},
        {"scale", scale, scale.GetValueText()},
        {"point", point, pointText},
        {"point array", points, QStringLiteral("3 :")},
        {"empty point array", noPoints, QStringLiteral("0 :")},
        {"sequence", sequence, QStringLiteral("2 picked")},
        {"empty sequence", noSequence, QString()},
        {"sequences, the last open", openList, QStringLiteral("1 + 3 picked")},
        {"sequences, all finished", closedList, QStringLiteral("1 picked")},
        {"multi holding a length", multi, Formatted(4)},
        {"empty length", noLength, QString()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RowOf(c.item)->GetValueText(), c.expected) << c.what;
    }
}

// A row class of an owner, with a field of its own.
class TaggedRow : public PropertyListItem {
public:
    // The clone has to be created as a TaggedRow here, because the base class knows nothing of
    // this type. Copy then fills both the base part and the tag, so a new field needs a change in
    // Copy alone.
    std::unique_ptr<PropertyListItem> Clone() const override {
        auto row = std::make_unique<TaggedRow>();
        row->Copy(*this);
        return row;
    }
    // The base part is copied first, then the tag if the source is a TaggedRow too. Copying from a
    // plain row leaves the tag as it was.
    void Copy(const PropertyListItem& other) override {
        PropertyListItem::Copy(other);
        if (const auto* tagged = dynamic_cast<const TaggedRow*>(&other)) {
            tag = tagged->tag;
        }
    }
    int tag = 0;
};

TEST_F(PropertyListItemText, ClonesAreOfTheRowsClassAndOwnTheirValue) {
    TaggedRow row;
    row.tag = 7;
    row.SetHasNext(true);
    // A negative level is refused and reported with false. The level 2 set next is the one the
    // clone must carry.
    EXPECT_FALSE(row.SetIndentLevel(-1));
    EXPECT_TRUE(row.SetIndentLevel(2));
    LengthParameterItem length;
    length.SetValue(3);
    // The returned pointer is the item the row stores. It differs from the address passed in, so
    // the row keeps an object of its own and does not depend on the local variable.
    const ParameterItemBase* stored = row.SetValue(&length);
    EXPECT_NE(stored, &length);

    // Cloning through a base reference shows that the virtual call reaches TaggedRow. A list that
    // knows its rows only as PropertyListItem relies on the same thing.
    const PropertyListItem& base = row;
    std::unique_ptr<PropertyListItem> clone = base.Clone();
    auto* tagged = dynamic_cast<TaggedRow*>(clone.get());
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->tag, 7);
    EXPECT_TRUE(tagged->HasNext());
    EXPECT_EQ(tagged->GetIndentLevel(), 2);
    ASSERT_NE(tagged->GetValue(), nullptr);
    EXPECT_NE(tagged->GetValue(), row.GetValue());
    // Different pointers alone would not rule out shared data behind them, so the clone's value is
    // changed to 9 and the original must still read 3. The casts hold because the stored item was
    // made from a LengthParameterItem.
    static_cast<LengthParameterItem*>(tagged->GetValue())->SetValue(9);
    EXPECT_EQ(static_cast<LengthParameterItem*>(row.GetValue())->GetValue(), 3.0);
}

class PropertyListItemInList : public PropertyListFixture {};

TEST_F(PropertyListItemInList, DropDownOffersTheHistoryOfTheRowsKind) {
    ParameterHistory history;
    // The values are recorded as 1, then 2, and the drop-down is expected to list 2 before 1: the
    // latest entry comes first.
    for (const double value : {1.0, 2.0}) {
        LengthParameterItem length;
        length.SetValue(value);
        history.AddValue(length);
    }
    AngleParameterItem angle;
    angle.SetValue(45);
    history.AddValue(angle);
    list->SetParameterHistory(&history);

    MultiParameterItem lengths;
    // This row accepts lengths and points, and must offer the two recorded lengths but not the
    // angle. The row accepting angles must offer the 45 alone.
    lengths.SetAcceptedKinds(kMultiAcceptLength | kMultiAcceptPoint);
    lengths.SetHistoryEnabled(true);
    MultiParameterItem angles;
    angles.SetAcceptedKinds(kMultiAcceptAngle);
    angles.SetHistoryEnabled(true);
    LengthParameterItem current;
    current.SetValue(7);
    const int lengthRow = Add(lengths);
    const int angleRow = Add(angles);
    const int currentRow = Add(current);

    // The row is selected first, since its editor is asked for right after. If the editor is no
    // combo box, both lists stay empty and the comparisons fail cleanly instead of following a
    // null pointer.
    const auto entries = [this](int row) {
        list->SelectItem(row);
        auto* combo = qobject_cast<QComboBox*>(list->GetItem(row)->GetEditor());
        QStringList texts;
        QList<int> data;
        if (combo != nullptr) {
            for (int i = 0; i < combo->count(); ++i) {
                texts << combo->itemText(i);
                data << combo->itemData(i).toInt();
            }
        }
        return std::make_pair(texts, data);
    };
    EXPECT_EQ(entries(lengthRow).first, QStringList({Formatted(2), Formatted(1)}));
    QString angleText;
    FormatAngleText(45, angleText);
    EXPECT_EQ(entries(angleRow).first, QStringList({angleText}));
    // A value that is not among the recorded ones comes first, outside the history.
    const auto [texts, data] = entries(currentRow);
    EXPECT_EQ(texts, QStringList({Formatted(7), Formatted(2), Formatted(1)}));
    // The data of an entry is its position in the history of that kind: 2 is at 0 and 1 at 1. The
    // current value 7 was not recorded and is marked with -1.
    EXPECT_EQ(data, QList<int>({-1, 0, 1}));
}

TEST_F(PropertyListItemInList, BoldLabelsNeedACompleteValue) {
    list->SetBoldComplete(true);
    PointArrayParameterItem points;
    points.SetPoints({TqGePnt2d(0, 0), TqGePnt2d(1, 1)});
    const int open = Add(points);
    // The same item is changed and added a second time, so the first row must hold a copy taken
    // while the item was unfinished. Both rows have two points; the finished flag alone makes the
    // second complete.
    points.SetFinished(true);
    const int finished = Add(points);
    LengthParameterItem length;
    const int empty = Add(length);
    length.SetValue(1);
    const int set = Add(length);

    EXPECT_FALSE(list->GetItem(open)->IsValueComplete());
    EXPECT_TRUE(list->GetItem(finished)->IsValueComplete());
    EXPECT_FALSE(list->GetItem(empty)->IsValueComplete());
    EXPECT_TRUE(list->GetItem(set)->IsValueComplete());
    // The row's value is still set, yet it no longer counts as complete: the answer depends on the
    // list's setting as well as on the value.
    list->SetBoldComplete(false);
    EXPECT_FALSE(list->GetItem(set)->IsValueComplete());
}

TEST_F(PropertyListItemInList, ShortcutOfTheHistoryCommandIsShownWithTheLabel) {
    platform::CommandRouter router;
    QAction* next =
        router.CreateAction(PropertyListItem::kNextLengthCommand, QString(), window.get());
    // No row is told about this key. The "(F5)" expected below has to come from the action that
    // carries the command.
    next->setShortcut(QKeySequence(Qt::Key_F5));
    window->addAction(next);
    LengthParameterItem length;
    length.SetNameText(QStringLiteral("Length"));
    const int row = Add(length);
    PointParameterItem point;
    const int pointRow = Add(point);

    EXPECT_EQ(list->GetItem(row)->GetShortcutText(), QStringLiteral("(F5)"));
    EXPECT_TRUE(list->GetItem(pointRow)->GetShortcutText().isEmpty());
    const QRect plain = list->GetLabelTextExtent(row, false);
    const QRect withKey = list->GetLabelTextExtent(row, true);
    // The widths are compared with each other because the pixel size of the text depends on the
    // font in use.
    EXPECT_GT(withKey.width(), plain.width());
}

}  // namespace
