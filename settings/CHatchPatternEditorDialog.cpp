/*
 * Runs the shared life of a pattern editor: the controls are built once, on DoModal or the first
 * show, and an event filter commits typed values as focus enters a registered control.
 */
#include "settings/CHatchPatternEditorDialog.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "platform/MessageBox.h"
#include "settings/HatchPatternPreview.h"

#include <QEvent>
#include <QLineEdit>

CHatchPatternEditorDialog::CHatchPatternEditorDialog(QWidget* parent) : QDialog(parent) {}

CHatchPatternEditorDialog::~CHatchPatternEditorDialog() = default;

int CHatchPatternEditorDialog::DoModal() {
    EnsureInitialised();
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}

void CHatchPatternEditorDialog::showEvent(QShowEvent* event) {
    EnsureInitialised();
    QDialog::showEvent(event);
}

void CHatchPatternEditorDialog::EnsureInitialised() {
    // The flag goes up only after InitDialog returns, so focus events raised while the controls
    // are being built do not commit half-filled fields.
    if (!m_initialised) {
        InitDialog();
        m_initialised = true;
    }
}

bool CHatchPatternEditorDialog::ReadControls() {
    // A nested call gets the same false as a refused field, so callers must take false as "do
    // nothing further".
    if (m_reading) {
        return false;
    }
    m_reading = true;
    const bool read = Exchange(true);
    m_reading = false;
    return read;
}

void CHatchPatternEditorDialog::CommitOnFocus(QWidget* control) {
    control->installEventFilter(this);
}

bool CHatchPatternEditorDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && m_initialised) {
        CommitTyped();
    }
    // The event is passed on after the commit, so the control still receives its focus.
    return QDialog::eventFilter(watched, event);
}

QLineEdit* CHatchPatternEditorDialog::MakeNameEdit(const QString& name) {
    m_name = new QLineEdit(this);
    m_name->setObjectName(QString::number(kIdName));
    m_name->setMaxLength(HatchPatternBase::kMaxNameLength);
    m_name->setText(name);
    CommitOnFocus(m_name);
    return m_name;
}

HatchPatternPreview* CHatchPatternEditorDialog::MakePreview(const HatchPatternBase* pattern) {
    m_preview = new HatchPatternPreview(this);
    m_preview->setObjectName(QString::number(kIdPreview));
    m_preview->setMinimumSize(220, 220);
    // Without a document the preview gets layer -1.
    m_preview->SetPattern(m_document, pattern,
                          m_document != nullptr ? m_document->GetCurrentLayerID() : -1);
    return m_preview;
}
