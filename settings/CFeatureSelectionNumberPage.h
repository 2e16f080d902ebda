#pragma once

#include "settings/CFeatureSelectionPageBase.h"

#include <set>

class QListWidget;

// A filter page that lists the numbers (colours, line types or line
// widths) the document's features use, one check row per number in
// ascending order.
class CFeatureSelectionNumberPage : public CFeatureSelectionPageBase {
    Q_OBJECT

public:
    explicit CFeatureSelectionNumberPage(int listId);

    bool HasCheckedCandidate() const override;
    void SetAllChecked(bool checked) override;
    void OnOK() override;

    QListWidget* GetList() const { return m_list; }

protected:
    void OnInitDialog() override;

    virtual void GetUsedNumbers(std::set<int>& numbers) const = 0;
    virtual QString GetRowText(int number) const = 0;
    virtual bool IsNumberInFilter(int number) const = 0;
    virtual void ClearFilter() = 0;
    virtual void AddNumberToFilter(int number) = 0;

private:
    QListWidget* m_list = nullptr;
};
