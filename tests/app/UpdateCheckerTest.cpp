/*
 * Checks the update check at two levels. The first tests feed literal values to the static
 * functions that parse a version, decide whether a check is due and evaluate a description. The
 * later ones start the program and let it fetch a description from a small HTTP server on the
 * loopback address, with the connection probe, the page opener and the message boxes replaced.
 * What happened is copied into a record before the program ends, and the assertions work on that
 * copy. The server outlives a single run, so its list of requests grows across the runs of one
 * test.
 */
#include "app/UpdateChecker.h"

#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "tests/app/AppTestSupport.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimeZone>

#include <optional>

namespace {

// A one-page HTTP server on the loopback address: every request gets the same answer.
class DescriptionServer : public QObject {
public:
    // Status 0 is a special value: the request is recorded but gets no answer.
    explicit DescriptionServer(int status = 200, QByteArray body = {})
        : m_status(status), m_body(std::move(body)) {
        // With no port given the system picks a free one, so Address() has to ask the server for
        // it.
        m_server.listen(QHostAddress::LocalHost);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            // One signal can stand for several waiting connections, hence the loop until none is
            // left.
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
                connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }

    QUrl Address() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/files/update/tqupdate.xml")
                        .arg(m_server.serverPort()));
    }
    // The requests, each up to its blank line.
    QList<QByteArray> requests;

private:
    void Serve(QTcpSocket* socket) {
        // The first access creates an empty entry; later pieces from the same socket are added to
        // it.
        QByteArray& request = m_pending[socket];
        request += socket->readAll();
        // A request may arrive in several pieces. A GET has no body, so the blank line after the
        // headers ends it.
        if (!request.contains("\r\n\r\n")) {
            return;
        }
        requests.append(request);
        if (m_status == 0) {
            return;  // never answers
        }
        socket->write("HTTP/1.1 " + QByteArray::number(m_status) +
                      " Answer\r\nContent-Length: " + QByteArray::number(m_body.size()) +
                      "\r\nContent-Type: application/xml\r\nConnection: close\r\n\r\n");
        socket->write(m_body);
        // Closes once the written bytes have gone out, so the answer is not cut short.
        socket->disconnectFromHost();
        // Without this a later socket at the same memory address would start with the old
        // request's text.
        m_pending.remove(socket);
    }

    QTcpServer m_server;
    int m_status;
    QByteArray m_body;
    QHash<QTcpSocket*, QByteArray> m_pending;
};

QByteArray Item(const char* product, const char* version, const char* required,
                const char* link = "https://www.talwick.example/download/") {
    QByteArray item = QByteArray("<item><productType>") + product + "</productType><version>" +
                      version + "</version>";
    if (required != nullptr) {
        item += QByteArray("<requiredMinVersion>") + required + "</requiredMinVersion>";
    }
    if (link != nullptr) {
        item += QByteArray("<link>") + link + "</link>";
    }
    return item + "</item>";
}

QByteArray Description(const QByteArray& items) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<update>" + items + "</update>";
}

// Qualifies against the running 4.32: 4.40 is newer, and the 4.00 it requires is already met. It
// is a bare item, so callers wrap it in a root element.
const QByteArray kNewer = Item("Talwick CAD Meridel", "4.40", "4.00");

// Descriptions that must neither be offered nor reported.
QList<std::pair<const char*, QByteArray>> HostileDescriptions() {
    // The three with a refused link scheme are well formed and offer 5.0 for 4.0 and up, so
    // nothing but the link can rule them out. The huge one is a valid item followed by blanks,
    // which XML allows; the blanks alone equal the size limit, so the item and the wrapper push it
    // over.
    return {
        {"not XML", "<update><item><productType>Talwick CAD Meridel"},
        {"internal entities",
         "<?xml version=\"1.0\"?><!DOCTYPE u [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b "
         "\"&a;&a;&a;&a;&a;&a;&a;&a;\">]><update><item><productType>&b;</productType></item>"
         "</update>"},
        {"external entity",
         "<?xml version=\"1.0\"?><!DOCTYPE u [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
         "<update>" +
             Item("Talwick CAD Meridel", "4.40", "4.00", "https://a.example/&x;") + "</update>"},
        {"script link", Description(Item("Talwick CAD Meridel", "5.0", "4.0", "javascript:run()"))},
        {"plain http link",
         Description(Item("Talwick CAD Meridel", "5.0", "4.0", "http://a.example/setup.exe"))},
        {"file link", Description(Item("Talwick CAD Meridel", "5.0", "4.0", "file:///bin/sh"))},
        {"huge", Description(kNewer + QByteArray(UpdateChecker::kMaxDescriptionSize, ' '))},
    };
}

// Missing or empty parts count as 0, so "5" is 5.0.0 and "4." is 4.0.0. A leading blank or plus
// sign is accepted. A fourth part, a letter, or a number beyond 32 bits such as 99999999999 fails
// the whole text.
TEST(UpdateCheckVersionText, MajorMinorAndBuildAsWholeDecimalNumbers) {
    struct Case {
        const char* text;
        bool ok;
        quint32 major, minor, build;
    };
    const Case cases[] = {
        {"4.32", true, 4, 32, 0},
        {"5", true, 5, 0, 0},
        {"4.32.1000", true, 4, 32, 1000},
        {" 4.+1", true, 4, 1, 0},
        {"4.", true, 4, 0, 0},
        {"4.x", false, 0, 0, 0},
        {"4.32.1.2", false, 0, 0, 0},
        {"99999999999", false, 0, 0, 0},
        {"v4", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Starting from 9 shows that omitted parts are really written: "5" must give 5, 0, 0 and
        // not 5, 9, 9.
        quint32 major = 9, minor = 9, build = 9;
        EXPECT_EQ(UpdateChecker::ParseVersionText(QLatin1String(c.text), major, minor, build), c.ok)
            << c.text;
        // After a failure the three numbers are left unchecked, so callers should not rely on
        // them.
        if (c.ok) {
            EXPECT_EQ(std::tuple(major, minor, build), std::tuple(c.major, c.minor, c.build))
                << c.text;
        }
    }
}

// Period 0 is never due and -1 is due at once. Counted from midnight on 10 March, period 1 falls
// due on the 11th, 2 after seven days on the 17th, and 3 after thirty days on 9 April. The
// unlisted period 7 is due by the next day. With period 1 and no stored time the check is not due.
TEST(UpdateCheckDue, FromLocalMidnightOfTheLastCheckPlusThePeriod) {
    // Ten minutes before midnight, so the next day begins long before 24 hours have passed;
    // counting from the time of day would fail the period 1 case.
    const QDateTime lastCheck(QDate(2026, 3, 10), QTime(23, 50));
    const qint64 last = lastCheck.toSecsSinceEpoch();
    struct Case {
        int period;
        std::optional<qint64> last;
        QDateTime now;
        bool due;
    };
    const Case cases[] = {
        {0, std::nullopt, lastCheck.addYears(1), false},
        {-1, last, lastCheck, true},
        {1, last, QDateTime(QDate(2026, 3, 10), QTime(23, 59)), false},
        {1, last, QDateTime(QDate(2026, 3, 11), QTime(0, 0)), true},
        {2, last, QDateTime(QDate(2026, 3, 16), QTime(23, 59)), false},
        {2, last, QDateTime(QDate(2026, 3, 17), QTime(0, 0)), true},
        {3, last, QDateTime(QDate(2026, 4, 8), QTime(12, 0)), false},
        {3, last, QDateTime(QDate(2026, 4, 9), QTime(0, 0)), true},
        {7, last, QDateTime(QDate(2026, 3, 11), QTime(0, 0)), true},
        {1, std::nullopt, lastCheck, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateChecker::IsUpdateCheckDue(c.period, c.last, c.now), c.due)
            << c.period << " " << c.now.toString().toStdString();
    }
}

// The first suitable item wins, not the highest version: 4.33 is taken although 4.34 follows. The
// product name must match in full but in any letter case. A required version equal to the running
// one is enough, a missing one rules the item out, and a missing link still counts as found, with
// an empty link.
TEST(UpdateCheckDescription, TheFirstItemForThisProductThatIsNewerAndMayBeTaken) {
    struct Case {
        const char* what;
        QByteArray items;
        bool found;
        const char* link;
    };
    const Case cases[] = {
        {"first of two",
         Item("Talwick CAD Meridel", "4.33", "4.00", "https://a.example/1") +
             Item("Talwick CAD Meridel", "4.34", "4.00", "https://a.example/2"),
         true, "https://a.example/1"},
        {"too old for it", Item("Talwick CAD Meridel", "4.33", "4.40"), false, ""},
        {"same version", Item("Talwick CAD Meridel", "4.32", "4.00"), false, ""},
        {"major newer", Item("Talwick CAD Meridel", "5.0", "4.32", "https://a.example/5"), true,
         "https://a.example/5"},
        {"version not a number", Item("Talwick CAD Meridel", "4.x", "4.00"), false, ""},
        {"without the oldest version", Item("Talwick CAD Meridel", "4.40", nullptr), false, ""},
        {"lower case", Item("talwick cad meridel", "4.40", "4.00", nullptr), true, ""},
        {"without the edition", Item("Talwick CAD", "4.40", "4.00"), false, ""},
        {"skips to the next",
         Item("Other", "9.0", "1.0") + Item("Talwick CAD Meridel", "4.50", "4.0"), true,
         "https://www.talwick.example/download/"},
    };
    for (const Case& c : cases) {
        const UpdateChecker::Evaluation result =
            UpdateChecker::EvaluateUpdateInfo(Description(c.items));
        // Readable stays true when no item suits; that separates "nothing newer" from a
        // description that is refused.
        EXPECT_TRUE(result.readable) << c.what;
        EXPECT_EQ(result.found, c.found) << c.what;
        EXPECT_EQ(result.link, QLatin1String(c.link)) << c.what;
    }
    // Items count wherever they stand.
    const auto nested =
        UpdateChecker::EvaluateUpdateInfo("<feed><channel>" + kNewer + "</channel></feed>");
    EXPECT_TRUE(nested.found);
    for (const auto& [what, description] : HostileDescriptions()) {
        const auto result = UpdateChecker::EvaluateUpdateInfo(description);
        EXPECT_FALSE(result.readable) << what;
        EXPECT_FALSE(result.found) << what;
    }
}

// The check of the running program against a local server; the messages are recorded.
class UpdateCheck : public apptest::ProgramTest {
protected:
    struct Outcome {
        bool started = false;
        QStringList messages;
        QList<QUrl> opened;
        // Empty when no check time is stored.
        std::optional<qint64> stamp;
        QList<QByteArray> requests;
        QStringList expected;  // texts loaded while the program runs
    };

    // The defaults describe a manual check with a connection: period -1 is due at once and asks no
    // question first.
    struct Check {
        int period = -1;
        bool online = true;
        int answer = platform::kIdYes;    // to the question of an automatic check
        // When empty, nothing is written and whatever is stored stays as it is.
        std::optional<qint64> lastCheck;  // written before the check
        bool reaches = true;              // whether the check gets to the server
    };

    // Starts the program, runs one check and returns what was seen. The replacements and the
    // finished hook must be in place before CheckForUpdate, which may use them straight away.
    static Outcome Run(DescriptionServer& server, const Check& check) {
        Outcome outcome;
        apptest::RunProgram([&](CQK2App& app) {
            // The tests refer to these by position: 0 is the question before an automatic check, 1
            // the message without a connection, 2 the refusal with the HTTP status, 3 the newer
            // version, 4 nothing newer.
            for (unsigned id : {52440u, 52441u, 52443u, 52445u, 52446u}) {
                outcome.expected.append(LoadResString(id));
            }
            if (check.lastCheck) {
                UpdateChecker::WriteLastUpdateCheckTime(*check.lastCheck);
            }
            platform::MessageBoxRecorder boxes(check.answer);
            UpdateChecker& checker = *app.GetUpdateChecker();
            checker.SetUpdateAddress(server.Address());
            // The flag is captured by value, so the probe does not depend on the caller's Check.
            checker.SetConnectionProbe([online = check.online] { return online; });
            checker.SetPageOpener([&](const QUrl& page) { outcome.opened.append(page); });
            QEventLoop loop;
            checker.SetFinishedHook([&] { loop.quit(); });
            outcome.started = checker.CheckForUpdate(check.period, app.GetMainFrame());
            if (check.reaches) {
                // Ends the wait after ten seconds if the finished hook has not done so; the
                // assertions then fail instead of the test hanging.
                QTimer::singleShot(10000, &loop, &QEventLoop::quit);
                loop.exec();
            }
            // The hook refers to the local loop, which is gone after this block, so a check that
            // ends later must not call it.
            checker.SetFinishedHook({});
            outcome.messages = boxes.Texts();
            outcome.stamp = UpdateChecker::ReadLastUpdateCheckTime();
            // These are the server's requests so far, including those from earlier runs against
            // it.
            outcome.requests = server.requests;
        });
        return outcome;
    }
};

TEST_F(UpdateCheck, OffersANewerVersionAndOpensItsSecureDownloadPage) {
    DescriptionServer server(200, Description(kNewer));
    const Outcome outcome = Run(server, {});
    EXPECT_TRUE(outcome.started);
    // A single message: a manual check goes straight to the offer, without the question at
    // position 0.
    EXPECT_EQ(outcome.messages, QStringList{outcome.expected.at(3)});
    EXPECT_EQ(outcome.opened, QList<QUrl>{QUrl("https://www.talwick.example/download/")});
    ASSERT_EQ(outcome.requests.size(), 1);
    const QByteArray& request = outcome.requests.first();
    EXPECT_TRUE(request.startsWith("GET /files/update/tqupdate.xml HTTP/1.1\r\n"))
        << request.data();
    EXPECT_TRUE(request.contains("User-Agent: Talwick CAD/4.32 (")) << request.data();
    EXPECT_TRUE(request.contains("Accept: text/*")) << request.data();
    ASSERT_TRUE(outcome.stamp.has_value());
    // The stored time is the time of this check, with a minute's tolerance.
    EXPECT_LE(std::abs(*outcome.stamp - QDateTime::currentSecsSinceEpoch()), 60);
}

TEST_F(UpdateCheck, SaysSoWhenNothingNewerOrTheServerRefuses) {
    DescriptionServer current(200, Description(Item("Talwick CAD Meridel", "4.32", "4.00")));
    Outcome outcome = Run(current, {});
    EXPECT_EQ(outcome.messages, QStringList{outcome.expected.at(4)});
    EXPECT_TRUE(outcome.opened.isEmpty());

    DescriptionServer missing(404, "<html>gone</html>");
    outcome = Run(missing, {});
    // The status number is filled into the text; the body of the refusal plays no part in the
    // message.
    EXPECT_EQ(outcome.messages, QStringList{outcome.expected.at(2).arg(404)});
    EXPECT_TRUE(outcome.opened.isEmpty());
}

// Not even the "nothing newer" message may appear.
TEST_F(UpdateCheck, HostileDescriptionsShowAndOpenNothing) {
    for (const auto& [what, description] : HostileDescriptions()) {
        DescriptionServer server(200, description);
        const Outcome outcome = Run(server, {});
        EXPECT_TRUE(outcome.messages.isEmpty())
            << what << ": " << outcome.messages.join(u'|').toStdString();
        EXPECT_TRUE(outcome.opened.isEmpty()) << what;
        // Shows that the description was fetched and then turned down, not that the check stayed
        // silent because it never ran. A new server for each description keeps the count at one.
        EXPECT_EQ(outcome.requests.size(), 1) << what;
    }
}

// A last check at 0, the start of 1970, makes periods 1 and 3 long overdue. One server serves all
// the runs, so the request counts are totals.
TEST_F(UpdateCheck, AutomaticChecksAskFirstAndStayQuietOffline) {
    DescriptionServer server(200, Description(kNewer));
    // Offline: no question, no message, no new time stamp.
    Outcome outcome = Run(server, {.period = 1, .online = false, .lastCheck = 0, .reaches = false});
    EXPECT_FALSE(outcome.started);
    EXPECT_TRUE(outcome.messages.isEmpty());
    // An empty time would not equal 0, so this also shows that the stored value is still there.
    EXPECT_EQ(outcome.stamp, 0);
    // Declined: the time stamp, but no request.
    outcome =
        Run(server, {.period = 1, .answer = platform::kIdNo, .lastCheck = 0, .reaches = false});
    // True although the user declined: the result does not tell whether a request was sent.
    EXPECT_TRUE(outcome.started);
    EXPECT_EQ(outcome.messages, QStringList{outcome.expected.at(0)});
    EXPECT_GT(outcome.stamp.value_or(0), 0);
    EXPECT_TRUE(outcome.requests.isEmpty());
    // Accepted: the check runs.
    outcome = Run(server, {.period = 3, .lastCheck = 0});
    // The order counts: first the question, then the offer.
    EXPECT_EQ(outcome.messages, QStringList({outcome.expected.at(0), outcome.expected.at(3)}));
    EXPECT_EQ(outcome.requests.size(), 1);
    // Not due yet, or never: nothing at all.
    outcome = Run(server, {.period = 1, .lastCheck = std::nullopt, .reaches = false});
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.messages.isEmpty());
    // The stored time is long past, yet period 0 still does nothing.
    outcome = Run(server, {.period = 0, .lastCheck = 0, .reaches = false});
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.messages.isEmpty());
    // Still the one request from the accepted run.
    EXPECT_EQ(outcome.requests.size(), 1);
    // The manual check, offline, says why it cannot.
    outcome = Run(server, {.online = false, .lastCheck = std::nullopt, .reaches = false});
    EXPECT_FALSE(outcome.started);
    EXPECT_EQ(outcome.messages, QStringList{outcome.expected.at(1)});
    EXPECT_EQ(outcome.requests.size(), 1);
}

// The server takes a request but stays silent, and Run does not wait for the end, so the program
// closes while the check is still unfinished.
TEST_F(UpdateCheck, AQuitDuringTheCheckStopsItQuietly) {
    DescriptionServer silent(0);
    QElapsedTimer clock;
    clock.start();
    const Outcome outcome = Run(silent, {.lastCheck = std::nullopt, .reaches = false});
    EXPECT_TRUE(outcome.started);
    EXPECT_TRUE(outcome.messages.isEmpty());
    EXPECT_TRUE(outcome.opened.isEmpty());
    // The clock also covers starting and closing the program; the limit shows that closing does
    // not wait endlessly for an answer that will not come.
    EXPECT_LT(clock.elapsed(), 20000);
}

}  // namespace
