#pragma once

#include "panels/CRecordListCtrl.h"

#include <memory>

// The papers of one document, one row each, as a table of seven columns
// (name, state, three columns papers leave empty, printable, feature
// count), a grid of thumbnails or a one-row strip of them. Part drawings
// are not listed. The active paper shows in bold.
class CDrawingListCtrl : public CRecordListCtrl {
    Q_OBJECT

public:
    static constexpr int kControlId = 1080;
    static constexpr int kColumnCount = 7;
    enum Part : int { kPartPrintable = 6 };

    explicit CDrawingListCtrl(QWidget* parent = nullptr);
    ~CDrawingListCtrl() override;

    // Binds the document and fills the rows.
    void SetDocument(Draw2dDocument* document);
    // Refills the rows from the document's papers, in its drawing order.
    void FillPapers();
    void InsertDrawingItem(RecordId id, const QString& name, int state, int printable);
    bool UpdateDrawingItem(RecordId id, const QString& name, int state, int printable);
    // Only the row with this id carries the active mark; false when none has it.
    bool SetActiveDrawing(RecordId id);
    RecordId GetActiveDrawing() const { return m_active; }
    void FocusDrawing(RecordId id);
    // The paper's feature count ("%d"), counted once and cached.
    QString GetRowCountText(int row);

    int HitTestPart(const QPoint& point, int& row) const override;

protected:
    void PaintListRow(QPainter& painter, int row, const QRect& clip) override;
    QImage RenderThumbnail(int row) override;
    bool IsRowBold(int row) const override;
    bool IsRowGreyed(int row) const override;
    bool OnPartPressed(int row, int part) override;
    void OnRowDoubleClicked(int row, int part) override;
    // Enter activates the focused paper, as a double click does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<RecordRow> MakeRow(RecordId id, const QString& name, int state,
                                       int printable) const;

    RecordId m_active = kNoRecord;
};
