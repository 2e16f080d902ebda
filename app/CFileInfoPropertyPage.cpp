/*
 * Fills and shows a read-only page about a document's file. The constructor builds the controls
 * from two tables that tie each control id to a caption and to the member holding its value. When
 * the page is initialised, FillFromFile gathers the values into those members and the data
 * exchange then copies them into the controls through the same tables, so SetDocument has to come
 * first.
 */
#include "app/CFileInfoPropertyPage.h"

#include "app/CQK2Doc.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tools/FileTool.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"

#include <QCheckBox>
#include <QDateTime>
#include <QDir>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMimeDatabase>
#include <QVBoxLayout>

namespace {

constexpr unsigned kIdsDrawingType = 10090;  // then the template
constexpr unsigned kIdsNativeVersion = 10204;
constexpr unsigned kIdsBytes = 10205;
constexpr unsigned kIdsSizeText = 10206;
constexpr unsigned kIdsFileNameLabel = 52405;
constexpr unsigned kIdsAttributes = 52412;

QString FileTimeText(const QDateTime& time) {
    // A file system that keeps no such time gives an invalid date, which shows as an empty field
    // rather than as a wrong one.
    return time.isValid() ? QLocale().toString(time.toLocalTime(), QLocale::LongFormat) : QString();
}

}  // namespace

// The page's edits and boxes with their captions' string ids.
struct CFileInfoPropertyPage::EditField {
    int id;
    unsigned caption;
    // A pointer to the page's member, so that one loop can serve the whole table; a new field
    // needs a row here and a member, but no further code for showing it.
    QString CFileInfoPropertyPage::*value;
};

struct CFileInfoPropertyPage::CheckField {
    int id;
    unsigned caption;
    int CFileInfoPropertyPage::*value;
};

const CFileInfoPropertyPage::EditField CFileInfoPropertyPage::kEditFields[] = {
    {kIdFileName, kIdsFileNameLabel, &CFileInfoPropertyPage::m_fileName},
    {kIdFileType, kIdsFileNameLabel + 1, &CFileInfoPropertyPage::m_fileType},
    {kIdLocation, kIdsFileNameLabel + 2, &CFileInfoPropertyPage::m_location},
    {kIdSize, kIdsFileNameLabel + 3, &CFileInfoPropertyPage::m_size},
    {kIdCreated, kIdsFileNameLabel + 4, &CFileInfoPropertyPage::m_created},
    {kIdModified, kIdsFileNameLabel + 5, &CFileInfoPropertyPage::m_modified},
    {kIdAccessed, kIdsFileNameLabel + 6, &CFileInfoPropertyPage::m_accessed},
};

const CFileInfoPropertyPage::CheckField CFileInfoPropertyPage::kCheckFields[] = {
    {kIdReadOnly, kIdsAttributes + 1, &CFileInfoPropertyPage::m_readOnly},
    {kIdHidden, kIdsAttributes + 2, &CFileInfoPropertyPage::m_hidden},
    {kIdArchive, kIdsAttributes + 3, &CFileInfoPropertyPage::m_archive},
    {kIdSystem, kIdsAttributes + 4, &CFileInfoPropertyPage::m_system},
};

// Works from the right end of the integer part: "1234567.8" has its point at 7, so commas go in at
// 4 and then at 1, giving "1,234,567.8". Going leftwards keeps the positions still to come valid
// after each insertion.
QString CFileInfoPropertyPage::InsertThousandsSeparators(const QString& number) {
    const qsizetype point = number.indexOf(u'.');
    const qsizetype end = point < 0 ? number.size() : point;
    // A minus sign is not a digit: "-123456" becomes "-123,456", and the stop at 1 prevents
    // "-,123,456".
    const qsizetype start = number.startsWith(u'-') ? 1 : 0;
    QString result = number;
    for (qsizetype at = end - 3; at > start; at -= 3) {
        result.insert(at, u',');
    }
    return result;
}

QString CFileInfoPropertyPage::FormatFileSize(qint64 size) {
    double value = double(size);
    int unit = 0;
    // The comparison is strict, so exactly 1024 is still shown in bytes and 1025 is the first size
    // in KB. Sizes beyond the MB range stay in MB: 3 GB shows as 3,072.0 MB.
    if (value > 1024) {
        value /= 1024;
        unit = 1;
        if (value > 1024) {
            value /= 1024;
            unit = 2;
        }
    }
    const QString unitText = unit == 0   ? LoadResString(kIdsBytes)
                             : unit == 1 ? QStringLiteral("KB")
                                         : QStringLiteral("MB");
    return LoadResString(kIdsSizeText)
        .arg(InsertThousandsSeparators(QString::number(value, 'f', 1)), unitText,
             InsertThousandsSeparators(QString::number(size)));
}

CFileInfoPropertyPage::CFileInfoPropertyPage(QWidget* parent) : platform::PropertyPage(parent) {
    auto* icon = new QLabel(this);
    icon->setObjectName(QString::number(kIdIcon));
    icon->setFixedSize(32, 32);
    auto* form = new QFormLayout;
    for (const EditField& edit : kEditFields) {
        auto* line = new QLineEdit(this);
        line->setObjectName(QString::number(edit.id));
        line->setReadOnly(true);
        line->setFrame(false);
        form->addRow(LoadResString(edit.caption), line);
    }
    auto* attributes = new QGroupBox(LoadResString(kIdsAttributes), this);
    auto* checks = new QHBoxLayout(attributes);
    for (const CheckField& field : kCheckFields) {
        auto* check = new QCheckBox(LoadResString(field.caption), attributes);
        check->setObjectName(QString::number(field.id));
        // Disabled as well as filled by the program: the boxes report attributes and cannot change
        // them.
        check->setEnabled(false);
        checks->addWidget(check);
    }
    checks->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(icon, 0, Qt::AlignTop);
    top->addLayout(form, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(attributes);
    layout->addStretch();
}

void CFileInfoPropertyPage::OnInitDialog() {
    const QString path = m_document != nullptr ? m_document->GetPathName() : QString();
    if (!path.isEmpty()) {
        FillFromFile(path);
    }
    // Runs for a document without a path too, which puts the members' empty defaults into the
    // controls.
    UpdateData(false);
}

void CFileInfoPropertyPage::FillFromFile(const QString& path) {
    const QFileInfo info(path);
    const int kind = FileTool::GetFileType(path);
    // The program's own kinds by the names the file dialog gives them, the rest as the desktop
    // knows them.
    m_fileType = kind == 0   ? LoadResString(kIdsDrawingType)
                 : kind == 1 ? LoadResString(kIdsDrawingType + 1)
                             : QMimeDatabase().mimeTypeForFile(info).comment();
    // Only kinds 0 to 6 get a version appended, and only when the core document is there to supply
    // it.
    if (kind >= 0 && kind <= 6 && m_document != nullptr &&
        m_document->GetDraw2dDocument() != nullptr) {
        const Draw2dDocument& core = *m_document->GetDraw2dDocument();
        const QK2FileVersion& version = core.GetFileVersion();
        // A drawing that read no file was saved by this program, in its own version.
        const bool readFile = version.GetVersionNumber() != 0;
        const quint32 major =
            readFile ? version.GetMajorVersion() : core.GetProductVersion().GetMajorVersion();
        const quint32 minor =
            readFile ? version.GetMinorVersion() : core.GetProductVersion().GetMinorVersion();
        // The minor number is padded to two digits, so 5 is written as "05".
        m_fileType +=
            LoadResString(kIdsNativeVersion).arg(major).arg(minor, 2, 10, QLatin1Char('0'));
    }
    m_fileName = FileTool::SplitFileName(path, FileTool::kDisplayName);
    m_location = QDir::toNativeSeparators(info.absolutePath());
    // Name, type and folder come from the path alone and are already set; what follows needs the
    // file itself.
    if (!info.exists()) {
        return;
    }
    m_size = FormatFileSize(info.size());
    m_created = FileTimeText(info.birthTime());
    m_modified = FileTimeText(info.lastModified());
    m_accessed = FileTimeText(info.lastRead());
    // Writability for the current user decides, so a file without write permission counts as
    // read-only.
    m_readOnly = info.isWritable() ? 0 : 1;
    m_hidden = info.isHidden() ? 1 : 0;
    if (auto* icon = findChild<QLabel*>(QString::number(kIdIcon))) {
        icon->setPixmap(QFileIconProvider().icon(info).pixmap(32));
    }
}

void CFileInfoPropertyPage::DoDataExchange(platform::DataExchange& dx) {
    // The page shows values only; nothing goes back.
    if (dx.IsSaving()) {
        return;
    }
    for (const EditField& edit : kEditFields) {
        if (auto* line = qobject_cast<QLineEdit*>(dx.PrepareCtrl(edit.id))) {
            line->setText(this->*edit.value);
            // Setting a text leaves the cursor at its end, which would scroll a long path so that
            // its beginning is hidden.
            line->setCursorPosition(0);
        }
    }
    for (const CheckField& check : kCheckFields) {
        platform::DDX_Check(dx, check.id, this->*check.value);
    }
}
