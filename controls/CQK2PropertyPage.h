#pragma once

#include "platform/PropertyPage.h"

class QDialog;

// The base of every options and feature-setting page. A page is no tab of
// a sheet: a tree dialog shows the page chosen in its tree as a child, and
// takes the page's window down again when another is chosen. The page
// object lives on between its windows and keeps its values in members, so
// that a page chosen again builds its controls anew and shows those values.
class CQK2PropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    CQK2PropertyPage();
    // The page of that template (its layout and help id) and caption string.
    explicit CQK2PropertyPage(unsigned templateId, unsigned captionId = 0);
    ~CQK2PropertyPage() override;

    unsigned GetTemplateId() const { return m_templateId; }
    // The caption string's text; empty without one.
    QString GetCaption() const;
    // The help id the dialog follows while the page shows: the template id.
    unsigned GetHelpId() const { return m_templateId; }

    // Builds the page's window as a child of the tree dialog: the controls
    // (CreateControls), then their values (OnInitDialog). False, with
    // nothing built, when the controls cannot be made or the page already
    // has a window.
    bool CreatePage(QDialog* parent);
    // Takes the window down: the controls go, the page object stays and
    // leaves the dialog.
    void DestroyPage();
    bool IsPageCreated() const { return m_created; }

protected:
    // Makes the page's controls on the page; false when they cannot be made.
    virtual bool CreateControls() { return true; }
    void DoDataExchange(platform::DataExchange& dx) override;

private:
    unsigned m_templateId = 0;
    unsigned m_captionId = 0;
    bool m_created = false;
};
