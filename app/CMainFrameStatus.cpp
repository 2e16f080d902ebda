// The main frame's status bar: the prompt, timed information, coordinates
// and selection, the progress display of long operations with its message
// pump, and the forwarding of document changes to the panels.

#include "app/CMainFrame.h"

#include "app/CChildFrame.h"
#include "app/CQK2Doc.h"
#include "app/CQK2View.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/CommandParameter.h"
#include "commands/framework/ParameterItemBase.h"
#include "commands/framework/ParameterModifierBase.h"
#include "controls/CRibbonStatusBar.h"
#include "controls/CRibbonStatusBarPane.h"
#include "core/vivoru/model/NotifyInfoBase.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"
#include "panels/CDrawComponentBar.h"
#include "panels/CDrawingBar.h"
#include "panels/CLayerBar.h"
#include "panels/CSkyViewBar.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "properties/CPropertyBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProgressBar>
#include <QStatusBar>
#include <QSvgRenderer>
#include <QTimer>
#include <QToolButton>

namespace {

const char* const kControlIdProperty = "controlId";

// "Cancel", the progress display's cancel pane.
constexpr unsigned kIdsProgressCancel = 10299;
// The marker after which a prompt holds detail for the command bar only.
constexpr unsigned kIdsPromptCut = 10270;
// The text put before the last information when the icon recalls it.
constexpr unsigned kIdsLastInformation = 10296;
// The tooltips of the information icon, the prompt, the coordinates and the
// selection panes.
constexpr unsigned kIdsInformationPaneLabel = 10297;
constexpr unsigned kIdsPromptPaneLabel = 10298;
constexpr unsigned kIdsCoordinatesPaneLabel = 10294;
constexpr unsigned kIdsSelectionPaneLabel = 10162;
// The widths the coordinates and selection panes keep, so that they do not
// jump while the cursor moves.
constexpr unsigned kIdsSelectionPaneWidth = 10295;
const char* const kCoordinatesPaneWidth = "x = xx.xxxxxxxx, y = yy.yyyyyyyy";
const char* const kCoordinatesPaneInitialText = "x, y";
// The prompt and the progress text keep room for this many characters.
constexpr int kPromptPaneWidthChars = 171;
constexpr int kProgressTextPaneWidthChars = 64;
constexpr int kProgressBarWidth = 150;
constexpr int kProgressBarHeight = 22;
// The information icon, the icons of the two animated progress displays and
// their animations: strips of frames side by side.
const char* const kInformationIcon = ":/icons/457.svg";
constexpr int kAnimationFrameWidth = 16;
constexpr int kSmallIconSize = 16;
constexpr int kAnimationSpacing = 2;

QString AnimationIconPath(int kind) {
    return QStringLiteral(":/icons/%1.svg").arg(kind == 1 ? 455 : 456);
}

QString AnimationStripPath(int kind) {
    return QStringLiteral(":/icons/%1.svg").arg(kind == 1 ? 417 : 418);
}

int AnimationPeriod(int kind) {
    return kind == 1 ? 500 : 200;
}

// The frames of a strip, rendered at the screen's pixel ratio so that they
// stay crisp, then cut apart.
std::vector<QPixmap> CutAnimationStrip(const QString& path, qreal pixelRatio) {
    QSvgRenderer renderer(path);
    const QSize size = renderer.defaultSize();
    const int count = size.width() / kAnimationFrameWidth;
    if (!renderer.isValid() || count <= 0) {
        return {};
    }
    QImage strip(QSize(qRound(size.width() * pixelRatio), qRound(size.height() * pixelRatio)),
                 QImage::Format_ARGB32_Premultiplied);
    strip.fill(Qt::transparent);
    {
        QPainter painter(&strip);
        renderer.render(&painter);
    }
    std::vector<QPixmap> frames;
    frames.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const int left = qRound(i * kAnimationFrameWidth * pixelRatio);
        const int right = qRound((i + 1) * kAnimationFrameWidth * pixelRatio);
        QPixmap frame = QPixmap::fromImage(strip.copy(left, 0, right - left, strip.height()));
        frame.setDevicePixelRatio(pixelRatio);
        frames.push_back(frame);
    }
    return frames;
}

// The gap the status bar leaves before a pane.
int PaneSpacing(const QStatusBar& bar, QWidget* pane) {
    if (bar.layout() == nullptr) {
        return 0;
    }
    for (const QLayout* layout : bar.layout()->findChildren<QLayout*>()) {
        if (layout->indexOf(pane) >= 0) {
            return qMax(0, layout->spacing());
        }
    }
    return 0;
}

// A pane that asks for the width of a template text, as the wide panes of
// the status bar do, yet gives way in a narrow window, where its text is cut.

// The frames a progress callback may report to: the callback's context is
// an untyped pointer, so it is trusted only when it is one of these.
QList<QPointer<CMainFrame>>& ProgressFrames() {
    static QList<QPointer<CMainFrame>> frames;
    return frames;
}

// Windows whose close waits while a long operation runs: the document
// windows and the main window.
bool IsClosableWindow(const QObject* watched) {
    return qobject_cast<const QMdiSubWindow*>(watched) != nullptr ||
           qobject_cast<const CMainFrame*>(watched) != nullptr;
}

// What a long operation lets through while it pumps: the user may ask to
// cancel, and nothing else the user does may start new work meanwhile: keys
// other than Esc and clicks off the cancel pane are dropped, files dropped
// on the window or handed over by a second start wait in the frame's queue.
// Timers run (an auto-save may save in between); Qt does not tell window
// timers from thread timers, so all of them do. Shortcuts and window closes
// are held back too: a command or a close started from inside the operation
// would pull its document away under it.
class ProgressInputFilter : public QObject {
public:
    ProgressInputFilter(QWidget* cancelPane, bool busyCursor, int& cancelRequested)
        : m_cancelPane(cancelPane), m_busyCursor(busyCursor), m_cancelRequested(cancelRequested) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
                // Taken here, so no shortcut fires either.
                event->accept();
                if (event->type() == QEvent::KeyPress && m_cancelPane != nullptr &&
                    static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                    m_cancelRequested = 1;
                }
                return true;
            case QEvent::KeyRelease:
            case QEvent::InputMethod:
            case QEvent::Shortcut:
                return true;
            case QEvent::Close:
                if (IsClosableWindow(watched)) {
                    event->ignore();
                    return true;
                }
                return false;
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease: {
                const auto* mouse = static_cast<QMouseEvent*>(event);
                const bool onPane = IsOnCancelPane(mouse->globalPosition().toPoint());
                if (event->type() == QEvent::MouseMove) {
                    // The pane is the one place that takes a click.
                    if (m_busyCursor) {
                        QGuiApplication::changeOverrideCursor(onPane ? Qt::ArrowCursor
                                                                     : Qt::WaitCursor);
                    }
                    return !onPane;
                }
                return !onPane || mouse->button() != Qt::LeftButton;
            }
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
            case QEvent::ContextMenu:
                return true;
            default:
                return QObject::eventFilter(watched, event);
        }
    }

private:
    bool IsOnCancelPane(const QPoint& screen) const {
        return m_cancelPane != nullptr && m_cancelPane->isVisible() &&
               QRect(m_cancelPane->mapToGlobal(QPoint(0, 0)), m_cancelPane->size())
                   .contains(screen);
    }

    QWidget* m_cancelPane;
    bool m_busyCursor;
    int& m_cancelRequested;
};

}  // namespace

void CMainFrame::CreateStatusPanes() {
    ProgressFrames().removeAll(nullptr);
    ProgressFrames().append(this);
    auto* bar = new CRibbonStatusBar(this);
    setStatusBar(bar);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setProperty(kControlIdProperty, kStatusBarId);

    auto* icon = new QToolButton(bar);
    icon->setObjectName(QStringLiteral("InformationPane"));
    icon->setProperty(kControlIdProperty, kInformationPaneId);
    icon->setAutoRaise(true);
    icon->setIcon(QIcon(QLatin1String(kInformationIcon)));
    icon->setIconSize(QSize(kSmallIconSize, kSmallIconSize));
    icon->setToolTip(LoadResString(kIdsInformationPaneLabel));
    connect(icon, &QToolButton::clicked, this, &CMainFrame::OnInformationPane);
    m_informationPane = icon;
    auto* separator = new QFrame(bar);
    separator->setFrameShape(QFrame::VLine);
    separator->setFrameShadow(QFrame::Sunken);
    m_informationSeparator = separator;
    m_promptPane = new CRibbonStatusBarPane(kPromptPaneId, QString(), true, QIcon(),
                                            QString(kPromptPaneWidthChars, QLatin1Char('_')), bar);
    m_promptPane->setObjectName(QStringLiteral("PromptPane"));
    m_promptPane->setProperty(kControlIdProperty, kPromptPaneId);
    m_promptPane->setToolTip(LoadResString(kIdsPromptPaneLabel));
    // In the prompt's place, and as wide, so that nothing moves meanwhile.
    m_informationText = bar->GetInformationPane();
    for (QWidget* pane :
         {static_cast<QWidget*>(m_informationPane), m_informationSeparator,
          static_cast<QWidget*>(m_promptPane), static_cast<QWidget*>(m_informationText)}) {
        pane->hide();
        bar->addWidget(pane, pane == m_promptPane || pane == m_informationText ? 1 : 0);
    }
    m_idleMessage = LoadResString(kIdleMessageId);
    m_promptPane->setText(m_idleMessage);
    m_promptPane->show();

    m_informationTimer = new QTimer(this);
    connect(m_informationTimer, &QTimer::timeout, this, [this] {
        if (m_informationMode) {
            EndInformationMode();
        }
        m_informationTimer->stop();
    });

    m_userOriginPane = new QLabel(bar);
    m_userOriginPane->setObjectName(QStringLiteral("UserOriginPane"));
    m_userOriginPane->setProperty(kControlIdProperty, kUserOriginPaneId);
    m_userOriginPane->setToolTip(LoadResString(kIdsCoordinatesPaneLabel));
    m_userOriginPane->setText(QLatin1String(kCoordinatesPaneInitialText));
    m_selectionPane = new QLabel(bar);
    m_selectionPane->setObjectName(QStringLiteral("SelectionPane"));
    m_selectionPane->setProperty(kControlIdProperty, kSelectionPaneId);
    m_selectionPane->setToolTip(LoadResString(kIdsSelectionPaneLabel));
    m_selectionPane->setText(QStringLiteral(" "));
    m_userOriginPane->setMinimumWidth(
        m_userOriginPane->fontMetrics().horizontalAdvance(QLatin1String(kCoordinatesPaneWidth)));
    m_selectionPane->setMinimumWidth(
        m_selectionPane->fontMetrics().horizontalAdvance(LoadResString(kIdsSelectionPaneWidth)));
    bar->addPermanentWidget(m_userOriginPane);
    bar->addPermanentWidget(m_selectionPane);
    // Made now, so that the bar is as tall from the start as the progress
    // display needs and does not jump when one begins.
    CreateProgressPanes();
}

void CMainFrame::ShowMainAreaPanes(bool show) {
    // While the bar shows the hint of a hovered control, it keeps its normal
    // panes hidden and shows again those it hid once the hint goes: a pane
    // due now waits for that rather than being painted over the hint.
    const bool hinting = !statusBar()->currentMessage().isEmpty();
    const auto place = [hinting](QWidget* pane, bool visible) {
        if (visible && hinting) {
            pane->hide();
            pane->setAttribute(Qt::WA_WState_ExplicitShowHide, false);
        } else {
            pane->setVisible(visible);
        }
    };
    const bool icon = show && !m_lastInformation.isEmpty();
    place(m_informationPane, icon);
    place(m_informationSeparator, icon);
    place(m_promptPane, show && !m_informationMode);
    place(m_informationText, show && m_informationMode);
}

void CMainFrame::SetStatusInformation(const QString& text, int milliseconds) {
    SetStatusInformation(text, milliseconds, kDefaultColour, kDefaultColour);
}

int CMainFrame::ShowStatusInformation(const QString& text, int milliseconds) {
    SetStatusInformation(text, milliseconds);
    return 1;
}

void CMainFrame::SetStatusInformation(const QString& text, int milliseconds,
                                      std::uint32_t textColour, std::uint32_t backColour) {
    if (!text.isNull() && milliseconds != 0) {
        m_informationTimer->start(milliseconds);
    } else if (milliseconds == 0) {
        m_informationTimer->stop();
    }
    auto* bar = static_cast<CRibbonStatusBar*>(statusBar());
    bar->m_clrInfoTextColor = textColour == kDefaultColour ? kInformationTextColour : textColour;
    bar->m_clrInfoBackground = backColour == kDefaultColour ? kInformationBackColour : backColour;
    // A new text takes the bar from the hint of a hovered control.
    if (!text.isEmpty()) {
        statusBar()->clearMessage();
    }
    // An empty text shows nothing, so it ends the information as null does.
    m_informationMode = !text.isEmpty();
    bar->SetInformation(text);
    if (!text.isEmpty() && milliseconds != 0) {
        m_lastInformation = text;
    }
    ShowMainAreaPanes(!m_progressShown);
}

bool CMainFrame::IsInformationTimerActive() const {
    return m_informationTimer->isActive();
}

void CMainFrame::EndInformationMode() {
    auto* bar = static_cast<CRibbonStatusBar*>(statusBar());
    bar->m_clrInfoTextColor = kInformationTextColour;
    bar->m_clrInfoBackground = kInformationBackColour;
    m_informationMode = false;
    bar->SetInformation(QString());
    ShowMainAreaPanes(!m_progressShown);
}

void CMainFrame::OnInformationPane() {
    if (!m_lastInformation.isEmpty()) {
        platform::MessageBox::Information(this,
                                          LoadResString(kIdsLastInformation) + m_lastInformation);
    }
}

bool CMainFrame::GetPromptText(QString& text) const {
    const CommandManager* manager = GetCommandManager();
    QK2Command::CommandBase* command =
        manager != nullptr && manager->GetRunningCommandCount() > 0
            ? manager->GetRunningCommand(manager->GetRunningCommandCount() - 1)
            : nullptr;
    if (command == nullptr) {
        return false;
    }
    const QK2Command::ParameterItemBase* item = nullptr;
    if (command->IsModifierInputPending()) {
        const QK2Command::ParameterModifierBase* modifier = command->GetActiveModifier();
        const int index = modifier != nullptr ? modifier->GetViewInputItemIndex() : -1;
        if (index < 0) {
            return false;
        }
        item = command->GetModifierItem(index);
    } else {
        const int index = command->GetViewInputParameter();
        if (index < 0) {
            return false;
        }
        item = command->GetCurrentItem(index);
    }
    if (item == nullptr) {
        return false;
    }
    text = item->GetDescription();
    const QString cut = LoadResString(kIdsPromptCut);
    if (!cut.isEmpty()) {
        if (const qsizetype at = text.indexOf(cut); at >= 0) {
            text.truncate(at);
        }
    }
    return true;
}

void CMainFrame::UpdatePromptPane() {
    if (m_promptPane == nullptr) {
        return;
    }
    QString text;
    if (!GetPromptText(text)) {
        text = m_idleMessage;
    }
    if (m_promptPane->text() != text) {
        m_promptPane->setText(text);
    }
}

void CMainFrame::UpdateStatusPanes() {
    if (const CQK2View* view = FindActiveDrawingView()) {
        view->UpdateStatusPanes();
        return;
    }
    // Without a drawing view no coordinates apply; the selection count is
    // the document's and stays.
    m_userOriginPane->clear();
    m_userOriginPane->setAutoFillBackground(false);
}

void CMainFrame::SetMessageString(unsigned stringId) {
    m_idleMessage = LoadResString(stringId);
    // The manager sends this while a command starts, ends or moves to its
    // next input; the prompt is read once that has settled.
    QTimer::singleShot(0, this, [frame = QPointer<CMainFrame>(this)] {
        if (frame) {
            frame->UpdatePromptPane();
        }
    });
}

void CMainFrame::CreateProgressPanes() {
    QStatusBar* bar = statusBar();
    auto* cancel = new QToolButton(bar);
    cancel->setObjectName(QStringLiteral("ProgressCancelPane"));
    cancel->setProperty(kControlIdProperty, kCancelPaneId);
    cancel->setText(LoadResString(kIdsProgressCancel));
    cancel->setAutoRaise(true);
    connect(cancel, &QToolButton::clicked, this, [this] { m_cancelRequested = 1; });
    m_progressCancel = cancel;
    m_progressBar = new QProgressBar(bar);
    m_progressBar->setObjectName(QStringLiteral("ProgressBarPane"));
    m_progressBar->setProperty(kControlIdProperty, kProgressBarPaneId);
    m_progressBar->setTextVisible(false);
    m_progressBar->setFixedHeight(kProgressBarHeight);
    m_animationPane = new QWidget(bar);
    m_animationPane->setObjectName(QStringLiteral("AnimationPane"));
    m_animationPane->setProperty(kControlIdProperty, kAnimationPaneId);
    auto* animationLayout = new QHBoxLayout(m_animationPane);
    animationLayout->setContentsMargins(0, 0, 0, 0);
    animationLayout->setSpacing(kAnimationSpacing);
    m_animationIcon = new QLabel(m_animationPane);
    m_animationIcon->setObjectName(QStringLiteral("AnimationIcon"));
    m_animationIcon->setFixedSize(kSmallIconSize, kSmallIconSize);
    m_animationFrame = new QLabel(m_animationPane);
    m_animationFrame->setObjectName(QStringLiteral("AnimationFrame"));
    m_animationFrame->setFixedSize(kAnimationFrameWidth, kSmallIconSize);
    animationLayout->addWidget(m_animationIcon);
    animationLayout->addWidget(m_animationFrame);
    m_animationTimer = new QTimer(this);
    connect(m_animationTimer, &QTimer::timeout, this, &CMainFrame::ShowNextAnimationFrame);
    m_progressText =
        new CRibbonStatusBarPane(kProgressTextPaneId, QString(), true, QIcon(),
                                 QString(kProgressTextPaneWidthChars, QLatin1Char('_')), bar);
    m_progressText->setObjectName(QStringLiteral("ProgressTextPane"));
    m_progressText->setProperty(kControlIdProperty, kProgressTextPaneId);
    for (QWidget* pane :
         {static_cast<QWidget*>(m_progressCancel), static_cast<QWidget*>(m_progressBar),
          m_animationPane, static_cast<QWidget*>(m_progressText)}) {
        pane->hide();
        bar->addWidget(pane);
    }
}

bool CMainFrame::IsProgressBarShown() const {
    return m_progressShown && !m_progressBar->isHidden();
}

int CMainFrame::GetStatusBarFreeSpace() const {
    QStatusBar* bar = statusBar();
    QLayout* layout = bar->layout();
    if (layout == nullptr) {
        return bar->width();
    }
    // Panes shown or hidden just now count only once the layout is redone.
    layout->invalidate();
    layout->activate();
    return bar->width() - layout->sizeHint().width();
}

int CMainFrame::GetAnimationPeriod() const {
    return m_animationTimer != nullptr && m_animationTimer->isActive()
               ? m_animationTimer->interval()
               : 0;
}

void CMainFrame::StartAnimation(int kind) {
    const qreal pixelRatio = statusBar()->devicePixelRatioF();
    m_animationIcon->setPixmap(
        QIcon(AnimationIconPath(kind)).pixmap(QSize(kSmallIconSize, kSmallIconSize), pixelRatio));
    m_animationFrames = CutAnimationStrip(AnimationStripPath(kind), pixelRatio);
    m_animationFrameIndex = 0;
    m_animationFrame->setPixmap(m_animationFrames.empty() ? QPixmap() : m_animationFrames.front());
    m_animationPane->show();
    m_animationTimer->start(AnimationPeriod(kind));
}

void CMainFrame::StopAnimation() {
    m_animationTimer->stop();
    m_animationPane->hide();
    m_animationFrames.clear();
    m_animationFrameIndex = 0;
}

void CMainFrame::ShowNextAnimationFrame() {
    if (m_animationFrames.empty()) {
        return;
    }
    m_animationFrameIndex = (m_animationFrameIndex + 1) % GetAnimationFrameCount();
    m_animationFrame->setPixmap(m_animationFrames[static_cast<std::size_t>(m_animationFrameIndex)]);
}

int CMainFrame::ShowProgress(bool begin, int kind, bool cancelPane, int low, int high,
                             bool infinite, bool busyCursor) {
    if (begin) {
        // A nested operation reports into the display that is shown, and
        // keeps a cancel request the user already made.
        if (m_progressShown) {
            return 1;
        }
        m_cancelRequested = 0;
        m_progressShown = true;
        m_progressCancelPane = cancelPane;
        if (busyCursor && !m_busyCursor) {
            QGuiApplication::setOverrideCursor(Qt::WaitCursor);
            m_busyCursor = true;
        }
        // Any information gives way to the display, and is over when it ends.
        SetStatusInformation(QStringLiteral(""), 3000, kDefaultColour, kDefaultColour);
        ShowMainAreaPanes(false);
        m_progressCancel->setVisible(cancelPane);
        m_progressBar->hide();
        if (kind == 1 || kind == 2) {
            StartAnimation(kind);
        } else if (kind == 0) {
            // In a cramped status bar the text alone reports the progress.
            // The bar and the text after it each bring a gap of their own.
            const int room = GetStatusBarFreeSpace() - PaneSpacing(*statusBar(), m_progressBar) -
                             PaneSpacing(*statusBar(), m_progressText);
            if (room >= kMinimumProgressBarSpace) {
                m_progressBar->setFixedWidth(qMin(room, kProgressBarWidth));
                if (infinite) {
                    m_progressBar->setRange(0, 0);
                } else {
                    m_progressBar->setRange(low, high);
                    m_progressBar->setValue(low);
                }
                m_progressBar->show();
            }
        }
        m_progressText->clear();
        m_progressText->show();
        statusBar()->repaint();
        return 1;
    }
    m_cancelRequested = 0;
    if (m_busyCursor) {
        QGuiApplication::restoreOverrideCursor();
        m_busyCursor = false;
    }
    if (m_progressShown) {
        m_progressShown = false;
        m_progressCancelPane = false;
        m_progressCancel->hide();
        m_progressBar->hide();
        StopAnimation();
        m_progressText->hide();
        ShowMainAreaPanes(true);
        UpdatePromptPane();
        statusBar()->repaint();
        // What was dropped or handed over meanwhile opens now, in its order.
        if (!m_queuedPaths.isEmpty()) {
            QMetaObject::invokeMethod(this, &CMainFrame::OnOpenQueuedPaths, Qt::QueuedConnection);
        }
        // The pointer over the drawing takes the shape its input asks for
        // again, and the marks it draws come back.
        if (CQK2View* view = FindActiveDrawingView();
            view != nullptr && QApplication::widgetAt(QCursor::pos()) == view) {
            view->UpdateCursor();
            if (CommandManager* manager = GetCommandManager()) {
                manager->DrawOverlay(view, nullptr);
            }
        }
    }
    return 1;
}

int CMainFrame::SetProgressText(const QString& text) {
    if (m_progressShown && !text.isEmpty() && text != m_progressText->text()) {
        m_progressText->setText(text);
        m_progressText->repaint();
    }
    return 1;
}

int CMainFrame::SetProgressRange(int low, int high) {
    if (m_cancelRequested != 0) {
        return 0;
    }
    if (IsProgressBarShown()) {
        m_progressBar->setRange(low, high);
    }
    return 1;
}

int CMainFrame::SetProgressPos(int position) {
    if (m_cancelRequested != 0) {
        return 0;
    }
    if (IsProgressBarShown() && m_progressBar->value() != position) {
        m_progressBar->setValue(position);
        m_progressBar->repaint();
    }
    return 1;
}

int CMainFrame::GetProgressPos() const {
    return IsProgressBarShown() ? m_progressBar->value() : -1;
}

int CMainFrame::PumpProgressMessages() {
    // Esc cancels only where the user was offered a cancel.
    ProgressInputFilter filter(m_progressShown && m_progressCancelPane ? m_progressCancel : nullptr,
                               m_busyCursor, m_cancelRequested);
    qApp->installEventFilter(&filter);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    qApp->removeEventFilter(&filter);
    return 1;
}

std::int32_t CMainFrame::NotifyProgressCallback(NotifyProgressInfo* info, void* context) {
    CMainFrame* frame = nullptr;
    for (const QPointer<CMainFrame>& known : ProgressFrames()) {
        if (known != nullptr && static_cast<void*>(known.data()) == context) {
            frame = known.data();
            break;
        }
    }
    if (frame == nullptr || info == nullptr) {
        return 0;
    }
    const QPointer<CMainFrame> alive(frame);
    frame->PumpProgressMessages();
    if (!alive) {
        return 0;
    }
    int result = 1;
    switch (info->m_stage) {
        case NotifyProgressInfo::kStageBegin:
            frame->ShowProgress(true, info->m_kind, true, info->m_lower, info->m_upper, false,
                                true);
            result = info->m_position > 0 ? frame->SetProgressPos(info->m_position) : 1;
            break;
        case NotifyProgressInfo::kStageRange:
            result = frame->SetProgressRange(info->m_lower, info->m_upper);
            break;
        case NotifyProgressInfo::kStageStep:
            // A report that goes back does not move the bar, but a cancel the
            // user asked for still stops the caller.
            if (info->m_position < frame->GetProgressPos() && info->m_position != 0) {
                result = frame->IsProgressCancelled() != 0 ? 0 : 1;
            } else {
                result = frame->SetProgressPos(info->m_position);
            }
            break;
        case NotifyProgressInfo::kStageFinish:
        case NotifyProgressInfo::kStageEnd:
            frame->ShowProgress(false, 0, false, 0, 100, false, true);
            result = 1;
            break;
        default:
            break;
    }
    frame->SetProgressText(info->m_text != nullptr ? QString::fromUtf16(info->m_text) : QString());
    return result;
}

void CMainFrame::NotifyDocumentChanged(NotifyInfoBase* info) {
    // A change through the model may change whether the document is modified,
    // which its windows' titles show.
    for (QMdiSubWindow* window : m_mdiArea->subWindowList()) {
        const auto* child = qobject_cast<CChildFrame*>(window);
        auto* doc = child != nullptr ? qobject_cast<CQK2Doc*>(child->GetDocument()) : nullptr;
        if (doc != nullptr && doc->GetDraw2dDocument() == info->GetDocument()) {
            doc->CheckModified();
            break;
        }
    }
    m_layerBar->OnDocumentNotify(info);
    m_drawingBar->OnDocumentNotify(info);
    m_componentBar->OnDocumentNotify(info);
    m_skyViewBar->OnDocumentNotify(info);
    m_propertyBar->OnDocumentNotify(info);
    NotifySettingComboButtons(*info);
    // A selection, an undo or a delete changes the count and may move the
    // user origin, not only a mouse move.
    UpdateStatusPanes();
    Q_EMIT DocumentChanged(info->GetKind(), info->GetSubKind());
}

void CMainFrame::OnDocumentSwitched(UpdatedDocumentInfo& info) {
    // The panels and pickers rebind to the document the record carries.
    NotifyDocumentChanged(&info);
}
