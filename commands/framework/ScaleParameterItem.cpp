/*
 * Holds a pair of scale factors and a default pair, and keeps both within one valid range.
 * SetValue and SetDefaultValue check through IsValidFactor, and ApplyDefaultValue and SetValueFrom
 * go through SetValue, so they meet the same check. The base class's empty and no-default marks
 * tell whether a pair counts; the numbers themselves don't show it.
 */
#include "commands/framework/ScaleParameterItem.h"

#include "commands/framework/NumericTextConversion.h"

#include <cmath>

namespace QK2Command {

namespace {
constexpr double kMinScaleFactor = 1e-10;
constexpr double kMaxScaleFactor = 1e15;
}  // namespace

ScaleParameterItem::ScaleParameterItem() : ParameterItemBase(kItemScale) {
    SetHistoryEnabled(true);
}

// The sign is ignored, so -2 passes. Zero fails the lower bound, 1e15 itself fails the upper one,
// and NaN fails both comparisons.
bool ScaleParameterItem::IsValidFactor(double factor) {
    const double size = std::fabs(factor);
    return size >= kMinScaleFactor && size < kMaxScaleFactor;
}

bool ScaleParameterItem::FormatScaleText(double x, double y, QString& text) {
    text.clear();
    QString xText;
    QString yText;
    if (!FormatDoubleText(x, xText, kLengthUnitDecimal, -1, -1) ||
        !FormatDoubleText(y, yText, kLengthUnitDecimal, -1, -1)) {
        return false;
    }
    // The two-argument form of arg fills both places in one pass, so nothing inside xText can be
    // taken for a place marker.
    text = QStringLiteral("%1, %2").arg(xText, yText);
    return true;
}

bool ScaleParameterItem::GetValue(double& x, double& y) const {
    if (IsEmpty()) {
        return false;
    }
    x = m_scaleX;
    y = m_scaleY;
    return true;
}

bool ScaleParameterItem::SetValue(double x, double y) {
    // Both factors are checked before either is stored, so a bad y can't leave a new x beside the
    // old y.
    if (!IsValidFactor(x) || !IsValidFactor(y)) {
        return false;
    }
    m_scaleX = x;
    m_scaleY = y;
    SetEmpty(false);
    return true;
}

bool ScaleParameterItem::SetDefaultValue(double x, double y) {
    if (!IsValidFactor(x) || !IsValidFactor(y)) {
        return false;
    }
    m_defaultX = x;
    m_defaultY = y;
    // Without this, ApplyDefaultValue would skip the pair. The current value and its empty mark
    // stay as they are.
    SetNoDefault(false);
    return true;
}

QString ScaleParameterItem::GetValueText() const {
    QString text;
    if (!IsEmpty()) {
        FormatScaleText(m_scaleX, m_scaleY, text);
    }
    return text;
}

void ScaleParameterItem::ApplyDefaultValue() {
    if (!HasNoDefault()) {
        SetValue(m_defaultX, m_defaultY);
    }
}

// Takes over the value only; this item's defaults stay. An empty source clears the item and counts
// as success, while a source of another type is refused.
bool ScaleParameterItem::SetValueFrom(const ParameterItemBase& source) {
    if (source.IsEmpty()) {
        Clear();
        return true;
    }
    const auto* scale = dynamic_cast<const ScaleParameterItem*>(&source);
    if (scale == nullptr) {
        return false;
    }
    return SetValue(scale->m_scaleX, scale->m_scaleY);
}

// Unlike SetValueFrom, this brings the defaults along and stores the numbers directly, without the
// range check.
void ScaleParameterItem::Copy(const ParameterItemBase& source) {
    ParameterItemBase::Copy(source);
    if (const auto* scale = dynamic_cast<const ScaleParameterItem*>(&source)) {
        m_scaleX = scale->m_scaleX;
        m_scaleY = scale->m_scaleY;
        m_defaultX = scale->m_defaultX;
        m_defaultY = scale->m_defaultY;
    }
}

bool ScaleParameterItem::IsEqual(const ParameterItemBase& other) const {
    bool equal = false;
    if (IsEqualByEmptiness(other, equal)) {
        return equal;
    }
    const auto* scale = dynamic_cast<const ScaleParameterItem*>(&other);
    // The factors are compared exactly, with no tolerance, and the defaults play no part.
    return scale != nullptr && m_scaleX == scale->m_scaleX && m_scaleY == scale->m_scaleY;
}

}  // namespace QK2Command
