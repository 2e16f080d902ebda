#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace platform {

// One running instance per user and name. The first process to claim the name listens on a local
// socket in the user's private runtime folder; a later process hands it a request (a code and a
// path) and waits for its answer, the way a second start passes its file to the running program.
//
// Wire format, all integers little-endian: a request is the magic "KSI1", the code (32 bits), the
// byte length (32 bits) and that many bytes of UTF-16LE path text ending in a zero code unit; the
// answer is the magic "KSA1" and the answer (32 bits). One request per connection.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    // Decides the answer to a request; runs on the primary's UI thread while the sender waits.
    using Handler = std::function<quint32(quint32 code, const QString& path)>;

    enum class ClaimResult {
        Primary,    // we hold the name now and answer requests
        Secondary,  // another live instance holds it: hand requests to it with Send
        Failed,     // nothing could be decided (see LastError); behave as if alone
    };

    // The two requests of the hand-over; the answer is non-zero for "yes" or "done".
    static constexpr quint32 kCodeIsPathOpen = 0;
    static constexpr quint32 kCodeOpenPath = 1;

    static constexpr int kDefaultTimeoutMs = 5000;
    // Largest path block accepted, terminating zero included.
    static constexpr qint64 kMaxPathBytes = 64 * 1024;

    explicit SingleInstance(const QString& name, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the primary unless a live instance already holds the name. A socket left behind by
    // a crashed instance is removed. Simultaneous claims are serialised by a lock file, so only
    // one of them wins. Calling it again after Secondary retries (the other may have ended).
    ClaimResult Claim();
    bool IsPrimary() const;

    // Sends one request to the primary and blocks until its answer, at most timeoutMs in all.
    // nullopt when no primary answers in time, or when this object is the primary itself (it
    // cannot answer while it waits); LastError says why.
    std::optional<quint32> Send(quint32 code, const QString& path,
                                int timeoutMs = kDefaultTimeoutMs) const;

    // Without a handler every request is answered 0.
    void SetHandler(Handler handler);
    // How long the primary waits for a connected peer's complete request before dropping it.
    void SetRequestTimeout(int timeoutMs);

    QString Name() const { return m_name; }
    // The socket's path, or empty when the user has no runtime folder.
    QString SocketPath() const { return m_socketPath; }
    // The reason of the last failed Claim or Send; empty after a success or a plain Secondary.
    QString LastError() const { return m_lastError; }

private:
    enum class ProbeResult { Alive, Absent, Failed };

    bool CheckRuntimeFolder() const;
    ProbeResult ProbePrimary();
    void AcceptConnections();
    void ReadRequest(QLocalSocket* socket);
    void DropConnection(QLocalSocket* socket);

    QString m_name;
    QString m_socketPath;
    QString m_lockPath;
    Handler m_handler;
    int m_requestTimeoutMs = kDefaultTimeoutMs;
    int m_connectionCount = 0;
    std::unique_ptr<QLocalServer> m_server;
    mutable QString m_lastError;
};

}  // namespace platform
