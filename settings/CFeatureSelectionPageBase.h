#pragma once

#include "platform/PropertyPage.h"

class Draw2dDocument;
class QBoxLayout;
class QListWidget;
class QPushButton;

// What the pages of the selection filter sheet share: the document they
// list, their tab's plain text, and the buttons that check and clear every
// candidate. A page rebuilds its sub-filter on OK only when it was shown;
// a page never shown keeps the sub-filter it was loaded with.
class CFeatureSelectionPageBase : public platform::PropertyPage {
    Q_OBJECT

public:
    static constexpr int kIdCheckAll = 2457;
    static constexpr int kIdClearAll = 2458;

    CFeatureSelectionPageBase();

    void SetDocument(Draw2dDocument* document) { m_document = document; }
    Draw2dDocument* GetDocument() const { return m_document; }
    void SetTabText(const QString& text) { m_tabText = text; }
    const QString& GetTabText() const { return m_tabText; }

    // Whether the loaded sub-filter restricts anything (the tab's mark at
    // opening).
    virtual bool IsFilterSet() const = 0;
    // Whether any candidate is checked now (the tab's mark while editing).
    virtual bool HasCheckedCandidate() const = 0;
    virtual void SetAllChecked(bool checked) = 0;
    // Rebuilds the sub-filter from the check marks.
    virtual void OnOK() = 0;

Q_SIGNALS:
    // A check mark changed: the sheet updates the tab's mark.
    void CheckStateChanged();

protected:
    // The page's layout: the list control, then the two buttons.
    void BuildPage(QWidget* list, bool withButtons = true);
    // Disables the list and both buttons when there is nothing to choose.
    void EnableCandidates(bool any);
    void DoDataExchange(platform::DataExchange& dx) override;

    // A check list of that control id, telling CheckStateChanged on every
    // toggle.
    QListWidget* MakeCheckList(int id);
    static void AddCheckRow(QListWidget* list, const QString& text, int data, bool checked);
    // The data of the checked rows, in row order.
    static QList<int> GetCheckedRowData(const QListWidget* list);
    static bool HasCheckedRow(const QListWidget* list);
    static void SetAllRowsChecked(QListWidget* list, bool checked);

private:
    Draw2dDocument* m_document = nullptr;
    QString m_tabText;
    QWidget* m_list = nullptr;
    QPushButton* m_checkAll = nullptr;
    QPushButton* m_clearAll = nullptr;
};
