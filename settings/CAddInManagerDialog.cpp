#include "settings/CAddInManagerDialog.h"

#include "panels/DialogHelpButton.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum : unsigned {
    kIdsAddInManagerTitle = 10673,
    kIdsAddInFirstColumn = 10004,
    kIdsAddInNone = 52170,
    kIdsAddInFirstDetail = 52171,
};

constexpr int kAddInColumnCount = 4;
constexpr int kAddInDetailCount = 6;

}  // namespace

CAddInManagerDialog::CAddInManagerDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(LoadResString(kIdsAddInManagerTitle));
    m_grid = new QTableWidget(0, kAddInColumnCount, this);
    m_grid->setObjectName(QString::number(kIdGrid));
    QStringList titles;
    for (int i = 0; i < kAddInColumnCount; ++i) {
        titles.append(LoadResString(kIdsAddInFirstColumn + static_cast<unsigned>(i)));
    }
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->verticalHeader()->hide();
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_grid->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_none = new QLabel(this);
    m_none->setObjectName(QString::number(kIdNoAddIns));
    m_none->setWordWrap(true);
    m_none->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto* details = new QFormLayout;
    for (int i = 0; i < kAddInDetailCount; ++i) {
        auto* field = new QLineEdit(this);
        field->setObjectName(QString::number(kDetailIds[i]));
        field->setReadOnly(true);
        details->addRow(LoadResString(kIdsAddInFirstDetail + static_cast<unsigned>(i)), field);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    AddDialogHelpButton(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(m_none);
    layout->addLayout(details);
    layout->addWidget(buttons);
    resize(560, 460);
    FillGrid();
    m_grid->setFocus();
}

QString CAddInManagerDialog::GetAddInFolder() {
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("addins"));
}

void CAddInManagerDialog::FillGrid() {
    m_grid->setRowCount(0);
    // Only the names are read; no library is opened.
    const QFileInfoList found =
        QDir(GetAddInFolder()).entryInfoList({QStringLiteral("*.so")}, QDir::Files, QDir::Name);
    for (const QFileInfo& file : found) {
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        auto* loaded = new QTableWidgetItem;
        loaded->setCheckState(Qt::Unchecked);
        loaded->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 0, loaded);
        m_grid->setItem(row, 1, new QTableWidgetItem(file.completeBaseName()));
        m_grid->setItem(row, 2, new QTableWidgetItem(QString()));
        auto* startup = new QTableWidgetItem;
        startup->setCheckState(Qt::Unchecked);
        startup->setFlags(Qt::ItemIsEnabled);
        m_grid->setItem(row, 3, startup);
    }
    m_none->setText(LoadResString(kIdsAddInNone).arg(QDir::toNativeSeparators(GetAddInFolder())));
    m_none->setVisible(found.isEmpty());
}

int CAddInManagerDialog::DoModal() {
    return exec() == QDialog::Accepted ? platform::kIdOk : platform::kIdCancel;
}
