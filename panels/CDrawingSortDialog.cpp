/*
 * Shows names in a sortable list where each entry carries its record id, and hands back the ids in
 * the order the user leaves them. Fill rebuilds the whole list from the document, mode, paper id
 * and start entry, and runs after the document or the mode is set, so the setters can be called in
 * any order. Moves made before such a call are lost. The result is written only in accept, so it
 * stays empty until the first OK and Cancel leaves it alone.
 */
#include "panels/CDrawingSortDialog.h"

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "panels/CSortListBox.h"
#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"

#include <QDialogButtonBox>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : unsigned {
    kIdsDrawingsText = 10149,
    kIdsDrawingsTitle = 10150,
    kIdsLayoutsText = 10151,
    kIdsLayoutsTitle = 10152,
};

}  // namespace

// Fill comes last because it writes to the label and the list. At this point there is no document,
// so it sets only the texts and leaves the list empty.
CDrawingSortDialog::CDrawingSortDialog(QWidget* parent) : QDialog(parent) {
    m_text = new QLabel(this);
    m_text->setObjectName(QString::number(kIdText));
    m_list = new CSortListBox(this);
    m_list->GetList()->setObjectName(QString::number(kIdList));
    m_list->GetUpButton()->setObjectName(QString::number(kIdUp));
    m_list->GetDownButton()->setObjectName(QString::number(kIdDown));
    // Lets a mnemonic in the label's text move the focus to the list.
    m_text->setBuddy(m_list->GetList());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    m_help = AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_text);
    layout->addWidget(m_list, 1);
    layout->addWidget(buttons);
    m_list->setFocus();
    Fill();
}

CDrawingSortDialog::~CDrawingSortDialog() = default;

QListWidget* CDrawingSortDialog::GetList() const {
    return m_list->GetList();
}

QPushButton* CDrawingSortDialog::GetUpButton() const {
    return m_list->GetUpButton();
}

QPushButton* CDrawingSortDialog::GetDownButton() const {
    return m_list->GetDownButton();
}

void CDrawingSortDialog::SetDocument(Draw2dDocument* document) {
    m_document = document;
    Fill();
}

// The entry is stored as well as selected, because each Fill clears the list and has to select it
// again.
void CDrawingSortDialog::SetStartEntry(int entry) {
    m_startEntry = entry;
    m_list->SelectRow(entry);
}

// The paper id matters only for layouts; in the drawings mode it is stored but not used. Setting
// the same mode again still refills the list.
int CDrawingSortDialog::SetMode(int mode, RecordId paperId) {
    if (mode != kModeDrawings && mode != kModeLayouts) {
        return 0;
    }
    m_mode = mode;
    m_paperId = paperId;
    Fill();
    return 1;
}

// The order counts: entries are sized once they all exist, since the widest one sets the width,
// and the start row is selected last because clearing drops any selection.
void CDrawingSortDialog::Fill() {
    const bool layouts = m_mode == kModeLayouts;
    m_text->setText(LoadResString(layouts ? kIdsLayoutsText : kIdsDrawingsText));
    setWindowTitle(LoadResString(layouts ? kIdsLayoutsTitle : kIdsDrawingsTitle));
    m_list->Clear();
    if (m_document != nullptr) {
        if (layouts) {
            FillLayouts();
        } else {
            FillDrawings();
        }
        SizeEntries();
    }
    m_list->SelectRow(m_startEntry);
}

// Leaves the list empty when the id is 0, is not found or belongs to a part drawing, as only
// papers have layouts to sort here.
void CDrawingSortDialog::FillLayouts() {
    // Id 0 is no record; the document refuses to look it up.
    const DrawingFeatureBase* paper =
        m_paperId != 0 ? m_document->ChangeDrawingFeature(m_paperId) : nullptr;
    if (paper == nullptr || !paper->IsPaperFeature()) {
        return;
    }
    // In the order the layouts are drawn, the order the result replaces: the
    // order they were made in would reorder them on an OK without a move.
    for (const RecordId layoutId : paper->GetPartLayoutOrderList()) {
        const PartDrawingLayout* layout = paper->GetPartLayoutByID(layoutId);
        if (layout == nullptr) {
            continue;
        }
        // A layout whose drawing is the paper itself is listed under the paper's name; the others
        // use their own layout name.
        const QString name = layout->GetDrawingID() == paper->GetDrawingID()
                                 ? paper->GetDrawingName()
                                 : layout->GetLayoutName();
        m_list->AddEntry(name, layoutId);
    }
}

// Lists papers and part drawings alike, in the document's index order, so the result covers the
// full drawing order.
void CDrawingSortDialog::FillDrawings() {
    const int count = m_document->GetDrawingFeatureCount();
    for (int i = 0; i < count; ++i) {
        if (const DrawingFeatureBase* drawing = m_document->GetDrawingFeatureByIndex(i)) {
            m_list->AddEntry(drawing->GetDrawingName(), drawing->GetDrawingID());
        }
    }
}

// All rows get the same size. With a font height of 16 and a longest name of 120 pixels, each row
// becomes 130 wide and 20 high.
void CDrawingSortDialog::SizeEntries() {
    QListWidget* list = m_list->GetList();
    const QFontMetrics metrics(list->font());
    int widest = 0;
    for (int row = 0; row < list->count(); ++row) {
        widest = std::max(widest, metrics.horizontalAdvance(list->item(row)->text()));
    }
    // Rows a little taller than the text, and wide enough to scroll to the
    // end of the longest name.
    const QSize size(widest + 10, metrics.height() * 5 / 4);
    for (int row = 0; row < list->count(); ++row) {
        list->item(row)->setSizeHint(size);
    }
}

// The ids are copied before the base call, because that call closes the dialog and emits accepted,
// and whoever reacts to it may read the result at once.
void CDrawingSortDialog::accept() {
    const std::vector<int> values = m_list->GetValues();
    m_result.assign(values.begin(), values.end());
    QDialog::accept();
}
