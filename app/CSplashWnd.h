#pragma once

#include <QImage>
#include <QStringList>
#include <QWidget>

class QTimer;

// The borderless product picture shown while the main frame is being made. It goes after 2.5
// seconds or at the first click or key press anywhere in the program, which it consumes. At
// most one exists; it deletes itself when it closes.
class CSplashWnd : public QWidget {
    Q_OBJECT

public:
    static constexpr int kShowMilliseconds = 2500;
    static constexpr int kMaxWidth = 500;
    static constexpr const char* kPictureFileName = "talwickcadmeridel.jpg";

    static void EnableSplashScreen(bool enable);
    static bool IsSplashScreenEnabled();
    // Shows the picture of the program folder over the parent frame when enabled and none shows
    // yet. False, with nothing shown, when it is disabled, shows already or the picture cannot be
    // loaded.
    static bool ShowSplashScreen(QWidget* parent);
    static bool ShowSplashScreen(QWidget* parent, const QString& picturePath);
    static CSplashWnd* GetCurrent();

    // Whether a start with these arguments (without the program) wants the splash: not when the
    // program runs for OLE embedding or automation, nor when its windows are not shown at all (a
    // platform without a screen).
    static bool IsWantedFor(const QStringList& arguments, const QString& platformName);

    // The size the picture shows at: at most kMaxWidth wide, the height scaled alike.
    static QSize TargetSize(const QSize& picture);
    // The picture scaled to its target size with a black border two pixels wide inside its edge;
    // null for a null picture.
    static QImage MakeSplashImage(const QImage& picture);

    ~CSplashWnd() override;

    const QImage& GetImage() const { return m_image; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CSplashWnd(QWidget* parent, QImage image);
    void HideSplashScreen();

    QImage m_image;
    QTimer* m_timer = nullptr;
};
