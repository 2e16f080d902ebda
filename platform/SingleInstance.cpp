#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <utility>

namespace platform {

namespace {

constexpr char kRequestMagic[] = "KSI1";
constexpr char kAnswerMagic[] = "KSA1";
constexpr qint64 kMagicSize = 4;
constexpr qint64 kFrameHeaderSize = 12;  // magic, code, byte length
constexpr qint64 kAnswerSize = 8;   // magic, answer
constexpr int kProbeTimeoutMs = 1000;
// Each start holds the lock for at most one probe; several starts at once on
// a busy machine queue behind each other, so the wait allows many probes.
constexpr int kLockTimeoutMs = 15000;
// Requests are tiny and rare; a peer holding more connections than this open is misbehaving.
constexpr int kMaxConnections = 16;
constexpr qsizetype kMaxReadableNameLength = 32;

void AppendUInt32(QByteArray& bytes, quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, sizeof raw);
}

quint32 ReadUInt32(const char* raw) {
    return qFromLittleEndian<quint32>(raw);
}

bool HasMagic(const QByteArray& bytes, const char* magic) {
    return bytes.size() >= kMagicSize && std::memcmp(bytes.constData(), magic, kMagicSize) == 0;
}

// The name comes from code, but whatever it holds must stay one file name inside the runtime
// folder: only a safe readable part of it is kept, and a hash of the whole name keeps names that
// reduce to the same readable part apart.
QString SocketStem(const QString& name) {
    QString readable;
    for (const QChar c : name) {
        if (readable.size() == kMaxReadableNameLength) {
            break;
        }
        const char16_t u = c.unicode();
        const bool safe = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                          (u >= '0' && u <= '9') || u == '_' || u == '-';
        readable.append(safe ? c : QChar(u'_'));
    }
    if (readable.isEmpty()) {
        readable = QStringLiteral("instance");
    }
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha256).left(8).toHex();
    return readable + u'-' + QString::fromLatin1(hash);
}

bool IsOwnUser(qintptr descriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &size) !=
            0 ||
        size != sizeof credentials) {
        return false;
    }
    return credentials.uid == ::geteuid();
}

int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(qMax<qint64>(deadline.remainingTime(), 0));
}

}  // namespace

SingleInstance::SingleInstance(const QString& name, QObject* parent)
    : QObject(parent), m_name(name) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!folder.isEmpty()) {
        const QString stem = folder + u'/' + SocketStem(name);
        m_socketPath = stem + QStringLiteral(".sock");
        m_lockPath = stem + QStringLiteral(".lock");
    }
}

SingleInstance::~SingleInstance() {
    // The connections count themselves down as they go; let them while the members still live.
    m_server.reset();
}

bool SingleInstance::IsPrimary() const {
    return m_server && m_server->isListening();
}

void SingleInstance::SetHandler(Handler handler) {
    m_handler = std::move(handler);
}

void SingleInstance::SetRequestTimeout(int timeoutMs) {
    m_requestTimeoutMs = qMax(timeoutMs, 0);
}

bool SingleInstance::CheckRuntimeFolder() const {
    if (m_socketPath.isEmpty()) {
        m_lastError = QStringLiteral("There is no per-user runtime folder (XDG_RUNTIME_DIR).");
        return false;
    }
    const QString folder = QFileInfo(m_socketPath).path();
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) != 0) {
        m_lastError = QStringLiteral("Cannot inspect the runtime folder %1: %2")
                          .arg(folder, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // Anyone else who could write here could plant a socket of their own under our name.
    if (!S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() || (info.st_mode & 077) != 0) {
        m_lastError = QStringLiteral("The runtime folder %1 is not a private folder of this user.")
                          .arg(folder);
        return false;
    }
    if (QFile::encodeName(m_socketPath).size() >= qsizetype(sizeof(sockaddr_un::sun_path))) {
        m_lastError = QStringLiteral("The socket path %1 is too long.").arg(m_socketPath);
        return false;
    }
    return true;
}

SingleInstance::ProbeResult SingleInstance::ProbePrimary() {
    QLocalSocket probe;
    probe.connectToServer(m_socketPath);
    if (probe.waitForConnected(kProbeTimeoutMs)) {
        probe.abort();
        return ProbeResult::Alive;
    }
    switch (probe.error()) {
        case QLocalSocket::ServerNotFoundError:
        case QLocalSocket::ConnectionRefusedError:
            return ProbeResult::Absent;
        case QLocalSocket::SocketTimeoutError:
            // Someone listens but its queue of connections is full: alive, only busy.
            return ProbeResult::Alive;
        default:
            m_lastError =
                QStringLiteral("Cannot check for a running instance: %1").arg(probe.errorString());
            return ProbeResult::Failed;
    }
}

SingleInstance::ClaimResult SingleInstance::Claim() {
    m_lastError.clear();
    if (IsPrimary()) {
        return ClaimResult::Primary;
    }
    if (!CheckRuntimeFolder()) {
        return ClaimResult::Failed;
    }

    // Held from the probe until the socket exists, so two starts at the same moment cannot both
    // find the name free. QLockFile takes over a lock whose holder has died.
    QLockFile lock(m_lockPath);
    if (!lock.tryLock(kLockTimeoutMs)) {
        m_lastError =
            lock.error() == QLockFile::LockFailedError
                ? QStringLiteral("Another instance kept the lock %1 too long.").arg(m_lockPath)
                : QStringLiteral("Cannot create the lock file %1.").arg(m_lockPath);
        return ClaimResult::Failed;
    }

    switch (ProbePrimary()) {
        case ProbeResult::Alive:
            return ClaimResult::Secondary;
        case ProbeResult::Failed:
            return ClaimResult::Failed;
        case ProbeResult::Absent:
            break;
    }

    // Nobody listens: whatever is there was left by an instance that died.
    QLocalServer::removeServer(m_socketPath);
    auto server = std::make_unique<QLocalServer>();
    server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server->listen(m_socketPath)) {
        m_lastError =
            QStringLiteral("Cannot listen on %1: %2").arg(m_socketPath, server->errorString());
        return ClaimResult::Failed;
    }
    connect(server.get(), &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    m_server = std::move(server);
    return ClaimResult::Primary;
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The private runtime folder already keeps other users out; this makes sure.
        if (m_connectionCount >= kMaxConnections || !IsOwnUser(socket->socketDescriptor())) {
            DropConnection(socket);
            continue;
        }
        ++m_connectionCount;
        connect(socket, &QObject::destroyed, this, [this] { --m_connectionCount; });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { ReadRequest(socket); });
        // A whole-request deadline, so a peer dribbling bytes cannot keep the connection forever.
        QTimer::singleShot(m_requestTimeoutMs, socket, [this, socket] { DropConnection(socket); });
        // Keeps a peer that sends too much from filling our memory before the header is checked.
        socket->setReadBufferSize(kFrameHeaderSize + kMaxPathBytes);
        ReadRequest(socket);
    }
}

void SingleInstance::ReadRequest(QLocalSocket* socket) {
    const qint64 available = socket->bytesAvailable();
    if (available < kMagicSize) {
        return;
    }
    const QByteArray header = socket->peek(kFrameHeaderSize);
    if (!HasMagic(header, kRequestMagic)) {
        DropConnection(socket);
        return;
    }
    if (header.size() < kFrameHeaderSize) {
        return;
    }
    const quint32 length = ReadUInt32(header.constData() + 8);
    if (length > kMaxPathBytes || length < 2 || length % 2 != 0) {
        DropConnection(socket);
        return;
    }
    if (available < kFrameHeaderSize + length) {
        return;
    }

    const QByteArray request = socket->read(kFrameHeaderSize + length);
    const char* text = request.constData() + kFrameHeaderSize;
    if (text[length - 2] != 0 || text[length - 1] != 0) {
        DropConnection(socket);
        return;
    }
    // The path ends at its first zero; whatever follows it in the block is ignored.
    QString path;
    for (quint32 offset = 0; offset < length; offset += 2) {
        const quint16 unit = qFromLittleEndian<quint16>(text + offset);
        if (unit == 0) {
            break;
        }
        path.append(QChar(unit));
    }
    const quint32 code = ReadUInt32(request.constData() + 4);

    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    // The handler may run an event loop of its own, in which this object or the connection can
    // go away; a copy of the handler and a guarded socket survive that.
    const QPointer<QLocalSocket> guard(socket);
    const Handler handler = m_handler;
    const quint32 answer = handler ? handler(code, path) : 0;
    if (guard.isNull() || socket->state() != QLocalSocket::ConnectedState) {
        return;
    }
    QByteArray reply(kAnswerMagic, kMagicSize);
    AppendUInt32(reply, answer);
    socket->write(reply);
    socket->disconnectFromServer();
}

void SingleInstance::DropConnection(QLocalSocket* socket) {
    socket->abort();
    socket->deleteLater();
}

std::optional<quint32> SingleInstance::Send(quint32 code, const QString& path,
                                            int timeoutMs) const {
    m_lastError.clear();
    if (IsPrimary()) {
        m_lastError = QStringLiteral("This instance is the primary; it cannot ask itself.");
        return std::nullopt;
    }
    if (!CheckRuntimeFolder()) {
        return std::nullopt;
    }
    if (path.contains(QChar(0))) {
        m_lastError = QStringLiteral("The path holds a zero character.");
        return std::nullopt;
    }
    const qint64 length = (qint64(path.size()) + 1) * 2;
    if (length > kMaxPathBytes) {
        m_lastError = QStringLiteral("The path is longer than %1 bytes.").arg(kMaxPathBytes);
        return std::nullopt;
    }

    QByteArray request(kRequestMagic, kMagicSize);
    AppendUInt32(request, code);
    AppendUInt32(request, static_cast<quint32>(length));
    for (const QChar c : path) {
        char raw[2];
        qToLittleEndian(c.unicode(), raw);
        request.append(raw, sizeof raw);
    }
    request.append(2, '\0');

    const QDeadlineTimer deadline(qMax(timeoutMs, 0));
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(Remaining(deadline))) {
        m_lastError =
            QStringLiteral("No instance answers at %1: %2").arg(m_socketPath, socket.errorString());
        return std::nullopt;
    }
    if (!IsOwnUser(socket.socketDescriptor())) {
        socket.abort();
        m_lastError =
            QStringLiteral("The instance at %1 belongs to another user.").arg(m_socketPath);
        return std::nullopt;
    }
    socket.write(request);
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(Remaining(deadline))) {
            m_lastError =
                QStringLiteral("The request could not be sent: %1").arg(socket.errorString());
            socket.abort();
            return std::nullopt;
        }
    }
    while (socket.bytesAvailable() < kAnswerSize) {
        if (!socket.waitForReadyRead(Remaining(deadline))) {
            m_lastError =
                QStringLiteral("The running instance did not answer: %1").arg(socket.errorString());
            socket.abort();
            return std::nullopt;
        }
    }
    const QByteArray reply = socket.read(kAnswerSize);
    socket.abort();
    if (!HasMagic(reply, kAnswerMagic)) {
        m_lastError = QStringLiteral("The running instance gave a malformed answer.");
        return std::nullopt;
    }
    return ReadUInt32(reply.constData() + kMagicSize);
}

}  // namespace platform
