#pragma once

#include "core/vivoru/model/QK2ProductVersion.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The About box: the product's icon and name, its version (with the machine-wide subtitle when
// one is set) and build, and a link to the maker's web site.
class CQK2AboutDlg : public QDialog {
    Q_OBJECT

public:
    enum : int {
        kIdProductName = 2400,
        kIdVersion = 2401,
        kIdWebLink = 2402,
        kIdIcon = 2414,
    };

    CQK2AboutDlg(const QString& webSiteAddress, QWidget* parent = nullptr);

    void SetProductVersion(const QK2ProductVersion& version) { m_productVersion = version; }
    void SetSubTitle(const QString& subTitle) { m_subTitle = subTitle; }

    // "Version 4.32", then two blanks and the subtitle in parentheses when there is one.
    static QString FormatVersionLine(const QK2ProductVersion& version, const QString& subTitle);

    int DoModal();
    // Fills the controls from the members; DoModal does it before it shows the box.
    void OnInitDialog();

private:
    QK2ProductVersion m_productVersion;
    QString m_subTitle;
    QString m_webSiteAddress;
    QLabel* m_productName = nullptr;
    QLabel* m_version = nullptr;
    QLabel* m_build = nullptr;
    QPushButton* m_webLink = nullptr;
};
