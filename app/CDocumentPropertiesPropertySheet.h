#pragma once

#include <QDialog>

class CFileInfoPropertyPage;
class CQK2Doc;
class CSummaryInfoPropertyPage;
class CUserDefinedPropertiesPropertyPage;
class QK2DocumentProperties;
class QTabWidget;

// The document's properties sheet: its file's information, its summary properties and its
// user-defined properties. The pages edit copies; ApplyTo hands them to the document's properties
// after OK. The sheet opens on the page that was in front when the last one closed.
class CDocumentPropertiesPropertySheet : public QDialog {
    Q_OBJECT

public:
    // startPage -1: the page of the last sheet.
    CDocumentPropertiesPropertySheet(QWidget* parent, int startPage = -1);
    ~CDocumentPropertiesPropertySheet() override;

    void SetDocument(const CQK2Doc* document);
    // platform::kIdOk when closed with OK (the page in front read and checked), else kIdCancel.
    int DoModal();
    int ApplyTo(QK2DocumentProperties& properties) const;

    QTabWidget* GetTabControl() const { return m_tabs; }
    CUserDefinedPropertiesPropertyPage* GetUserDefinedPage() const { return m_userDefined; }
    static int GetRememberedPage();

    void accept() override;

private:
    void OnPageChanged(int index);

    QTabWidget* m_tabs = nullptr;
    CFileInfoPropertyPage* m_fileInfo = nullptr;
    CSummaryInfoPropertyPage* m_summary = nullptr;
    CUserDefinedPropertiesPropertyPage* m_userDefined = nullptr;
    int m_startPage = -1;
    int m_currentPage = -1;
};
