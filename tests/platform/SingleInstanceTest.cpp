/*
 * Checks how processes agree on one primary per name, how requests reach it, and which bytes it
 * accepts on its local socket. Two arrangements are used: Peer starts the primary in another
 * process and reads its printed lines, while the SingleInstancePrimary fixture keeps the primary
 * in this one. A primary in this process answers only while our event loop turns, so SendFromPeer
 * and ExchangeRaw wait through QSignalSpy, whereas Peer simply blocks. Raw frames are assembled
 * byte by byte here, so the wire format is checked without relying on Send.
 */
#include "platform/SingleInstance.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QtEndian>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <memory>
#include <vector>

#include "tests/support/TestSupport.h"

namespace {

using platform::SingleInstance;
using ClaimResult = SingleInstance::ClaimResult;

// Spaces and a counter: every test gets a name of its own, and the names need sanitising.
QString UniqueName(const char* hint) {
    // The counter separates names within one run of this process; the hint separates tests that
    // start from the same count.
    static int counter = 0;
    return QStringLiteral("Kestrad test %1 %2").arg(QLatin1String(hint)).arg(counter++);
}

QString RuntimeFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

// The clamp keeps negative values away from the Qt waits, where -1 means no time limit. A deadline
// that never expires reports -1 and so becomes a wait of 0 ms.
int Remaining(const QDeadlineTimer& deadline) {
    return static_cast<int>(qMax<qint64>(deadline.remainingTime(), 0));
}

// A peer process (see SingleInstancePeer.cpp). Reading from it blocks without running our event
// loop, which is fine as long as this process is not the primary the peer talks to.
class Peer {
public:
    // start() does not wait for the program, so several peers can be launched before one is read.
    // The race test depends on that.
    explicit Peer(const QStringList& arguments) {
        m_process.start(QStringLiteral(SINGLE_INSTANCE_PEER), arguments);
    }
    // Closing the write channel ends the peer's standard input, on which a primary peer leaves its
    // event loop and destroys its SingleInstance. Killing is the fallback after 10 s, and the last
    // wait makes sure the process is gone before m_process is destroyed.
    ~Peer() {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.closeWriteChannel();
            if (!m_process.waitForFinished(10000)) {
                m_process.kill();
                m_process.waitForFinished();
            }
        }
    }

    // Gives the next line without its newline. When the time runs out or the peer ends first, it
    // gives whatever was buffered, which may be an empty string, so callers see the failure as a
    // text mismatch.
    QString ReadLine(int timeoutMs = 20000) {
        const QDeadlineTimer deadline(timeoutMs);
        while (!m_process.canReadLine() && !deadline.hasExpired()) {
            // A failed wait ends the loop early only if the process is gone; otherwise the
            // deadline decides. Output may arrive in pieces, hence the repeated canReadLine().
            if (!m_process.waitForReadyRead(Remaining(deadline)) &&
                m_process.state() == QProcess::NotRunning) {
                break;
            }
        }
        QByteArray line = m_process.readLine();
        line.chop(line.endsWith('\n') ? 1 : 0);
        return QString::fromUtf8(line);
    }

    // A killed peer runs no destructors, so its socket file stays behind. Waiting here ensures
    // that the process no longer listens when the test goes on.
    void Kill() {
        m_process.kill();
        m_process.waitForFinished();
    }

    // Meant for peers that end by themselves, such as a secondary. A primary peer runs until its
    // input closes and would use up the whole 20 s.
    int WaitForExitCode() {
        m_process.waitForFinished(20000);
        return m_process.exitCode();
    }

private:
    QProcess m_process;
};

// The default -1 is none of the peer's exit codes (0, 1, 2, 3, 64), so a run that timed out cannot
// pass for a finished one.
struct PeerSendResult {
    int exitCode = -1;
    QString output;
};

// Runs "single_instance_peer send" while our event loop runs, so that a primary in this process
// can answer it.
PeerSendResult SendFromPeer(const QString& name, quint32 code, const QString& path) {
    QProcess process;
    QSignalSpy finished(&process, &QProcess::finished);
    process.start(QStringLiteral(SINGLE_INSTANCE_PEER),
                  {QStringLiteral("send"), name, QString::number(code), path});
    // This wait runs the event loop, which lets a primary in this process accept and answer.
    // QProcess::waitForFinished() would block the loop, and the peer would get no answer.
    if (!finished.wait(20000)) {
        process.kill();
        process.waitForFinished();
        return {};
    }
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed()};
}

// Least significant byte first: 65538 (0x00010002) becomes 02 00 01 00. The explicit size keeps
// the zero bytes, at which a plain C string would end.
QByteArray UInt32Le(quint32 value) {
    char raw[4];
    qToLittleEndian(value, raw);
    return QByteArray(raw, 4);
}

// Writes each UTF-16 code unit low byte first, so "a" becomes 61 00; characters outside the basic
// plane take two units. The terminator is one zero unit, two bytes.
QByteArray Utf16Le(const QString& text, bool terminated) {
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xff)).append(char(c.unicode() >> 8));
    }
    if (terminated) {
        bytes.append(2, '\0');
    }
    return bytes;
}

// The header is 12 bytes: magic, code and length. The length is a parameter of its own so that a
// test can declare one that does not fit the block.
QByteArray Frame(const char* magic, quint32 code, quint32 length, const QByteArray& block) {
    return QByteArray(magic, 4) + UInt32Le(code) + UInt32Le(length) + block;
}

// The length counts bytes and includes the terminator: "/a.kcd" has 6 units plus the zero, so the
// block is 14 bytes and the frame 26.
QByteArray GoodFrame(quint32 code, const QString& path) {
    const QByteArray block = Utf16Le(path, true);
    return Frame("KSI1", code, quint32(block.size()), block);
}

QByteArray Answer(quint32 answer) {
    return QByteArrayLiteral("KSA1") + UInt32Le(answer);
}

// The defaults describe a failed connection. With connected set and closedByPrimary false, the
// wait ran out while the socket was still open.
struct RawExchange {
    bool connected = false;
    bool closedByPrimary = false;
    QByteArray received;
};

// Writes raw bytes to the primary in this process and runs the event loop until it closes the
// connection or waitMs pass.
RawExchange ExchangeRaw(const QString& socketPath, const QByteArray& bytes, int waitMs = 5000) {
    RawExchange result;
    QLocalSocket socket;
    QSignalSpy disconnected(&socket, &QLocalSocket::disconnected);
    socket.connectToServer(socketPath);
    // Blocking is fine here: a Unix socket connection completes in the listener's queue, before
    // the primary has accepted it.
    result.connected = socket.waitForConnected(2000);
    if (!result.connected) {
        return result;
    }
    socket.write(bytes);
    const QDeadlineTimer deadline(waitMs);
    while (disconnected.isEmpty() && !deadline.hasExpired()) {
        disconnected.wait(Remaining(deadline));
    }
    result.closedByPrimary = !disconnected.isEmpty();
    // Bytes that arrived before the disconnect stay readable, so an answer is still collected
    // after the primary has closed.
    result.received = socket.readAll();
    return result;
}

struct Request {
    quint32 code;
    QString path;
    bool operator==(const Request&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Request. Without it a failed comparison would print raw bytes.
void PrintTo(const Request& request, std::ostream* os) {
    *os << "{" << request.code << ", ";
    ::PrintTo(request.path, os);
    *os << "}";
}

// A primary in this process that records the requests it answers.
class SingleInstancePrimary : public ::testing::Test {
protected:
    void SetUp() override {
        m_primary = std::make_unique<SingleInstance>(UniqueName("primary"));
        ASSERT_EQ(m_primary->Claim(), ClaimResult::Primary) << m_primary->LastError().toStdString();
        // The handler reads m_answer when a request arrives, so a test can change the answer after
        // SetUp without setting a new handler.
        m_primary->SetHandler([this](quint32 code, const QString& path) {
            m_requests.push_back({code, path});
            return m_answer;
        });
    }

    std::unique_ptr<SingleInstance> m_primary;
    std::vector<Request> m_requests;
    quint32 m_answer = 1;
};

// Not ASCII, so encoding mistakes on the way show up. It does not end in ".open", so a peer
// primary answers 0 to code 0 and 1 to code 1.
const QString kJapanesePath = QStringLiteral("/home/山田/図面/一階平面図.kcd");

TEST(SingleInstanceClaim, FirstClaimsAndOthersDoNotUntilItEnds) {
    const QString name = UniqueName("claim");
    auto first = std::make_unique<SingleInstance>(name);
    ASSERT_EQ(first->Claim(), ClaimResult::Primary) << first->LastError().toStdString();
    EXPECT_TRUE(first->IsPrimary());
    EXPECT_TRUE(first->LastError().isEmpty());
    // Claiming again while already primary changes nothing and succeeds.
    EXPECT_EQ(first->Claim(), ClaimResult::Primary);

    const QString socketPath = first->SocketPath();
    EXPECT_EQ(QFileInfo(socketPath).path(), RuntimeFolder());
    struct stat info {};
    // lstat does not follow links, so a symbolic link at the path would fail the S_ISSOCK check.
    // Mode 0700 limits access to the owner.
    ASSERT_EQ(::lstat(QFile::encodeName(socketPath).constData(), &info), 0);
    EXPECT_TRUE(S_ISSOCK(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    SingleInstance second(name);
    // The claim belongs to the object and not to the process, so a second instance in this process
    // is refused as well.
    EXPECT_EQ(second.Claim(), ClaimResult::Secondary);
    EXPECT_FALSE(second.IsPrimary());
    EXPECT_TRUE(second.LastError().isEmpty());

    {
        // ReadLine does not run our event loop, so the peer has to learn that it is secondary
        // without an answer from first.
        Peer peer({QStringLiteral("claim"), name});
        EXPECT_EQ(peer.ReadLine(), QStringLiteral("secondary"));
        EXPECT_EQ(peer.WaitForExitCode(), 2);
    }

    // The primary would wait for its own answer.
    EXPECT_EQ(first->Send(SingleInstance::kCodeOpenPath, kJapanesePath), std::nullopt);
    EXPECT_FALSE(first->LastError().isEmpty());

    first.reset();
    EXPECT_FALSE(QFileInfo::exists(socketPath));
    // Being secondary is not final: the same object can claim once the name is free.
    EXPECT_EQ(second.Claim(), ClaimResult::Primary);
}

TEST(SingleInstanceClaim, SimultaneousStartsElectOnePrimary) {
    const QString name = UniqueName("race");
    std::vector<std::unique_ptr<Peer>> peers;
    for (int i = 0; i < 6; ++i) {
        peers.push_back(std::make_unique<Peer>(QStringList{QStringLiteral("claim"), name}));
    }
    QStringList roles;
    // All six peers stay alive until the last role is read. If the winner ended earlier, a slow
    // starter could claim the freed name and also print "primary".
    for (const auto& peer : peers) {
        roles.append(peer->ReadLine());
    }
    EXPECT_EQ(roles.count(QStringLiteral("primary")), 1) << roles.join(u',').toStdString();
    EXPECT_EQ(roles.count(QStringLiteral("secondary")), 5) << roles.join(u',').toStdString();
}

TEST(SingleInstanceClaim, SocketStaysInRuntimeFolderWhateverTheName) {
    const QStringList names = {
        QStringLiteral("../../escaped"),
        QStringLiteral("/etc/passwd"),
        QStringLiteral("a/b/c"),
        QStringLiteral(".."),
        QStringLiteral("."),
        QString(),
        QStringLiteral("Talwick CAD Ver4"),
        QStringLiteral("Talwick_CAD_Ver4"),
        QString(300, u'x'),
        QStringLiteral("図面 ツール"),
    };
    QSet<QString> paths;
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        SingleInstance instance(name);
        const QFileInfo socket(instance.SocketPath());
        EXPECT_EQ(socket.path(), RuntimeFolder());
        EXPECT_FALSE(socket.fileName().startsWith(u'.'));
        paths.insert(instance.SocketPath());
        // Claiming as well as comparing paths shows that the name of 300 characters still gives a
        // path short enough for a Unix socket address.
        EXPECT_EQ(instance.Claim(), ClaimResult::Primary) << instance.LastError().toStdString();
    }
    // Names that reduce to the same readable part still get sockets of their own.
    EXPECT_EQ(paths.size(), names.size());
}

TEST(SingleInstanceClaim, KilledPrimaryLeavesStaleSocketThatNextClaimTakes) {
    const QString name = UniqueName("stale");
    // SocketPath() is known before any claim, so this instance can look for the file that the
    // killed peer left.
    SingleInstance next(name);
    {
        Peer peer({QStringLiteral("claim"), name});
        ASSERT_EQ(peer.ReadLine(), QStringLiteral("primary"));
        peer.Kill();
    }
    ASSERT_TRUE(QFileInfo::exists(next.SocketPath())) << "no stale socket to test with";

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(next.Send(SingleInstance::kCodeIsPathOpen, kJapanesePath), std::nullopt);
    // Nobody listens on the stale socket, so Send has to fail on connecting and not by waiting for
    // an answer.
    EXPECT_LT(timer.elapsed(), 1000);

    ASSERT_EQ(next.Claim(), ClaimResult::Primary) << next.LastError().toStdString();
    next.SetHandler([](quint32, const QString&) { return 1u; });
    const PeerSendResult sent = SendFromPeer(name, SingleInstance::kCodeOpenPath, kJapanesePath);
    EXPECT_EQ(sent.output, QStringLiteral("1"));
    EXPECT_EQ(sent.exitCode, 0);
}

TEST(SingleInstanceClaim, JunkAtTheSocketPathIsReplaced) {
    SingleInstance instance(UniqueName("junk"));
    QFile junk(instance.SocketPath());
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a socket");
    junk.close();

    // Send comes before Claim because a successful claim replaces the file, and then there would
    // be no junk left to meet.
    EXPECT_EQ(instance.Send(SingleInstance::kCodeIsPathOpen, kJapanesePath), std::nullopt);
    EXPECT_EQ(instance.Claim(), ClaimResult::Primary) << instance.LastError().toStdString();
}

TEST(SingleInstanceSend, WithoutPrimaryGivesNulloptQuickly) {
    const SingleInstance instance(UniqueName("alone"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(instance.Send(SingleInstance::kCodeOpenPath, kJapanesePath, 5000), std::nullopt);
    // Well below the 5000 ms passed to Send, so the missing primary was noticed and not timed out.
    EXPECT_LT(timer.elapsed(), 1000);
    EXPECT_FALSE(instance.LastError().isEmpty());
}

TEST(SingleInstanceHandOver, PeerPrimaryAnswersBothCodes) {
    const QString name = UniqueName("peer primary");
    Peer peer({QStringLiteral("claim"), name});
    // The peer sets its handler before it prints "primary", so requests sent after this line are
    // answered by it.
    ASSERT_EQ(peer.ReadLine(), QStringLiteral("primary"));

    const SingleInstance sender(name);
    struct Case {
        quint32 code;
        QString path;
        quint32 answer;
    };
    const Case cases[] = {
        {SingleInstance::kCodeIsPathOpen, QStringLiteral("/home/山田/図面/一階.open"), 1},
        {SingleInstance::kCodeIsPathOpen, kJapanesePath, 0},
        {SingleInstance::kCodeOpenPath, kJapanesePath, 1},
        {SingleInstance::kCodeOpenPath, QString(), 0},
        {7, QStringLiteral("/tmp/other.open"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(sender.Send(c.code, c.path), std::optional<quint32>(c.answer))
            << sender.LastError().toStdString();
        // Checks the path as the peer decoded it. ReadLine drops only the newline, so the empty
        // path still matches "request 1 " with its trailing space.
        EXPECT_EQ(peer.ReadLine(), QStringLiteral("request %1 %2").arg(c.code).arg(c.path));
    }

    // Refused before anything is sent: the peer's next request is the one after.
    EXPECT_EQ(sender.Send(SingleInstance::kCodeOpenPath, QString(40000, u'a')), std::nullopt);
    EXPECT_FALSE(sender.LastError().isEmpty());
    QString withZero = QStringLiteral("/a");
    withZero.append(QChar(0)).append(QStringLiteral("b"));
    EXPECT_EQ(sender.Send(SingleInstance::kCodeOpenPath, withZero), std::nullopt);
    EXPECT_EQ(sender.Send(SingleInstance::kCodeOpenPath, QStringLiteral("/last")), 1u);
    EXPECT_EQ(peer.ReadLine(), QStringLiteral("request 1 /last"));
}

TEST_F(SingleInstancePrimary, HandlerAnswersPeerSender) {
    struct Case {
        quint32 code;
        QString path;
        quint32 answer;
    };
    // The fixture answers with m_answer whatever the path is. The last case uses values above the
    // signed 32-bit range, and its emoji takes two UTF-16 units.
    const Case cases[] = {
        {SingleInstance::kCodeIsPathOpen, kJapanesePath, 0},
        {SingleInstance::kCodeIsPathOpen, QStringLiteral("/home/ユーザー/二階.kcd"), 1},
        {SingleInstance::kCodeOpenPath, QStringLiteral("/home/ユーザー/二階.kcd"), 1},
        {0xffffffffu, QStringLiteral("/tmp/😀 emoji.kcd"), 0xfffffffeu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        m_requests.clear();
        m_answer = c.answer;
        const PeerSendResult sent = SendFromPeer(m_primary->Name(), c.code, c.path);
        EXPECT_EQ(sent.output, QString::number(c.answer));
        EXPECT_EQ(sent.exitCode, 0);
        EXPECT_EQ(m_requests, (std::vector<Request>{{c.code, c.path}}));
    }
}

TEST_F(SingleInstancePrimary, MalformedRequestsAreDroppedUnanswered) {
    // Silent or cut-off requests end only by this timeout, so it must stay well below the 5000 ms
    // that ExchangeRaw waits.
    m_primary->SetRequestTimeout(300);
    const QByteArray good = GoodFrame(SingleInstance::kCodeOpenPath, kJapanesePath);
    const QByteArray block = Utf16Le(kJapanesePath, true);
    const QByteArray unterminated = Utf16Le(kJapanesePath, false);
    struct Case {
        const char* what;
        QByteArray bytes;
    };
    // 65538 is the first even length above the cap of 65536, so it fails for its size and not for
    // being odd. The cut header has 6 of its 12 bytes; the cut block lacks its last character and
    // the terminator.
    const Case cases[] = {
        {"bad magic", Frame("KSIX", 1, quint32(block.size()), block)},
        {"answer magic", Frame("KSA1", 1, quint32(block.size()), block)},
        {"huge length", Frame("KSI1", 1, 0xffffffffu, block)},
        {"length over the cap", Frame("KSI1", 1, 65538, QByteArray(65538, 'a'))},
        {"odd length", Frame("KSI1", 1, 5, QByteArray("a\0b\0\0", 5))},
        {"empty block", Frame("KSI1", 1, 0, QByteArray())},
        {"no terminating zero", Frame("KSI1", 1, quint32(unterminated.size()), unterminated)},
        {"header cut short, then silence", good.left(6)},
        {"block cut short, then silence", good.left(good.size() - 4)},
        {"silence", QByteArray()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const RawExchange bad = ExchangeRaw(m_primary->SocketPath(), c.bytes);
        ASSERT_TRUE(bad.connected);
        EXPECT_TRUE(bad.closedByPrimary);
        EXPECT_EQ(bad.received, QByteArray());

        // A good request after each bad one shows that the primary still serves. It also adds one
        // recorded request per case, which the final count relies on.
        const RawExchange next = ExchangeRaw(m_primary->SocketPath(), good);
        EXPECT_EQ(next.received, Answer(m_answer));
    }
    // Only the good requests reached the handler.
    EXPECT_EQ(m_requests.size(), std::size(cases));
}

TEST_F(SingleInstancePrimary, PathBlockUpToTheCapIsAnswered) {
    // 32767 characters and the terminating zero fill the 64 KiB exactly.
    const QString longest(32767, u'図');
    // Differs from the default 1, so the answer must come from this setting.
    m_answer = 42;
    EXPECT_EQ(
        ExchangeRaw(m_primary->SocketPath(), GoodFrame(SingleInstance::kCodeOpenPath, longest))
            .received,
        Answer(42));
    ASSERT_EQ(m_requests.size(), 1u);
    EXPECT_EQ(m_requests[0].path, longest);

    // Text after the first zero is not part of the path.
    const QByteArray block =
        Utf16Le(QStringLiteral("/a.kcd"), true) + Utf16Le(QStringLiteral("junk"), true);
    EXPECT_EQ(ExchangeRaw(m_primary->SocketPath(), Frame("KSI1", 0, quint32(block.size()), block))
                  .received,
              Answer(42));
    ASSERT_EQ(m_requests.size(), 2u);
    EXPECT_EQ(m_requests[1], (Request{0, QStringLiteral("/a.kcd")}));
}

TEST_F(SingleInstancePrimary, StalledPeerDoesNotHoldUpOthers) {
    // The timeout exceeds the 2000 ms limit below, so a prompt answer cannot be the result of the
    // stalled connection having been dropped first.
    m_primary->SetRequestTimeout(3000);
    QLocalSocket stalled;
    stalled.connectToServer(m_primary->SocketPath());
    ASSERT_TRUE(stalled.waitForConnected(2000));
    // Ten bytes end inside the 12-byte header, so the primary has to keep waiting for the rest.
    stalled.write(GoodFrame(1, kJapanesePath).left(10));
    stalled.flush();

    QElapsedTimer timer;
    timer.start();
    const RawExchange prompt = ExchangeRaw(m_primary->SocketPath(), GoodFrame(1, kJapanesePath));
    EXPECT_EQ(prompt.received, Answer(1));
    EXPECT_LT(timer.elapsed(), 2000);
    EXPECT_EQ(stalled.state(), QLocalSocket::ConnectedState);
}

}  // namespace
