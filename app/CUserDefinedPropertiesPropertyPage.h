#pragma once

#include "app/QK2DocumentUserDefinedProperty.h"
#include "platform/PropertyPage.h"

#include <QList>

class QK2DocumentProperties;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The page of the document's user-defined properties: a list of name, type and value with Add,
// Modify and Delete. The page edits its own copy; SaveTo hands the copy to the document.
class CUserDefinedPropertiesPropertyPage : public platform::PropertyPage {
    Q_OBJECT

public:
    enum : int { kIdList = 1011, kIdAdd = 2496, kIdModify = 2501, kIdDelete = 2499 };

    explicit CUserDefinedPropertiesPropertyPage(QWidget* parent = nullptr);

    // Appends copies of the document's properties to the page's list.
    void LoadFrom(const QK2DocumentProperties& properties);
    // Replaces the document's properties by the page's list, in its order.
    void SaveTo(QK2DocumentProperties& properties) const;
    const QList<QK2DocumentUserDefinedProperty>& GetProperties() const { return m_properties; }

    // The first name "<base> n", n = 1, 2, ..., that no listed property has (ignoring case).
    QString MakeNewPropertyName() const;

    void OnAdd();
    void OnModify();
    void OnDelete();

protected:
    void OnInitDialog() override;
    void DoDataExchange(platform::DataExchange&) override {}

private:
    // The list's rows show the properties of a text, number or date value, each keeping the
    // index of its property in the page's list.
    void InsertRow(int index);
    void UpdateRow(QTreeWidgetItem* row);
    QTreeWidgetItem* SelectedRow() const;
    void UpdateButtons();

    QList<QK2DocumentUserDefinedProperty> m_properties;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_modify = nullptr;
    QPushButton* m_delete = nullptr;
};
