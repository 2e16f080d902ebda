#pragma once

#include "controls/CQK2ToolbarComboBoxButton.h"
#include "core/vivoru/model/NotifyInfoBase.h"

class Draw2dDocument;

// What the colour, line type and line width buttons share: a picker of a
// document's current value (Picker: SetDocument, UpdateFromDocument), bound
// to the document given, kept for a combo made later, and refreshed from
// the change records the button takes.
template <class Picker>
class CCurrentPickerToolbarButton : public CQK2ToolbarComboBoxButton {
public:
    CCurrentPickerToolbarButton(unsigned commandId, int width, QObject* parent)
        : CQK2ToolbarComboBoxButton(commandId, width, parent) {}

    Picker* GetPicker() const { return qobject_cast<Picker*>(GetCombo()); }
    Draw2dDocument* GetDocument() const { return m_document; }

    bool SetDocument(Draw2dDocument* document) override {
        m_document = document;
        Picker* picker = GetPicker();
        if (picker == nullptr) {
            return false;
        }
        picker->SetDocument(document);
        Repaint();
        return true;
    }

    // Another document binds the picker; any other record shows the
    // document's value again.
    void OnDocumentNotify(const NotifyInfoBase& info) override {
        Picker* picker = GetPicker();
        if (picker == nullptr) {
            return;
        }
        if (info.GetKind() == NotifyKind::kDocumentActivated) {
            SetDocument(info.GetDocument());
            return;
        }
        ShowFromDocument(*picker, info);
        Repaint();
    }

protected:
    virtual void ShowFromDocument(Picker& picker, const NotifyInfoBase& /*info*/) {
        picker.UpdateFromDocument();
    }
    QComboBox* CreateCombo(QWidget* parent) override { return new Picker(parent); }
    void OnChangeParentWnd() override { SetDocument(m_document); }

private:
    Draw2dDocument* m_document = nullptr;
};
