#pragma once

#include <QDialog>
#include <QList>
#include <QPointer>

class QCheckBox;
class QTabWidget;

namespace platform {
class PropertyPage;
}

// The sheet in which the user edits a file converter's settings before a
// conversion or from the menu: one tab per page, OK and Cancel (no Apply),
// a help button and the check box that decides whether the sheet shows
// again at the next conversion.
class CFileConverterSettingPropertySheet : public QDialog {
    Q_OBJECT

public:
    enum : int { kIdShowCheckBox = 2395 };

    CFileConverterSettingPropertySheet(const QString& title, QWidget* parent, int startPage);
    // The pages stay the caller's.
    ~CFileConverterSettingPropertySheet() override;

    void AddPage(platform::PropertyPage* page, const QString& caption);
    // platform::kIdOk when closed with OK (every page's values read and
    // checked), else kIdCancel.
    int DoModal();

    // Ticks the check box when the sheet shows; OK takes its state over.
    int m_showFlag = 1;

    QTabWidget* GetTabControl() const { return m_tabs; }

public:
    void accept() override;

private:
    void OnPageChanged(int index);

    QTabWidget* m_tabs = nullptr;
    QCheckBox* m_showCheck = nullptr;
    QList<QPointer<platform::PropertyPage>> m_pages;
    int m_startPage = 0;
    int m_currentPage = -1;
};
