#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class QThread;
class QWidget;

// Checks the maker's update description for a newer version of this product. The description is
// fetched on a thread of its own over HTTPS (plain HTTP only from this machine itself), bounded in
// size and read as untrusted XML: no document type, no entities. A newer version is told to the
// user and its download page opened in the browser when it is an https address; nothing is
// downloaded or run. The check's messages show on the UI thread.
class UpdateChecker : public QObject {
    Q_OBJECT

public:
    static constexpr const char* kDefaultUpdateAddress =
        "https://www.talwick.example/files/update/tqupdate.xml";
    // A larger description is not read.
    static constexpr qint64 kMaxDescriptionSize = 256 * 1024;
    // This program, as the description's versions compare: major << 16 | minor.
    static constexpr quint32 kRunningVersion = 0x40020;

    UpdateChecker();
    ~UpdateChecker() override;

    UpdateChecker(const UpdateChecker&) = delete;
    UpdateChecker& operator=(const UpdateChecker&) = delete;

    // period: the option ApplicationUpdatePeriod (0 never, 1 daily, 2 weekly, 3 monthly), or -1
    // for a check the user asked for. False when no check was started because the computer is
    // offline; true otherwise (also when none was due or the user declined).
    bool CheckForUpdate(int period, QWidget* parent);

    // The profile's "Options" value "UpdateAddress", else the default address.
    static QUrl ReadUpdateAddressSetting();
    void SetUpdateAddress(const QUrl& address) { m_address = address; }
    const QUrl& GetUpdateAddress() const { return m_address; }
    // The page opened when an update names none.
    void SetHomePage(const QUrl& page) { m_homePage = page; }
    // Test hooks: what tells whether the computer is online, and what opens a page.
    void SetConnectionProbe(std::function<bool()> probe) { m_probe = std::move(probe); }
    void SetPageOpener(std::function<void(const QUrl&)> opener) { m_opener = std::move(opener); }
    // Runs after each check's worker reported (tests).
    void SetFinishedHook(std::function<void()> hook) { m_finished = std::move(hook); }

    // "4", "4.32" or "4.32.1000"; every part a whole decimal number (an empty part is 0).
    static bool ParseVersionText(const QString& text, quint32& major, quint32& minor,
                                 quint32& build);

    // The time of the last check (seconds since 1970 UTC) in the profile; none when missing.
    static std::optional<qint64> ReadLastUpdateCheckTime();
    static void WriteLastUpdateCheckTime(qint64 seconds = QDateTime::currentSecsSinceEpoch());
    // Due when "now" is at or after local midnight of the last check's day plus the period's
    // interval (1, 7 or 30 days); period 0 never, -1 always. No last check counts as now.
    static bool IsUpdateCheckDue(int period, std::optional<qint64> last, const QDateTime& now);
    bool IsInternetConnected() const;

    // The first item of the description that offers this product a newer version it may take.
    struct Evaluation {
        bool readable = false;  // false: not XML, too large, or hostile; nothing is shown
        bool found = false;
        QString link;
    };
    static Evaluation EvaluateUpdateInfo(const QByteArray& description);

    // What the worker brings back.
    struct Download {
        QByteArray body;
        int status = 0;  // HTTP status, 0 when none came
        QString error;   // a network error's text
        bool tooLarge = false;
    };

private:
    void StartWorker(QWidget* parent);
    void OnDownloaded(const Download& download, QPointer<QWidget> parent);

    QUrl m_address;
    QUrl m_homePage;
    std::function<bool()> m_probe;
    std::function<void(const QUrl&)> m_opener;
    std::function<void()> m_finished;
    bool m_reportResults = true;
    QList<QPointer<QThread>> m_workers;
};
