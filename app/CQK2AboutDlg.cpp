/*
 * Builds the product information box in two steps: the constructor creates and lays out the
 * controls without any product text, and OnInitDialog later fills them from the version, the
 * subtitle and the site address. The caller hands over version and subtitle before DoModal, which
 * runs the fill step and then the modal loop. The site address is both the text of the link and
 * the page it opens.
 */
#include "app/CQK2AboutDlg.h"

#include "platform/LoadResString.h"

#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

namespace {

constexpr unsigned kIdsAboutCaption = 52400;
constexpr unsigned kIdsAboutBuild = 52401;
constexpr unsigned kIdsWebLinkTip = 10048;
constexpr int kAboutIconSize = 48;

}  // namespace

CQK2AboutDlg::CQK2AboutDlg(const QString& webSiteAddress, QWidget* parent)
    : QDialog(parent), m_webSiteAddress(webSiteAddress) {
    setObjectName(QStringLiteral("AboutBox"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QString::number(kIdIcon));
    icon->setPixmap(QIcon(QStringLiteral(":/icons/kestrad.svg")).pixmap(kAboutIconSize));
    // The fixed size keeps the text column in place even when the icon cannot be loaded.
    icon->setFixedSize(kAboutIconSize, kAboutIconSize);
    m_productName = new QLabel(this);
    m_productName->setObjectName(QString::number(kIdProductName));
    m_version = new QLabel(this);
    m_version->setObjectName(QString::number(kIdVersion));
    m_version->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_build = new QLabel(this);
    m_build->setObjectName(QStringLiteral("Build"));
    m_build->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont font = m_productName->font();
    font.setBold(true);
    m_productName->setFont(font);
    m_version->setFont(font);

    m_webLink = new QPushButton(this);
    m_webLink->setObjectName(QString::number(kIdWebLink));
    m_webLink->setFlat(true);
    m_webLink->setCursor(Qt::PointingHandCursor);
    // Enter closes the box; only a click or Space on the link opens the site.
    m_webLink->setAutoDefault(false);
    m_webLink->setStyleSheet(
        QStringLiteral("QPushButton { color: palette(link); text-decoration: underline;"
                       " border: none; padding: 0; text-align: left; }"));
    connect(m_webLink, &QPushButton::clicked, this,
            [this] { QDesktopServices::openUrl(QUrl(m_webSiteAddress)); });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    // The link is created before the button box and would otherwise come first in the tab order,
    // so Space would open the site as soon as the box appears.
    ok->setFocus();

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(20, 20, 20, 14);
    layout->setHorizontalSpacing(18);
    layout->setVerticalSpacing(6);
    layout->addWidget(icon, 0, 0, 4, 1, Qt::AlignTop);
    layout->addWidget(m_productName, 0, 1);
    layout->addWidget(m_version, 1, 1);
    layout->addWidget(m_build, 2, 1);
    layout->addWidget(m_webLink, 3, 1, Qt::AlignLeft);
    layout->addWidget(buttons, 4, 0, 1, 2);
    // The texts arrive only in OnInitDialog, after this layout is built. With this constraint the
    // box follows its size hint, so a long subtitle or address widens it, and the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// The minor number is padded to two digits: 4 and 5 give "Version 4.05", 4 and 12 give "Version
// 4.12". The subtitle is appended after the placeholders are filled, so a percent sign in it stays
// plain text.
QString CQK2AboutDlg::FormatVersionLine(const QK2ProductVersion& version, const QString& subTitle) {
    QString line = QStringLiteral("Version %1.%2")
                       .arg(version.GetMajorVersion())
                       .arg(version.GetMinorVersion(), 2, 10, QLatin1Char('0'));
    if (!subTitle.isEmpty()) {
        line += QStringLiteral("  (") + subTitle + u')';
    }
    return line;
}

void CQK2AboutDlg::OnInitDialog() {
    setWindowTitle(LoadResString(kIdsAboutCaption).arg(QStringLiteral("Talwick CAD")));
    m_productName->setText(QStringLiteral("Talwick CAD (R) Meridel"));
    m_version->setText(FormatVersionLine(m_productVersion, m_subTitle));
    m_build->setText(LoadResString(kIdsAboutBuild).arg(m_productVersion.GetBuildNumber()));
    m_webLink->setText(m_webSiteAddress);
    m_webLink->setToolTip(LoadResString(kIdsWebLinkTip));
    m_webLink->adjustSize();
}

int CQK2AboutDlg::DoModal() {
    OnInitDialog();
    return exec();
}
