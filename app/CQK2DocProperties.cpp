/*
 * Runs the modal property sheet for the document and takes over its values only after OK, with the
 * application's main frame as parent or, when there is none, the active window.
 */
#include "app/CQK2Doc.h"

#include "app/CDocumentPropertiesPropertySheet.h"
#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "platform/MessageBox.h"

#include <QApplication>

void CQK2Doc::OnDocumentProperties() {
    CQK2App* app = CQK2App::GetCurrent();
    QWidget* parent = app != nullptr && app->GetMainFrame() != nullptr
                          ? static_cast<QWidget*>(app->GetMainFrame())
                          : QApplication::activeWindow();
    CDocumentPropertiesPropertySheet sheet(parent, -1);
    sheet.SetDocument(this);
    if (sheet.DoModal() != platform::kIdOk) {
        return;
    }
    QK2DocumentProperties edited = m_properties;
    sheet.ApplyTo(edited);
    // OK without a real change leaves the modified flag alone.
    if (!edited.HasSameValues(m_properties)) {
        m_properties = edited;
        SetModifiedFlag(true);
    }
}
