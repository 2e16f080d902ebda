/*
 * Gives the shared style picture combo box the bitmap, first text id and count of three that make
 * it offer line joins.
 */
#include "controls/CLineJoinComboBox.h"

namespace {

constexpr int kLineJoinBitmap = 409;
constexpr unsigned kIdsFirstLineJoin = 10260;
constexpr int kLineJoinCount = 3;

}  // namespace

CLineJoinComboBox::CLineJoinComboBox(QWidget* parent)
    : CStyleImageComboBox(parent, kLineJoinBitmap, kIdsFirstLineJoin, kLineJoinCount) {}
