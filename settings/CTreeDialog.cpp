#include "settings/CTreeDialog.h"

#include "controls/CQK2PropertyPage.h"
#include "controls/CQK2TreeCtrl.h"
#include "panels/DialogHelpButton.h"

#include <QDialogButtonBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidgetItem>
#include <QVBoxLayout>

namespace {

constexpr int kTreeDialogPageRole = Qt::UserRole + 1;
constexpr QSize kTreeDialogPreviewSize(220, 160);

// Draws the held picture centred at its own size, clipped when larger.
class TreeDialogPreviewPane : public QFrame {
public:
    TreeDialogPreviewPane(const QImage& image, QWidget* parent) : QFrame(parent), m_image(image) {
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QFrame::paintEvent(event);
        if (m_image.isNull()) {
            return;
        }
        QPainter painter(this);
        const QRectF area = contentsRect();
        const QPointF origin(area.left() + (area.width() - m_image.width()) * 0.5,
                             area.top() + (area.height() - m_image.height()) * 0.5);
        painter.setClipRect(area);
        painter.drawImage(origin, m_image);
    }

private:
    const QImage& m_image;
};

}  // namespace

CTreeDialog::CTreeDialog(QWidget* parent, bool showPreview)
    : QDialog(parent), m_previewOn(showPreview) {
    auto* top = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    m_tree = new CQK2TreeCtrl(this);
    m_tree->setObjectName(QString::number(kIdTree));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(false);
    m_tree->setMinimumWidth(kTreeDialogPreviewSize.width());
    left->addWidget(m_tree, 1);
    m_preview = new TreeDialogPreviewPane(m_previewImage, this);
    m_preview->setObjectName(QString::number(kIdPreview));
    m_preview->setFixedSize(kTreeDialogPreviewSize);
    m_preview->setVisible(m_previewOn);
    left->addWidget(m_preview);
    top->addLayout(left);

    auto* right = new QVBoxLayout;
    m_pageArea = new QWidget(this);
    m_pageArea->setObjectName(QString::number(kIdPageArea));
    m_pageLayout = new QVBoxLayout(m_pageArea);
    m_pageLayout->setContentsMargins(0, 5, 0, 0);
    right->addWidget(m_pageArea, 1);
    m_extraRow = new QHBoxLayout;
    right->addLayout(m_extraRow);
    top->addLayout(right, 1);

    auto* separator = new QFrame(this);
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* buttons = new QHBoxLayout;
    auto* helpBox = new QDialogButtonBox(this);
    m_help = AddDialogHelpButton(helpBox);
    // F1 anywhere in the dialog, as the button: the help follows the dialog, not the control.
    auto* helpKey = new QShortcut(QKeySequence::HelpContents, this);
    connect(helpKey, &QShortcut::activated, m_help, &QPushButton::click);
    buttons->addWidget(helpBox);
    buttons->addStretch(1);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    box->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    box->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    buttons->addWidget(box);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(separator);
    layout->addLayout(buttons);

    connect(box, &QDialogButtonBox::accepted, this, &CTreeDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &CTreeDialog::reject);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, &CTreeDialog::OnCurrentItemChanged);
}

CTreeDialog::~CTreeDialog() {
    // The pages belong to the derived dialog: take the one on screen out
    // before the page area deletes its children.
    if (m_currentPage != nullptr && m_currentPage->IsPageCreated()) {
        m_currentPage->DestroyPage();
    }
}

QTreeWidgetItem* CTreeDialog::AddPage(CQK2PropertyPage* page, const QString& text, int image,
                                      int selectedImage, QTreeWidgetItem* parent,
                                      QTreeWidgetItem* after, bool fitFrame) {
    QTreeWidgetItem* item = nullptr;
    if (parent == nullptr) {
        item = after != nullptr ? new QTreeWidgetItem(m_tree, after) : new QTreeWidgetItem(m_tree);
    } else {
        item = after != nullptr ? new QTreeWidgetItem(parent, after) : new QTreeWidgetItem(parent);
    }
    item->setText(0, text);
    item->setData(0, kTreeDialogPageRole, QVariant::fromValue(static_cast<void*>(page)));
    // The pictures come from the derived dialog's picture set, when it has one.
    if (m_iconSet > 0 && image >= 0) {
        item->setIcon(0, CQK2TreeCtrl::GetStateIcon(m_iconSet, image, selectedImage, -1));
    }
    if (fitFrame) {
        FitPageFrame(page);
    }
    return item;
}

CQK2PropertyPage* CTreeDialog::GetItemPage(const QTreeWidgetItem* item) {
    return item != nullptr
               ? static_cast<CQK2PropertyPage*>(item->data(0, kTreeDialogPageRole).value<void*>())
               : nullptr;
}

bool CTreeDialog::SelectPage(CQK2PropertyPage* page) {
    for (QTreeWidgetItemIterator it(m_tree); *it != nullptr; ++it) {
        if (GetItemPage(*it) == page) {
            m_tree->setCurrentItem(*it);
            return true;
        }
    }
    return false;
}

void CTreeDialog::SetPreviewImage(const QImage& image) {
    if (!m_previewOn) {
        return;
    }
    m_previewImage = image.copy();
    m_preview->repaint();
}

QSize CTreeDialog::GetPreviewSize() const {
    return m_preview->contentsRect().size();
}

void CTreeDialog::FitPageFrame(CQK2PropertyPage* page) {
    if (page == nullptr || page->IsPageCreated()) {
        return;
    }
    // The page's wanted size is known once its controls exist: build them
    // away from the screen, measure, and take them down again.
    const bool wasBlocked = page->signalsBlocked();
    page->blockSignals(true);
    if (page->CreatePage(this)) {
        page->hide();
        const QSize wanted = page->sizeHint().expandedTo(page->minimumSizeHint());
        page->DestroyPage();
        const QSize area = m_pageArea->minimumSize().expandedTo(
            wanted + QSize(0, m_pageLayout->contentsMargins().top()));
        m_pageArea->setMinimumSize(area);
    }
    page->blockSignals(wasBlocked);
}

bool CTreeDialog::ShowPage(CQK2PropertyPage* page) {
    if (page == nullptr || !page->CreatePage(this)) {
        return false;
    }
    m_pageLayout->addWidget(page);
    page->show();
    m_currentPage = page;
    return true;
}

void CTreeDialog::OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous) {
    if (m_revertingSelection) {
        return;
    }
    CQK2PropertyPage* old = GetItemPage(previous);
    if (old != nullptr && old->IsPageCreated()) {
        if (!old->OnKillActive()) {
            m_revertingSelection = true;
            m_tree->setCurrentItem(previous);
            m_revertingSelection = false;
            return;
        }
        old->DestroyPage();
    }
    CQK2PropertyPage* page = GetItemPage(current);
    if (page == nullptr) {
        return;
    }
    if (ShowPage(page)) {
        // Tab goes from the tree into the page.
        setTabOrder(m_tree, page);
    }
    m_helpId = page->GetHelpId();
}

void CTreeDialog::accept() {
    CQK2PropertyPage* page = GetItemPage(m_tree->currentItem());
    if (page != nullptr && page->IsPageCreated() && !page->OnKillActive()) {
        return;
    }
    QDialog::accept();
}
