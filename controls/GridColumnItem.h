#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// Column types of the grid: they decide how a column's cells are shown,
// measured, edited and clicked.
enum GridColumnType : int {
    GCT_TEXT = 0,          // the value as text; a double click is reported
    GCT_EDIT = 1,          // single-line edit box
    GCT_MULTILINE = 2,     // the first line shown, a three-row edit box
    GCT_EDIT_EX = 3,       // shown and edited as GCT_EDIT
    GCT_DROPDOWNLIST = 4,  // a list index or item data, shown as its display text
    GCT_COMBO = 5,         // text, an editable combo box of the list items
    GCT_CHECK = 6,         // a check box
    GCT_CYCLE = 7,         // an index stepped through the list items by clicks
    GCT_RADIO = 8,         // one set cell per column
    GCT_DATE = 9,          // a date shown as year/month/day
};

// One column of the grid. The grid keeps a copy of the item it is given, so
// an owner may fill one item and change it between insertions.
class GridColumnItem {
public:
    QString GetTitle() const { return m_title; }
    // A sort mark shows when one is chosen and its shade is black (1) or grey (2).
    bool HasSortMark() const {
        return m_sortMark != 0 && (m_sortMarkShade == 1 || m_sortMarkShade == 2);
    }

    QString m_title;
    int m_width = 50;
    // 0 left, 1 centre, 2 right.
    int m_alignment = 0;
    int m_type = GCT_TEXT;
    // The in-place combo's entries (GCT_DROPDOWNLIST, GCT_COMBO) and the
    // steps of GCT_CYCLE.
    QStringList m_listItems;
    // Texts shown for the values of GCT_DROPDOWNLIST and GCT_CYCLE.
    QStringList m_displayTexts;
    // The value of each list item. A drop-down list column with as many
    // item data as list items stores item data, any other stores indexes.
    QList<quint32> m_itemData;
    // What Delete puts back in GCT_DROPDOWNLIST and GCT_CYCLE cells.
    QVariant m_defaultValue;
    // 0 none, 1 upward triangle, any other downward.
    int m_sortMark = 0;
    // 1 black, 2 grey; any other shows no mark.
    int m_sortMarkShade = 0;
    // 0 leave the input method alone, 1 turn it off, 2 turn it on for
    // native (Japanese) input.
    int m_imeMode = 0;
};
