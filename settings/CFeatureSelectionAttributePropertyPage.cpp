/*
 * Builds a check list of attribute conditions from the document and turns the ticked rows into the
 * page's filter. On opening, the distinct name and value pairs of the live features are gathered,
 * those already in the filter are marked, and the grid is filled from them. After that the grid
 * alone holds the user's work: adding, deleting, renaming and toggling change rows, not the
 * gathered pairs or the document. OnOK reads the rows back, so the filter keeps its former
 * conditions until then.
 */
#include "settings/CFeatureSelectionAttributePropertyPage.h"

#include "core/vivoru/features/DrawComponent2dFeature.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "platform/LoadResString.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

enum : unsigned {
    kIdsAttributeName = 10016,
    kIdsAttributeValue = 10017,
    kIdsAttributeNew = 10018,
    kIdsAttributeChecked = 10162,
    kIdsAttributeAdd = 52168,
    kIdsAttributeDelete = 52169,
    kIdsAttributeHint = 52177,
};

// CollectPairs casts a feature to DrawComponent2dFeature on the strength of this type number
// alone, so the two must stay in step.
constexpr int kAttributeComponentKind = 71;

QPushButton* MakeAttributePageButton(QWidget* parent, int id, unsigned textId) {
    auto* button = new QPushButton(LoadResString(textId), parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

// The component's own attributes with every name its definition declares;
// a name the instance lacks comes with an empty value.
FeatureAttribute MergeComponentAttributes(const Draw2dDocument& document,
                                          const DrawComponent2dFeature& component) {
    // Works on a copy, so neither the component nor its definition changes. With own attributes
    // A=1 and a definition declaring A and B, the result is A=1 and B with an empty value; the
    // instance's value for A wins.
    FeatureAttribute merged;
    if (const FeatureAttribute* own = component.GetAttribute()) {
        merged = *own;
    }
    const DrawComponent2dFeatureDefineTable* table = document.GetComponentDefineTable();
    const DrawComponent2dFeatureDefine* define =
        table != nullptr ? table->GetComponentDefine(component.GetDrawComponentDefineID())
                         : nullptr;
    // Without a define table or a matching definition, the component still contributes the
    // attributes it carries itself.
    if (define == nullptr) {
        return merged;
    }
    const FeatureAttribute& declared = define->GetAttribute();
    for (int i = 0; i < declared.GetAttributeCount(); ++i) {
        if (!merged.HasAttribute(declared.GetAttributeName(i))) {
            merged.AddAttribute(declared.GetAttributeName(i), QString());
        }
    }
    return merged;
}

}  // namespace

CFeatureSelectionAttributePropertyPage::CFeatureSelectionAttributePropertyPage() {
    m_grid = new QTreeWidget(this);
    m_grid->setObjectName(QString::number(kIdGrid));
    // Column 0 holds only the check box, 1 the name and 2 the value. OnOK and ToggleMatchingRows
    // rely on this order.
    m_grid->setColumnCount(3);
    m_grid->setHeaderLabels({LoadResString(kIdsAttributeChecked), LoadResString(kIdsAttributeName),
                             LoadResString(kIdsAttributeValue)});
    m_grid->setRootIsDecorated(false);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->header()->setSectionsMovable(false);
    m_grid->header()->setSectionResizeMode(0, QHeaderView::Fixed);
    m_grid->setColumnWidth(0, 60);
    m_grid->setColumnWidth(1, 140);
    // This call installs the QVBoxLayout that the cast below expects, so it must come before the
    // button row is added. Passing false leaves out the check-all and clear-all buttons, whose
    // place the hint, add and delete row takes.
    BuildPage(m_grid, false);
    auto* hint = new QLabel(LoadResString(kIdsAttributeHint), this);
    hint->setWordWrap(true);
    QPushButton* add = MakeAttributePageButton(this, kIdAdd, kIdsAttributeAdd);
    QPushButton* remove = MakeAttributePageButton(this, kIdDelete, kIdsAttributeDelete);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(hint, 1);
    buttons->addWidget(add);
    buttons->addWidget(remove);
    static_cast<QVBoxLayout*>(layout())->addLayout(buttons);
    connect(add, &QPushButton::clicked, this, &CFeatureSelectionAttributePropertyPage::OnAdd);
    connect(remove, &QPushButton::clicked, this, &CFeatureSelectionAttributePropertyPage::OnDelete);
    connect(m_grid, &QTreeWidget::itemDoubleClicked, this,
            [this](QTreeWidgetItem* item, int column) {
                // An item that is not at top level gives the index -1, which ToggleMatchingRows
                // rejects.
                ToggleMatchingRows(m_grid->indexOfTopLevelItem(item), column);
            });
}

// Rebuilds the pairs from nothing, in the order in which features first show them. Without a
// document the list stays empty.
void CFeatureSelectionAttributePropertyPage::CollectPairs() {
    m_pairs.clear();
    const Draw2dDocument* document = GetDocument();
    if (document == nullptr) {
        return;
    }
    document->ForEachLiveFeature([&](RecordId, const Feature2dBase& feature) {
        FeatureAttribute attributes;
        if (feature.GetFeatureType() == kAttributeComponentKind) {
            attributes = MergeComponentAttributes(
                *document, static_cast<const DrawComponent2dFeature&>(feature));
        } else if (const FeatureAttribute* own = feature.GetAttribute()) {
            attributes = *own;
        } else {
            // Leaves only the callback for this feature; the walk goes on with the next one.
            return;
        }
        for (int i = 0; i < attributes.GetAttributeCount(); ++i) {
            const QString name = attributes.GetAttributeName(i);
            const QString value = attributes.GetAttributeValue(i);
            // Name and value must both match to count as known. Features carrying A=1, A=2 and A=1
            // again give two pairs, A=1 and A=2.
            const bool known = std::any_of(m_pairs.begin(), m_pairs.end(), [&](const auto& pair) {
                return pair.name == name && pair.value == value;
            });
            if (!known) {
                m_pairs.push_back({name, value, false});
            }
        }
    });
}

void CFeatureSelectionAttributePropertyPage::OnInitDialog() {
    CollectPairs();
    // The pairs were just collected with checked set to false, so the ticks come from the filter
    // alone. A condition matches a pair only when name and value are both equal.
    for (int i = 0; i < m_filter.GetAttributeCount(); ++i) {
        QString name;
        QString value;
        m_filter.GetAttribute(i, name, value);
        for (AttributePair& pair : m_pairs) {
            if (pair.name == name && pair.value == value) {
                pair.checked = true;
            }
        }
    }
    m_grid->clear();
    for (std::size_t i = 0; i < m_pairs.size(); ++i) {
        auto* row = new QTreeWidgetItem(m_grid, {QString(), m_pairs[i].name, m_pairs[i].value});
        row->setCheckState(0, m_pairs[i].checked ? Qt::Checked : Qt::Unchecked);
        row->setData(0, Qt::UserRole, static_cast<int>(i));
    }
}

bool CFeatureSelectionAttributePropertyPage::HasCheckedCandidate() const {
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        if (m_grid->topLevelItem(i)->checkState(0) == Qt::Checked) {
            return true;
        }
    }
    return false;
}

void CFeatureSelectionAttributePropertyPage::SetAllChecked(bool checked) {
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        m_grid->topLevelItem(i)->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
    }
}

void CFeatureSelectionAttributePropertyPage::OnOK() {
    // The filter is rebuilt from the text now in the cells, not from m_pairs, so a name typed into
    // an added row is the one stored. With no row checked the filter ends up cleared.
    m_filter.ClearAll();
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* row = m_grid->topLevelItem(i);
        if (row->checkState(0) == Qt::Checked) {
            m_filter.AddAttribute(row->text(1), row->text(2));
        }
    }
}

void CFeatureSelectionAttributePropertyPage::OnAdd() {
    auto* row =
        new QTreeWidgetItem(m_grid, {QString(), LoadResString(kIdsAttributeNew), QString()});
    row->setCheckState(0, Qt::Unchecked);
    // The user names the new condition in place.
    row->setFlags(row->flags() | Qt::ItemIsEditable);
    // Making the new row current also makes it the one OnDelete would remove.
    m_grid->setCurrentItem(row, 0);
}

void CFeatureSelectionAttributePropertyPage::OnDelete() {
    if (QTreeWidgetItem* current = m_grid->currentItem()) {
        // Deleting a QTreeWidgetItem also takes it out of its tree. Only the row goes: the feature
        // keeps its attribute, and the pair is listed again the next time OnInitDialog collects
        // from the document.
        delete current;
    }
}

void CFeatureSelectionAttributePropertyPage::ToggleMatchingRows(int row, int column) {
    // Column 0 is refused because its cells have no text of their own: comparing them would match
    // every row and invert the whole grid.
    if (row < 0 || row >= m_grid->topLevelItemCount() || column <= 0) {
        return;
    }
    const QString key = m_grid->topLevelItem(row)->text(column);
    for (int i = 0; i < m_grid->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = m_grid->topLevelItem(i);
        if (item->text(column) == key) {
            // Each matching row is inverted from its own state rather than set to a common one.
            // With A=1 checked and A=2 unchecked, toggling on the name A leaves A=1 unchecked and
            // A=2 checked.
            item->setCheckState(0,
                                item->checkState(0) == Qt::Checked ? Qt::Unchecked : Qt::Checked);
        }
    }
}
