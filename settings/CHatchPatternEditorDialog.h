#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QDialog>
#include <QStringList>

class Draw2dDocument;
class HatchPatternBase;
class HatchPatternPreview;
class QLineEdit;

// What the line and the shape pattern editors share: the caller's document
// and the names the pattern must not take, the name edit, the rendering,
// and typed values going into the pattern whenever the focus moves on to
// another field, so the rendering follows the typing.
class CHatchPatternEditorDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdName = 2405;
    static constexpr int kIdPreview = 2516;

    ~CHatchPatternEditorDialog() override;

    Draw2dDocument* m_document = nullptr;
    QStringList m_otherNames;

    // platform::kIdOk or kIdCancel.
    int DoModal();
    HatchPatternPreview* GetPreview() const { return m_preview; }

protected:
    explicit CHatchPatternEditorDialog(QWidget* parent);

    // Builds the controls, once, before the dialog first shows.
    virtual void InitDialog() = 0;
    // The fields to and from the members; false when one is refused.
    virtual bool Exchange(bool save) = 0;
    // Reads the fields into the pattern; false when one is refused.
    virtual bool CommitTyped() = 0;

    // Exchange(true) that a focus change it causes does not repeat.
    bool ReadControls();
    // Focus entering control commits what was typed elsewhere.
    void CommitOnFocus(QWidget* control);
    QLineEdit* MakeNameEdit(const QString& name);
    HatchPatternPreview* MakePreview(const HatchPatternBase* pattern);
    bool IsInitialised() const { return m_initialised; }

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    QLineEdit* m_name = nullptr;
    HatchPatternPreview* m_preview = nullptr;

private:
    void EnsureInitialised();

    bool m_initialised = false;
    bool m_reading = false;
};
