/*
 * Gives the shared style picture combo box the bitmap, first text id and count of four that make
 * it offer line caps.
 */
#include "controls/CLineCapComboBox.h"

namespace {

constexpr int kLineCapBitmap = 408;
constexpr unsigned kIdsFirstLineCap = 10252;
constexpr int kLineCapCount = 4;

}  // namespace

CLineCapComboBox::CLineCapComboBox(QWidget* parent)
    : CStyleImageComboBox(parent, kLineCapBitmap, kIdsFirstLineCap, kLineCapCount) {}
