/*
 * Keeps one angle, m_angle, and the text that shows it in step. Two flags tell where the text came
 * from: m_typed marks user edits, m_showsAngle a text written from the angle itself; with both
 * clear, the current index is a chosen preset. ParseAngle carries the text or preset into m_angle,
 * and ShowAngle carries it back and resets the flags.
 */
#include "controls/CAngularSnapComboBox.h"

#include "commands/framework/NumericTextConversion.h"
#include "core/tqge/TqGe.h"
#include "platform/LoadResString.h"

namespace {

// The degree mark appended to decimal degrees, and the characters taken as
// a trailing degree mark.
constexpr unsigned kIdsAngleDegreeMark = 11580;
constexpr unsigned kIdsDegreeMarkCharacters = 10010;
constexpr int kSnapPresets[] = {15, 30, 45, 60, 90};

QString SnapAngleText(double degrees) {
    QString text;
    if (!FormatAngleText(degrees, text, -1, -1, QString(), -1)) {
        return QString();
    }
    if (NumericTextConversion::GetUnitSettings().angleUnitFormat == kAngleUnitDegree) {
        text += LoadResString(kIdsAngleDegreeMark);
    }
    return text;
}

}  // namespace

CAngularSnapComboBox::CAngularSnapComboBox(QWidget* parent) : CQK2EditComboBox(parent) {
    // textEdited fires for user edits only, so the texts ShowAngle sets do not count as typed.
    connect(GetEdit(), &QLineEdit::textEdited, this, [this] { m_typed = true; });
    connect(this, &QComboBox::activated, this, [this] {
        m_typed = false;
        m_showsAngle = false;
        ParseAngle();
    });
    FillAngles();
}

int CAngularSnapComboBox::GetChosenIndex() const {
    return m_typed || m_showsAngle ? -1 : currentIndex();
}

bool CAngularSnapComboBox::SetAngle(double degrees) {
    const double angle = TqGe::CorrectAngle(degrees);
    // An unchanged angle leaves the box alone, including a text the user is still typing.
    if (angle != m_angle) {
        m_angle = angle;
        ShowAngle();
    }
    return true;
}

double CAngularSnapComboBox::GetAngle() {
    ParseAngle();
    return m_angle;
}

bool CAngularSnapComboBox::ParseAngle() {
    // The angle shown in its own form is not read back rounded.
    if (m_showsAngle && !m_typed) {
        return true;
    }
    if (const int chosen = GetChosenIndex(); chosen >= 0) {
        m_angle = itemData(chosen).toDouble();
        return true;
    }
    QString text = currentText();
    // Just one trailing mark is dropped, so "22.5°" is parsed as "22.5".
    if (!text.isEmpty() && LoadResString(kIdsDegreeMarkCharacters).contains(text.back())) {
        text.chop(1);
    }
    double degrees = 0.0;
    if (text.isEmpty() || !ParseAngleText(text, degrees)) {
        // m_angle is untouched here, which is how GetAngle falls back to the previous angle.
        return false;
    }
    m_angle = TqGe::CorrectAngle(degrees);
    return true;
}

void CAngularSnapComboBox::ShowAngle() {
    // The lookup needs an equal value, which is why FillAngles stores the presets as doubles: 45
    // finds index 2, 22.5 gives -1 and is shown as text.
    const int preset = findData(m_angle);
    if (preset >= 0 && preset != GetChosenIndex()) {
        const QSignalBlocker blocker(this);
        setCurrentIndex(preset);
        // The same index again leaves a typed text in place.
        setEditText(itemText(preset));
        m_typed = false;
        m_showsAngle = false;
        return;
    }
    const QString text = SnapAngleText(m_angle);
    if (!text.isEmpty() && text != currentText()) {
        const QSignalBlocker blocker(this);
        setEditText(text);
    }
    m_typed = false;
    m_showsAngle = true;
}

void CAngularSnapComboBox::FillAngles() {
    const QSignalBlocker blocker(this);
    clear();
    for (const int preset : kSnapPresets) {
        addItem(SnapAngleText(preset), static_cast<double>(preset));
    }
    // No preset may count as chosen after the refill, or ShowAngle could take it for the one
    // already shown.
    setCurrentIndex(-1);
    m_typed = false;
    m_showsAngle = false;
    ShowAngle();
}

void CAngularSnapComboBox::OnEditEnter() {
    if (!ParseAngle()) {
        SelectWholeText();
        return;
    }
    // The accepted text is rewritten in the program's format before the base class handles Enter.
    ShowAngle();
    CQK2EditComboBox::OnEditEnter();
}

void CAngularSnapComboBox::OnEditCancel() {
    ShowAngle();
    CQK2EditComboBox::OnEditCancel();
}
