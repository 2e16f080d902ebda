// The precision lists of the unit formats: their samples per format, the
// selection they keep and the formats that leave them empty.

#include "settings/PrecisionComboBoxes.h"
#include "tests/support/EnglishLanguageSuite.h"

#include <QComboBox>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

class PrecisionComboBoxes : public EnglishLanguageSuite {};

// Copies the texts in list order, so an entry's position is its precision index.
QStringList Entries(const QComboBox& combo) {
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i) {
        entries.append(combo.itemText(i));
    }
    return entries;
}

TEST_F(PrecisionComboBoxes, LengthSamplesOfEveryFormat) {
    struct Case {
        int format;
        const char* first;
        const char* second;
        const char* last;
    };
    // Each row gives a format with its first, second and last sample. Every list has nine entries:
    // the decimal formats go from zero to eight decimals, the fraction formats from whole units to
    // 1/256, halving at each step.
    const Case cases[] = {
        {0, "0", "0.0", "0.00000000"},
        {1, "0'-0\"", "0'-0 1/2\"", "0'-0 1/256\""},
        {2, "0'-0\"", "0'-0.0\"", "0'-0.00000000\""},
        {3, "0E+01", "0.0E+01", "0.00000000E+01"},
        {4, "0", "0 1/2", "0 1/256"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        QComboBox combo;
        // The return value is the selection after filling. A new combo box has none, hence -1.
        EXPECT_EQ(FillLengthPrecisionComboBox(c.format, &combo), -1) << "nothing was selected";
        const QStringList entries = Entries(combo);
        ASSERT_EQ(entries.size(), 9);
        EXPECT_EQ(entries.first(), QString::fromUtf8(c.first));
        EXPECT_EQ(entries.at(1), QString::fromUtf8(c.second));
        EXPECT_EQ(entries.last(), QString::fromUtf8(c.last));
    }
}

TEST_F(PrecisionComboBoxes, LengthListKeepsTheChosenPrecisionAcrossFormats) {
    QComboBox combo;
    FillLengthPrecisionComboBox(0, &combo);
    // Index 3 is three decimals in format 0 and 1/8 in format 4, the third halving. The index is
    // carried over, not the sample's text.
    combo.setCurrentIndex(3);
    EXPECT_EQ(FillLengthPrecisionComboBox(4, &combo), 3);
    EXPECT_EQ(combo.currentText(), QStringLiteral("0 1/8"));
    // One format below the known range and one above it: both empty the list and drop the
    // selection.
    for (const int format : {-1, 5}) {
        EXPECT_EQ(FillLengthPrecisionComboBox(format, &combo), -1);
        EXPECT_EQ(combo.count(), 0);
        EXPECT_EQ(combo.currentIndex(), -1);
    }
}

TEST_F(PrecisionComboBoxes, AngleSamplesEndAtTheFormatsLastPrecision) {
    QComboBox combo;
    FillAnglePrecisionComboBox(0, &combo, QString());
    ASSERT_EQ(combo.count(), 9);
    for (const QString& entry : Entries(combo)) {
        EXPECT_TRUE(entry.endsWith(QString::fromUtf8("°"))) << entry.toStdString();
    }
    EXPECT_EQ(combo.itemText(2), QString::fromUtf8("0.00°"));
    combo.setCurrentIndex(8);
    // Degrees, minutes and seconds go to six decimals at most.
    EXPECT_EQ(FillAnglePrecisionComboBox(1, &combo, QString()), 6);
    EXPECT_EQ(combo.count(), 7);
    FillAnglePrecisionComboBox(2, &combo, QString());
    EXPECT_EQ(combo.count(), 9);
    EXPECT_EQ(combo.itemText(1), QStringLiteral("0.0r"));
    // The selection was cut from 8 to 6 by the shorter list and stays there. The earlier 8 is not
    // restored when nine entries are available again.
    EXPECT_EQ(combo.currentIndex(), 6);
    FillAnglePrecisionComboBox(3, &combo, QString());
    EXPECT_EQ(combo.itemText(0), QStringLiteral("0g"));
    EXPECT_EQ(FillAnglePrecisionComboBox(-1, &combo, QString()), -1);
    EXPECT_EQ(combo.count(), 0);
}

}  // namespace
