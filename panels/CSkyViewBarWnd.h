#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/view/Draw2dViewHost.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class CommandManager;
class Draw2dDocument;
class Draw2dView;

// The drawing area of the overview panel: the active drawing at a scale of
// its own, with a red frame around what the main view (the command
// manager's) shows. Dragging the frame pans the main view, dragging a
// corner zooms it, dragging outside draws a new frame, and a click outside
// centres the main view there. The wheel, Page Up/Down, the arrows and the
// middle (or Shift+right) button move only the overview.
class CSkyViewBarWnd : public QWidget, public Draw2dViewHost {
    Q_OBJECT

public:
    static constexpr int kControlId = 2450;
    // The zoom step of the wheel and the page keys.
    static constexpr double kZoomFactor = 0.2;
    // The overview shows the main view's area enlarged by this factor.
    static constexpr double kFitMargin = 1.1;

    // What the overview is drawn with, read before every paint.
    struct DisplayOptions {
        ColorRef paperColor = 0xFFFFFF;
        ColorRef paperBackColor1 = 0xFFFFFF;
        ColorRef paperBackColor2 = 0xFFBF00;
        ColorRef partBackColor = 0x000000;
        ColorRef componentBackColor = 0xC0C0C0;
        ColorRef selectionColor = 0xFFC057;
        bool layoutRegionVisible = true;
        int greekTextSize = 6;
    };
    using DisplayOptionsProvider = std::function<DisplayOptions()>;

    // Frame-drag modes: the frame itself, then its corners as seen on screen.
    enum DragMode : int {
        kDragMove = 0,
        kDragTopLeft = 1,
        kDragTopRight = 2,
        kDragBottomLeft = 3,
        kDragBottomRight = 4,
    };

    explicit CSkyViewBarWnd(QWidget* parent = nullptr);
    ~CSkyViewBarWnd() override;

    // The manager whose view is the main view; not owned.
    void SetCommandManager(CommandManager* manager) { m_manager = manager; }
    void SetDisplayOptionsProvider(DisplayOptionsProvider provider) {
        m_displayOptions = std::move(provider);
    }
    Draw2dView* GetDraw2dView() const { return m_view.get(); }
    // The main view; null without one.
    Draw2dView* GetMainView() const;

    void UpdateView(int features, int moved);
    int SetGraphicsMode(int mode);
    void InitializeView(int graphicsMode);
    // The overview shows the main view's area with a margin.
    void FitToMainView();
    // The own view shows its drawing whole: a paper with a margin, another
    // drawing all it holds (its layout area when it holds nothing).
    void ShowWholeDrawing();
    // The active drawing of document (null: nothing) is shown.
    void SetDocument(Draw2dDocument* document);
    // The frame in client pixels; none without a main view.
    std::optional<QRect> GetFrameRect() const;
    bool IsFrameDragActive() const { return m_dragActive; }
    bool IsPanActive() const { return m_panActive; }

    // Draw2dViewHost
    QSize GetClientSize() const override;
    qreal GetDevicePixelRatio() const override;
    void RequestRepaint(const QRect& clientRect) override;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void DrawFrame(QPainter& painter) const;
    // The overview's client point in the main view's client pixels.
    QPointF ToMainClient(const QPoint& client) const;
    void BeginFrameDrag(const QPoint& point, int mode);
    void EndFrameDrag();
    void BeginPan(const QPoint& point);
    void EndPan();
    void StepFrameDrag(const QPoint& point);
    void StepPan(const QPoint& point);
    void StepZoomRectangle(const QPoint& point);
    void CentreMainViewAt(const QPoint& point);
    // The main view's area after dragging a corner to point, keeping its
    // aspect and the opposite corner.
    void ResizeMainArea(const QPoint& point, TqGePnt2d& lowerLeft, TqGePnt2d& upperRight) const;
    void SetShapeCursor(int shape);
    void MainViewChanged();

    std::unique_ptr<Draw2dView> m_view;
    CommandManager* m_manager = nullptr;
    DisplayOptionsProvider m_displayOptions;

    bool m_panActive = false;
    QPoint m_panPoint;
    bool m_dragActive = false;
    QPoint m_dragPoint;
    int m_dragMode = kDragMove;
    bool m_pressOutside = false;
    bool m_zoomRectActive = false;
    QPoint m_zoomAnchor;
    // The main view's area at the current frame-drag step.
    TqGePnt2d m_mainLowerLeft;
    TqGePnt2d m_mainUpperRight;
    // The cursor set by the window (a Qt::CursorShape, or -1 for the hand).
    std::optional<int> m_cursorShape;
    bool m_fitPending = true;
};
