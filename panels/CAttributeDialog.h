#pragma once

#include "core/vivoru/features/FeatureAttribute.h"

#include <QDialog>
#include <QString>
#include <set>

#include <cstdint>
#include <map>
#include <vector>

class CGridCtrl;
class Draw2dDocument;
class QCheckBox;
class QPushButton;
struct GridNotifyInfo;

// Edits several attribute sets at once: one grid row per attribute name of
// any set, with the value all sets share. Renaming, revaluing, adding and
// deleting a row applies to every set when the user confirms.
//
// Modes: 0 features' sets (keyed by record id), 1 a component definition's
// attribute list (keyed by definition id; the prompt check shows), 2 placed
// components' values (names fixed, rows neither added nor deleted).
class CAttributeDialog : public QDialog {
    Q_OBJECT

public:
    enum Mode : int { kModeFeatures = 0, kModeDefinition = 1, kModeComponentValues = 2 };
    enum ControlId : int {
        kIdGrid = 1004,
        kIdPromptCheck = 1005,
        kIdCopyAll = 1007,
        kIdNumberCheck = 1008,
        kIdAdd = 2496,
        kIdDelete = 2499,
    };
    enum Column : int { kMarkerColumn = 0, kNameColumn = 1, kValueColumn = 2 };

    CAttributeDialog(int mode, Draw2dDocument* document, QWidget* parent = nullptr);
    ~CAttributeDialog() override;

    // A copy of the set under key; a key already held keeps its first set.
    void SetAttribute(const FeatureAttribute& attribute, std::int32_t key);
    // The held set of key (after the dialog, the edited one); empty for an
    // unknown key.
    FeatureAttribute GetAttribute(std::int32_t key) const;
    const std::map<std::int32_t, FeatureAttribute>& GetAttributes() const { return m_sets; }

    // Mode 1: whether placing the component asks for the values.
    int m_prompt = 0;
    // The copied table starts with a number column.
    int m_numbered = 0;

    int GetMode() const { return m_mode; }
    CGridCtrl* GetGrid() const { return m_grid; }
    QCheckBox* GetPromptCheck() const { return m_promptCheck; }
    QCheckBox* GetNumberCheck() const { return m_numberCheck; }
    QPushButton* GetAddButton() const { return m_addButton; }
    QPushButton* GetDeleteButton() const { return m_deleteButton; }

    void OnAddAttribute();
    void OnDeleteAttribute();
    // The edited sets as a tab-separated table (lines end in CR LF); empty
    // when the edits cannot be applied.
    QString BuildAttributeTable(bool selectedOnly);
    void OnCopyAll();
    void OnCopy();

public Q_SLOTS:
    int exec() override;
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct RowRecord {
        QString oldName;
        QString newName;
        QString value;
        bool changed = false;
        bool shared = false;
    };

    void CollectDocumentTexts();
    void CreateGrid();
    void FillGrid();
    void UpdateColumnLists();
    void OnGridValueChanging(GridNotifyInfo& info);
    void OnGridValueCommitted(const GridNotifyInfo& info);
    void OnGridCurrentCellChanged();
    // Applies the records to sets; false (a message shown when warn) when
    // two names of one set would be equal ignoring case.
    bool ApplyEdits(std::map<std::int32_t, FeatureAttribute>& sets, bool warn) const;
    QString MakeNewAttributeName() const;
    bool IsNameUsedByAnotherRow(const QString& name, int row) const;
    void EndEdit();

    int m_mode;
    Draw2dDocument* m_document;
    CGridCtrl* m_grid = nullptr;
    QCheckBox* m_promptCheck = nullptr;
    QCheckBox* m_numberCheck = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    std::map<std::int32_t, FeatureAttribute> m_sets;
    std::vector<RowRecord> m_records;
    std::set<QString> m_nameList;
    std::set<QString> m_valueList;
};
