#pragma once

#include "controls/CQK2ToolbarComboBoxButton.h"

class CSelectCurrentLineTypeComboBox;
class Draw2dDocument;
class NotifyInfoBase;

// The setting toolbar's picker of the current line type: it shows the bound
// document's current line type and, when the user picks another, makes it the
// document's current one for the features drawn next.
class CLineTypeToolbarComboBoxButton : public CQK2ToolbarComboBoxButton {
    Q_OBJECT

public:
    static constexpr unsigned kCommandId = 34647;
    static constexpr int kWidth = 135;

    explicit CLineTypeToolbarComboBoxButton(QObject* parent = nullptr);

    // Whether a change record concerns what the picker shows.
    static bool IsRelevantNotification(const NotifyInfoBase& info);
    void OnDocumentNotify(const NotifyInfoBase& info);
    // Binds the document (not owned; null for none); false without a combo.
    bool SetDocument(Draw2dDocument* document);
    Draw2dDocument* GetDocument() const { return m_document; }
    CSelectCurrentLineTypeComboBox* GetPicker() const;

protected:
    QComboBox* CreateCombo(QWidget* parent) override;
    void OnChangeParentWnd() override;

private:
    Draw2dDocument* m_document = nullptr;
};
