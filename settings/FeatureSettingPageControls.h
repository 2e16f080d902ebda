#pragma once

// Controls and data exchange that the dimension and lead setting pages
// share: check boxes that can show "differs" while several features are
// edited, lists whose texts are one string-table entry, the text font's
// fields and the line type and width pickers with the layer's entry.

#include "core/vivoru/settings/TextSetting.h"

#include <QList>
#include <QString>

#include <cstdint>

namespace platform {
class DataExchange;
}
class CQK2DoubleEdit;
class CQK2FontComboBox;
class CSelectLineTypeComboBox;
class CSelectLineWidthComboBox;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QWidget;

namespace featurepage {

// A check box that, when threeState, starts able to show the indeterminate
// state; the first click leaves it for good (an unchecked box becomes
// checked, one that differs unchecked), so "differs" cannot be chosen again.
QCheckBox* MakeStateCheck(QWidget* parent, int id, unsigned textId, bool threeState);
// Run on a click of a three-state box: the rule above, for boxes made
// elsewhere.
void ApplyThreeStateRule(QCheckBox* box);
// A drop-down list whose items are the entry's texts divided by "|".
QComboBox* MakeSplitList(QWidget* parent, int id, unsigned textId);
// A precision after its list was filled for another format: kept when the
// list has it, else the list's last entry (-1 for an empty list).
int KeepPrecisionInList(int precision, const QComboBox* list);

// The font name: saving takes the chosen family ("\n" for none in
// selected-feature mode); loading drops the vertical-writing "@" prefix and
// chooses the family (a family not installed stays the remembered name), or
// clears the choice for "\n".
void ExchangeFontName(platform::DataExchange& dx, CQK2FontComboBox* combo, QString& name,
                      bool selectedFeatureMode);

// The text font's group of the dimension text and lead pages: the font
// (2058), height (2060), width ratio (2158), slant (2049), character
// spacing (2052), each edit with its spin, and bold (2164). With four
// columns the edits go two a row. The caller connects and watches them.
struct FontGroup {
    QGroupBox* box = nullptr;
    QGridLayout* grid = nullptr;
    CQK2FontComboBox* font = nullptr;
    QCheckBox* bold = nullptr;
    // Height, width ratio, slant, spacing.
    QList<CQK2DoubleEdit*> edits;
    // The first free row of grid.
    int nextRow = 0;
};
FontGroup MakeFontGroup(QWidget* parent, bool threeState, int columns);

// A ratio shown in percent (the unset marker stays), and the ratio of a
// percentage: the ratio the page was loaded with when the percentage is
// still the one it showed, since ratio * 100 / 100 need not give the ratio
// back and an unchanged page must not change the setting.
double PercentOfRatio(double ratio);
double RatioOfPercent(double percent, double loadedRatio);

// The fields a page edits of a text font; the width ratio in percent.
struct FontFields {
    QString name;
    double height = 0.0;
    double widthPercent = 100.0;
    double loadedWidthRatio = 1.0;
    int bold = 0;
    double slant = 0.0;
    double spacing = 0.0;
};
FontFields ReadFontFields(const TextSetting& font);
// Writes each field that is valid for the font or is its unset marker; any
// other keeps the font's value.
void WriteFontFields(const FontFields& fields, TextSetting& font);
// A colour number the font may take: 0 to 256, -1 or the unset 0x7FFF.
bool IsFontColorNumber(int colorNo);

void ExchangeLineType(platform::DataExchange& dx, CSelectLineTypeComboBox* picker,
                      std::int16_t& lineTypeNo, const LineTypeFeatureTable* table,
                      std::int16_t layerLineTypeNo);
void ExchangeLineWidth(platform::DataExchange& dx, CSelectLineWidthComboBox* picker,
                       std::int16_t& lineWidthNo, const LineWidthFeatureTable* table,
                       std::int16_t layerLineWidthNo);

}  // namespace featurepage
