#pragma once

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QPoint>
#include <QRectF>
#include <QSizeF>

#include <optional>

class CQK2View;
class CQK2PreviewView;
class PlotSetting;
class QToolBar;

// The zoom box of the preview's toolbar: fixed percentages, fit width and fit
// page, and any percentage typed into its edit.
class CPreviewZoomComboBox : public QComboBox {
    Q_OBJECT

public:
    static constexpr int kIdZoomCombo = 34535;
    static constexpr int kFitWidthData = -1;
    static constexpr int kFitPageData = -2;

    explicit CPreviewZoomComboBox(CQK2PreviewView* preview, QWidget* parent = nullptr);

    // Mode 0 and 1 select their item; mode 2 shows the zoom as a percentage.
    void ShowZoom(int mode, double zoom);

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    void OnTextEntered();
    void OnSelected(int index);

    CQK2PreviewView* m_preview;
};

// The print preview: one sheet of the chosen paper, drawn by the plot library
// at the zoom the user picks, on a scrolled grey background. It takes the
// main frame's place while it is open and talks back to the view that
// started it for page setup and printing.
class CQK2PreviewView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum ZoomMode : int {
        kZoomFitWidth = 0,
        kZoomFitPage = 1,
        kZoomFactor = 2,
    };
    enum CommandId : int {
        kIdPan = 34530,
        kIdZoomIn = 34531,
        kIdZoomOut = 34532,
        kIdPageSetup = 34536,
        kIdClose = 58112,
        kIdPrint = 58116,
    };
    // The margin around the paper, in pixels.
    static constexpr int kMargin = 8;
    // A pan drag moves nothing until it went further than this.
    static constexpr int kPanThreshold = 5;
    static constexpr int kLineStep = 20;

    explicit CQK2PreviewView(CQK2View* printView, QWidget* parent = nullptr);
    ~CQK2PreviewView() override;

    CQK2View* GetPrintView() const { return m_printView; }
    QToolBar* GetToolBar() const { return m_toolBar; }
    CPreviewZoomComboBox* GetZoomCombo() const { return m_zoomCombo; }
    double GetZoom() const { return m_zoom; }
    int GetZoomMode() const { return m_zoomMode; }
    bool IsPanMode() const { return m_panMode; }

    // The paper's size in screen pixels at zoom 1; false without a device.
    bool GetPaperScreenSize(double& width, double& height) const;
    void UpdatePageSize();
    // false for a factor of 0 or below.
    bool SetZoom(double zoom);
    // false (nothing changed) when the zoom cannot be had.
    bool ZoomTo(int mode, double factor = 1.0);
    void UpdateScrollBars();
    QRectF GetPageRect() const;
    // false (nothing moved) for moves of up to kPanThreshold pixels both ways.
    bool ScrollBy(int dx, int dy);
    void DragPan(const QPoint& point);
    void SetPanMode(bool on);
    void ZoomIn();
    void ZoomOut();
    // The page setup from the preview; the preview follows its choice.
    void OnPageSetup();
    // Shows the sheet anew with the document's settings.
    void RefreshAfterPageSetup();
    // Closes the preview, then prints through the print command.
    void OnPrint();
    void OnPreviewClose();

Q_SIGNALS:
    void closeRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void BuildToolBar();
    void DrawBackground(QPainter& painter) const;
    void DrawPaper(QPainter& painter) const;

    CQK2View* m_printView;
    QSizeF m_pageSize;
    double m_zoom = 1.0;
    int m_zoomMode = kZoomFitPage;
    bool m_panMode = false;
    bool m_middlePan = false;
    std::optional<QPoint> m_lastDragPoint;
    QToolBar* m_toolBar = nullptr;
    CPreviewZoomComboBox* m_zoomCombo = nullptr;
    bool m_closed = false;
};
