#pragma once

#include "controls/GridColumnItem.h"

#include <QDate>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

class CGridCtrl;
class QColor;
class QFont;
class QPainter;
class QWidget;

// One cell of a grid row. Its value is empty (an invalid QVariant), a text
// (QString), a whole number (int), a flag (bool) or a date (QDate).
class GridCellItem {
public:
    int m_column = -1;
    QVariant m_value;
    // A read-only cell is drawn greyed and takes no editor, click or reset.
    bool m_editable = true;
};

// One row of the grid: its cells and everything that depends on a cell's
// column type (texts, drawing, editor exchange, the owner's veto, resets).
// The grid works through the virtual operations, so a derived row can show
// or exchange its cells differently; it must then override Clone, since the
// grid keeps a clone of every row it is given.
class GridRowItem {
public:
    GridRowItem();
    GridRowItem(const GridRowItem& other);
    GridRowItem& operator=(const GridRowItem& other);
    virtual ~GridRowItem();

    virtual std::unique_ptr<GridRowItem> Clone() const;

    // Paints one cell into the rectangle (its left and top edges are the
    // grid lines before it); a row without a cell for the column paints nothing.
    virtual void DrawCell(QPainter& painter, int row, int column, const GridColumnItem& columnItem,
                          const QRect& cell, const QFont& font, const QColor& text) const;
    // The size the cell's content needs; empty when there is nothing to draw.
    virtual QSize MeasureCell(int row, int column, const QRect& cell, const QFont& font) const;
    // Asked right after the grid created an editor; false closes it again.
    virtual bool CanBeginEdit(int row, int column, int type, QWidget* editor);
    // Fills the editor from the cell.
    virtual bool LoadEditor(int row, int column, int type, QWidget* editor);
    // Takes the editor's value into the cell; false when it is refused.
    virtual bool StoreEditor(int row, int column, int type, QWidget* editor);
    // Asks the grid's owner whether a typed value may be stored.
    virtual bool CanChangeValue(int row, int column, const QVariant& value);
    // Check boxes and radio buttons: any non-zero value sets the flag.
    virtual bool SetCheckValue(int row, int column, int value);
    virtual bool SetIntValue(int row, int column, int value);
    virtual bool SetRadioValue(int row, int column, int value);
    // Puts the column type's empty or default value back.
    virtual bool ResetCellValue(int row, int column, int type);
    // The text the cell shows; false for cells without text.
    virtual bool GetCellText(int row, int column, QString& out) const;
    virtual bool GetCellValue(int column, QVariant* out) const;
    // Stores the value, creating the cell when the row has none for the
    // column; it neither checks the editable flag nor asks anyone.
    virtual bool SetCellValue(int column, const QVariant& value);

    GridCellItem* FindCell(int column) const;
    // True when the row has no cell for the column.
    bool IsCellEditable(int column) const;
    void DeleteAllCells();
    int GetCellCount() const { return static_cast<int>(m_cells.size()); }

    bool IsShowNumber() const { return m_showNumber; }
    void SetShowNumber(bool show) { m_showNumber = show; }
    int GetUserData() const { return m_userData; }
    void SetUserData(int data) { m_userData = data; }
    bool IsSelected() const { return m_selected; }
    // 0 never selected; 1 selectable; any other value counts as selectable,
    // but the grid never changes the row's selected flag.
    int GetSelectable() const { return m_selectable; }
    void SetSelectable(int selectable) { m_selectable = selectable; }
    CGridCtrl* GetOwner() const { return m_owner; }

    // Value conversions shared by the rows and the grid.
    // Equal types and equal values; a null text equals an empty one.
    static bool AreValuesEqual(const QVariant& a, const QVariant& b);
    static QString ValueAsText(const QVariant& value);
    // False when the value is no whole number.
    static bool ValueAsInt(const QVariant& value, int& out);
    static bool ValueAsBool(const QVariant& value);
    // An invalid date when the value is none.
    static QDate ValueAsDate(const QVariant& value);
    // "year/month/day" without leading zeros; -1 for each part of a value
    // that is no date.
    static QString DateText(const QVariant& value);
    // A date as its text shows it (or ISO); invalid when the text is none.
    static QDate ParseDateText(const QString& text);
    // The text of the grid's editors: line edits, multi-line edits and combo boxes.
    static QString GetEditorText(const QWidget* editor);
    static void SetEditorText(QWidget* editor, const QString& text);
    // Draws a text as every cell and header of the grid does: on one line,
    // centred vertically, aligned by a column alignment, cut with an ellipsis.
    static void DrawCellText(QPainter& painter, const QRect& rect, int alignment,
                             const QString& text);
    // The horizontal alignment of a column alignment (0 left, 1 centre, 2 right).
    static Qt::Alignment HorizontalAlignment(int alignment);

protected:
    // The column's definition through the owning grid; null without one.
    const GridColumnItem* GetColumnItem(int column) const;
    // The display text of a drop-down list or cycle value.
    static QString DisplayText(const GridColumnItem& columnItem, const QVariant& value);
    // The text drawn and measured for the cell; false for types without text.
    bool GetDrawnText(const GridColumnItem& columnItem, const GridCellItem& cell, bool measuring,
                      QString& out) const;

private:
    friend class CGridCtrl;
    bool SetFlagValue(int column, int value);

    std::vector<std::unique_ptr<GridCellItem>> m_cells;
    bool m_showNumber = true;
    int m_userData = 0;
    bool m_selected = false;
    int m_selectable = 1;
    CGridCtrl* m_owner = nullptr;
};
