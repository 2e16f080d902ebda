/*
 * Shows one picture at a time as a frameless window that closes itself. ShowSplashScreen does
 * nothing until EnableSplashScreen has switched the shared flag on; it then loads the picture, has
 * MakeSplashImage scale and frame it, and records the new window in g_currentSplash. The
 * constructor arms two ways out, a single-shot timer and an event filter on the application, and
 * both end in HideSplashScreen.
 */
#include "app/CSplashWnd.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

bool g_splashEnabled = false;
// Turns null by itself when the window is destroyed, so no code here has to clear it before
// another splash can be shown.
QPointer<CSplashWnd> g_currentSplash;

bool IsSplashClosingInput(QEvent::Type type) {
    switch (type) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::NonClientAreaMouseButtonPress:
        case QEvent::NonClientAreaMouseButtonDblClick:
        case QEvent::KeyPress:
            return true;
        default:
            return false;
    }
}

}  // namespace

void CSplashWnd::EnableSplashScreen(bool enable) {
    g_splashEnabled = enable;
}

bool CSplashWnd::IsSplashScreenEnabled() {
    return g_splashEnabled;
}

CSplashWnd* CSplashWnd::GetCurrent() {
    return g_currentSplash.data();
}

bool CSplashWnd::IsWantedFor(const QStringList& arguments, const QString& platformName) {
    if (platformName == QLatin1String("offscreen") || platformName == QLatin1String("minimal")) {
        return false;
    }
    for (QString argument : arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        // All leading dashes go, so "-Embedding" and "--embedding" both match; the same word
        // without a dash was passed over above.
        while (argument.startsWith(QLatin1Char('-'))) {
            argument.remove(0, 1);
        }
        if (argument.compare(QLatin1String("Embedding"), Qt::CaseInsensitive) == 0 ||
            argument.compare(QLatin1String("Automation"), Qt::CaseInsensitive) == 0) {
            return false;
        }
    }
    return true;
}

QSize CSplashWnd::TargetSize(const QSize& picture) {
    if (picture.width() > kMaxWidth) {
        // Integer division rounds the height down: 1000 x 601 becomes 500 x 300. A very flat
        // picture can reach height 0, as 2000 x 3 does, and MakeSplashImage then returns a null
        // image.
        return {kMaxWidth, picture.height() * kMaxWidth / picture.width()};
    }
    return picture;
}

QImage CSplashWnd::MakeSplashImage(const QImage& picture) {
    const QSize size = TargetSize(picture.size());
    if (picture.isNull() || size.isEmpty()) {
        return {};
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), picture);
    // A pen of width 2 drawn on a rectangle one pixel in lies wholly inside the picture.
    painter.setPen(QPen(Qt::black, 2.0, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    // For a 500 x 300 picture the rectangle runs from 1 to 499 across, and the pen reaches one
    // pixel to each side: it covers 0 to 2 on the left and 498 to 500 on the right.
    painter.drawRect(QRectF(1.0, 1.0, size.width() - 2.0, size.height() - 2.0));
    return image;
}

bool CSplashWnd::ShowSplashScreen(QWidget* parent) {
    return ShowSplashScreen(
        parent, QCoreApplication::applicationDirPath() + u'/' + QLatin1String(kPictureFileName));
}

bool CSplashWnd::ShowSplashScreen(QWidget* parent, const QString& picturePath) {
    if (!g_splashEnabled || g_currentSplash != nullptr) {
        return false;
    }
    const QImage image = MakeSplashImage(QImage(picturePath));
    if (image.isNull()) {
        return false;
    }
    auto* splash = new CSplashWnd(parent, image);
    g_currentSplash = splash;
    splash->show();
    splash->raise();
    // Paints at once, without waiting for the event loop to deliver a paint event.
    splash->repaint();
    return true;
}

CSplashWnd::CSplashWnd(QWidget* parent, QImage image)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      m_image(std::move(image)) {
    setObjectName(QStringLiteral("SplashWindow"));
    setAttribute(Qt::WA_DeleteOnClose);
    // Reads the member, since the parameter has been moved from.
    setFixedSize(m_image.size());
    setCursor(Qt::ArrowCursor);
    // Over the frame when it has its place already, else in the middle of the screen.
    QRect over = parent != nullptr ? parent->frameGeometry() : QRect();
    if (!over.isValid()) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            over = screen->availableGeometry();
        }
    }
    QRect place(QPoint(0, 0), m_image.size());
    place.moveCenter(over.center());
    move(place.topLeft());

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &CSplashWnd::HideSplashScreen);
    m_timer->start(kShowMilliseconds);
    qApp->installEventFilter(this);
}

CSplashWnd::~CSplashWnd() {
    qApp->removeEventFilter(this);
}

// Deletion on close is deferred to the event loop, so the object is still valid after close() and
// when control returns to eventFilter.
void CSplashWnd::HideSplashScreen() {
    qApp->removeEventFilter(this);
    QWidget* frame = parentWidget();
    close();
    if (frame != nullptr && frame->isVisible()) {
        frame->repaint();
    }
}

void CSplashWnd::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawImage(0, 0, m_image);
}

bool CSplashWnd::eventFilter(QObject* watched, QEvent* event) {
    // Whatever the input was meant for, it only closes the splash. A key must not fire a
    // shortcut on its way to the key press either.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
    }
    // A press passes the filter for the native window object before it does for the widget; only
    // the widget's event is acted on and consumed.
    if (watched->isWidgetType() && IsSplashClosingInput(event->type())) {
        HideSplashScreen();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
