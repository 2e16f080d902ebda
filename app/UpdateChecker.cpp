/*
 * Decides whether an update check is due, downloads an XML description, looks in it for a newer
 * version this program may move to, and opens its web page. CheckForUpdate applies the schedule
 * and asks the user, then StartWorker runs the GET on its own thread, which touches no member of
 * the checker. The result is queued back to the application's thread, where OnDownloaded evaluates
 * it and shows the messages. The time of the last check lives in the per-user "Options" section,
 * and writing it is what starts the next waiting period.
 */
#include "app/UpdateChecker.h"

#include "app/CQK2App.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"

#include <QDataStream>
#include <QDesktopServices>
#include <QEventLoop>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkInterface>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QXmlStreamReader>

#include <limits>

namespace {

// String resource ids for LoadResString. The texts for a failed status and a failed transfer are
// completed with arg(), so each needs a %1 place for the status number or the error text.
constexpr unsigned kIdsUpdateQuestion = 52440;
constexpr unsigned kIdsNotConnected = 52441;
constexpr unsigned kIdsUpdateInfoFailed = 52442;
constexpr unsigned kIdsUpdateStatusFailed = 52443;
constexpr unsigned kIdsUpdateErrorFailed = 52444;
constexpr unsigned kIdsNewVersion = 52445;
constexpr unsigned kIdsLatestInstalled = 52446;

constexpr const char* kLastCheckValue = "LastUpdateCheckTime";
// Compared with an item's productType, ignoring case; an item for another product is passed over.
constexpr const char* kProductName = "Talwick CAD Meridel";
// Used twice: as the transfer timeout of the GET and as the longest time the destructor waits for
// each running worker.
constexpr int kUpdateTransferTimeoutMs = 30000;

// A base-10 conversion that must take the whole part: leading blanks and a sign are read, an empty
// part is 0, anything left over or out of range fails.
bool ParseVersionPart(const QString& part, quint32& value) {
    value = 0;
    if (part.isEmpty()) {
        return true;
    }
    qsizetype start = 0;
    while (start < part.size() && part.at(start).isSpace()) {
        ++start;
    }
    bool ok = false;
    const qlonglong number = part.mid(start).toLongLong(&ok, 10);
    if (!ok || number > std::numeric_limits<qint32>::max() ||
        number < std::numeric_limits<qint32>::min()) {
        return false;
    }
    value = static_cast<quint32>(static_cast<qint32>(number));
    return true;
}

// Puts major above minor so that one integer comparison orders versions: 4.32 gives 0x00040020,
// which is below 5.0 at 0x00050000. Only the low 16 bits of each part count, and the build part is
// left out, so two builds of one major.minor compare as equal.
quint32 PackedVersion(quint32 major, quint32 minor) {
    return (major & 0xFFFF) << 16 | (minor & 0xFFFF);
}

bool IsLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    // QHostAddress reads numeric addresses only and looks nothing up, hence the separate test for
    // the name "localhost". Any other host name gives a null address and is not taken as loopback.
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

// Secure addresses only; plain HTTP is left to this machine's own servers.
bool IsAcceptedUpdateAddress(const QUrl& address) {
    if (!address.isValid() || address.host().isEmpty()) {
        return false;
    }
    const QString scheme = address.scheme().toLower();
    return scheme == QLatin1String("https") ||
           (scheme == QLatin1String("http") && IsLoopbackHost(address.host()));
}

QString UpdateUserAgent() {
    // Major and minor are literals here, separate from the kRunningVersion that EvaluateUpdateInfo
    // compares with.
    return QStringLiteral("Talwick CAD/%1.%2 (%3)")
        .arg(4)
        .arg(32)
        .arg(QLatin1String("https://www.talwick.example"));
}

// The worker's body: one GET, read up to the size bound.
UpdateChecker::Download FetchUpdateDescription(const QUrl& address) {
    UpdateChecker::Download result;
    QNetworkAccessManager manager;
    // Keeps a redirect from leading an https request to plain http, which the test of the address
    // before the request could not see.
    manager.setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::UserAgentHeader, UpdateUserAgent());
    request.setRawHeader("Accept", "text/*");
    request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/xml"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(kUpdateTransferTimeoutMs);
    QNetworkReply* reply = manager.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // Asks for one byte beyond the limit, so a body of exactly kMaxDescriptionSize passes and
        // the extra byte reveals a longer one. With a limit of 100 and 90 bytes held, at most 11
        // are read.
        result.body += reply->read(UpdateChecker::kMaxDescriptionSize + 1 - result.body.size());
        if (result.body.size() > UpdateChecker::kMaxDescriptionSize) {
            result.tooLarge = true;
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A reply that has already finished will not emit finished again, so entering the loop then
    // would wait for a signal that never comes.
    if (!reply->isFinished()) {
        loop.exec();
    }
    // Picks up bytes still buffered when the reply finished, under the same limit. After an abort
    // for size there is nothing more to collect.
    if (!result.tooLarge) {
        result.body += reply->read(UpdateChecker::kMaxDescriptionSize + 1 - result.body.size());
        result.tooLarge = result.body.size() > UpdateChecker::kMaxDescriptionSize;
    }
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Error text is kept only when no HTTP status arrived, as with a failed connection. A 404 also
    // sets an error on the reply, but goes on as its status so that OnDownloaded reports the
    // number.
    if (reply->error() != QNetworkReply::NoError && result.status == 0 && !result.tooLarge) {
        result.error = reply->errorString();
    }
    delete reply;
    return result;
}

}  // namespace

UpdateChecker::UpdateChecker()
    : m_address(QString::fromLatin1(kDefaultUpdateAddress)),
      m_homePage(QStringLiteral("https://www.talwick.example")) {}

UpdateChecker::~UpdateChecker() {
    // A check still under way is stopped, so that no worker outlives the program's objects.
    for (const QPointer<QThread>& worker : std::as_const(m_workers)) {
        if (worker != nullptr && worker->isRunning()) {
            // Ends the event loop in which FetchUpdateDescription waits, so the transfer is given
            // up early; the wait that follows is bounded.
            worker->quit();
            worker->wait(kUpdateTransferTimeoutMs);
        }
    }
}

bool UpdateChecker::ParseVersionText(const QString& text, quint32& major, quint32& minor,
                                     quint32& build) {
    major = minor = build = 0;
    const QStringList parts = text.split(u'.');
    if (parts.size() > 3) {
        // The build part takes the rest, and a further point is no number.
        return false;
    }
    quint32* targets[3] = {&major, &minor, &build};
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (!ParseVersionPart(parts.at(i), *targets[i])) {
            return false;
        }
    }
    return true;
}

QUrl UpdateChecker::ReadUpdateAddressSetting() {
    const platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User)
            .OpenKey(CQK2App::GetSectionKeyPath(QStringLiteral("Options")));
    // A key that does not open, a missing value and a blank one all lead to the default address.
    const QString address =
        key.IsValid() ? key.String(QStringLiteral("UpdateAddress")).trimmed() : QString();
    return QUrl(address.isEmpty() ? QString::fromLatin1(kDefaultUpdateAddress) : address);
}

std::optional<qint64> UpdateChecker::ReadLastUpdateCheckTime() {
    const platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User)
            .OpenKey(CQK2App::GetSectionKeyPath(QStringLiteral("Options")));
    if (!key.IsValid()) {
        return std::nullopt;
    }
    const QByteArray bytes = key.Binary(QLatin1String(kLastCheckValue));
    // The value is a signed 64-bit count of seconds since the epoch, lowest byte first; any other
    // length counts as no stored time.
    if (bytes.size() != 8) {
        return std::nullopt;
    }
    QDataStream stream(bytes);
    stream.setByteOrder(QDataStream::LittleEndian);
    qint64 seconds = 0;
    stream >> seconds;
    return seconds;
}

void UpdateChecker::WriteLastUpdateCheckTime(qint64 seconds) {
    platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User)
            .CreateKey(CQK2App::GetSectionKeyPath(QStringLiteral("Options")));
    if (!key.IsValid()) {
        return;
    }
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    // QDataStream writes big-endian unless told otherwise, so this must match the order set in
    // ReadLastUpdateCheckTime. 86400 is stored as 80 51 01 00 00 00 00 00.
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << seconds;
    key.SetBinary(QLatin1String(kLastCheckValue), bytes);
}

// Period 0 turns checks off and -1 forces one whatever the stored time. Otherwise 2 means 7 days,
// 3 means 30, and other values one day. Only the local calendar day of the last check matters:
// with period 2, a check on Monday at 15:00 makes the next one due from the start of the following
// Monday.
bool UpdateChecker::IsUpdateCheckDue(int period, std::optional<qint64> last, const QDateTime& now) {
    if (period == 0) {
        return false;
    }
    if (period == -1) {
        return true;
    }
    const QDateTime lastTime =
        last ? QDateTime::fromSecsSinceEpoch(*last).toLocalTime() : now.toLocalTime();
    const QDate day = lastTime.date();
    const int days = period == 2 ? 7 : period == 3 ? 30 : 1;
    // Midnight after the calendar step, so that a change of daylight saving time is the
    // system's business.
    const QDateTime due = day.addDays(days).startOfDay();
    return now >= due;
}

bool UpdateChecker::IsInternetConnected() const {
    // When set, the probe's answer replaces the look at the network interfaces.
    if (m_probe) {
        return m_probe();
    }
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& face : interfaces) {
        const auto flags = face.flags();
        // A running interface with an address does not prove that the server can be reached; that
        // only shows in the result of the download.
        if (flags.testFlag(QNetworkInterface::IsUp) &&
            flags.testFlag(QNetworkInterface::IsRunning) &&
            !flags.testFlag(QNetworkInterface::IsLoopBack) && !face.addressEntries().isEmpty()) {
            return true;
        }
    }
    return false;
}

// Reads the whole description before judging any item, so a syntax error near the end also
// discards the items before it. The first item that fits wins, in document order, even if a later
// one names a higher version.
UpdateChecker::Evaluation UpdateChecker::EvaluateUpdateInfo(const QByteArray& description) {
    Evaluation evaluation;
    if (description.isEmpty() || description.size() > kMaxDescriptionSize) {
        return evaluation;
    }
    QXmlStreamReader reader(description);
    struct Item {
        QString productType;
        QString version;
        QString requiredMinVersion;
        QString link;
        bool hasProduct = false;
        bool hasVersion = false;
        bool hasRequired = false;
    };
    // Items in the order of their starts; an item inside another counts by itself.
    QList<Item> items;
    // Holds indexes rather than pointers, because appending to items may move its elements.
    QList<std::pair<qsizetype, qsizetype>> openItems;  // index in items, element depth
    qsizetype depth = 0;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::DTD || token == QXmlStreamReader::EntityReference) {
            // No document type and no entities: a description needs neither.
            return evaluation;
        }
        if (token == QXmlStreamReader::EndElement) {
            // depth still counts the element that is closing, so equality means that the innermost
            // open item itself ends here.
            if (!openItems.isEmpty() && openItems.last().second == depth) {
                openItems.removeLast();
            }
            --depth;
            continue;
        }
        if (token != QXmlStreamReader::StartElement) {
            continue;
        }
        ++depth;
        const QStringView name = reader.name();
        if (name == u"item") {
            items.append(Item());
            openItems.append({items.size() - 1, depth});
            continue;
        }
        // Only direct children of the innermost open item are fields. With rss at depth 1, channel
        // at 2 and item at 3, a version at depth 4 is read, while one wrapped in a further element
        // at depth 5 is ignored.
        if (openItems.isEmpty() || depth != openItems.last().second + 1) {
            continue;
        }
        Item& item = items[openItems.last().first];
        QString* text = nullptr;
        bool* present = nullptr;
        bool linkSeen = false;
        if (name == u"productType") {
            text = &item.productType;
            present = &item.hasProduct;
        } else if (name == u"version") {
            text = &item.version;
            present = &item.hasVersion;
        } else if (name == u"requiredMinVersion") {
            text = &item.requiredMinVersion;
            present = &item.hasRequired;
        } else if (name == u"link") {
            text = &item.link;
            present = &linkSeen;
        }
        // If a field occurs twice in an item, the later text replaces the earlier. Without the
        // extra step down in depth, the following siblings would seem one level too deep and be
        // ignored.
        if (text != nullptr) {
            *text = reader.readElementText(QXmlStreamReader::IncludeChildElements);
            *present = true;
            // The text's end element has been read with it.
            --depth;
        }
    }
    if (reader.hasError()) {
        return evaluation;
    }
    evaluation.readable = true;
    for (const Item& item : std::as_const(items)) {
        quint32 major = 0;
        quint32 minor = 0;
        quint32 build = 0;
        if (!item.hasProduct ||
            item.productType.compare(QLatin1String(kProductName), Qt::CaseInsensitive) != 0) {
            continue;
        }
        // The offered version must be strictly newer than the running one. An empty version
        // element parses as 0.0 and so never qualifies.
        if (!item.hasVersion || !ParseVersionText(item.version, major, minor, build) ||
            PackedVersion(major, minor) <= kRunningVersion) {
            continue;
        }
        // The running version must be at least the required one. A missing element rules the item
        // out, whereas an empty one parses as 0.0 and sets no bound.
        if (!item.hasRequired || !ParseVersionText(item.requiredMinVersion, major, minor, build) ||
            PackedVersion(major, minor) > kRunningVersion) {
            continue;
        }
        const QString link = item.link.trimmed();
        // An item without a link still counts as found; OnDownloaded then opens the home page
        // instead.
        if (!link.isEmpty()) {
            const QUrl url(link, QUrl::StrictMode);
            // Only a secure web page is opened; a description that names anything else is not
            // trusted at all.
            if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") ||
                url.host().isEmpty()) {
                evaluation.readable = false;
                return evaluation;
            }
        }
        evaluation.found = true;
        evaluation.link = link;
        break;
    }
    return evaluation;
}

// Returns false only when there is no connection, and then leaves the stored time alone, so a
// scheduled check stays due for the next call. True covers a check that is not due, one the user
// declined and one that was started; the outcome of the download comes later through OnDownloaded.
bool UpdateChecker::CheckForUpdate(int period, QWidget* parent) {
    if (!IsUpdateCheckDue(period, ReadLastUpdateCheckTime(), QDateTime::currentDateTime())) {
        return true;
    }
    const bool connected = IsInternetConnected();
    if (period != -1) {
        if (!connected) {
            return false;
        }
        if (platform::MessageBox::Show(parent, LoadResString(kIdsUpdateQuestion), QString(),
                                       platform::mb::kYesNo | platform::mb::kIconQuestion) !=
            platform::kIdYes) {
            // Declining counts as a check, so the question is not put again until the next period
            // has passed.
            WriteLastUpdateCheckTime();
            return true;
        }
    }
    // Reached without a connection only for a forced check, which the user is told about; a
    // scheduled one has already returned silently.
    if (!connected) {
        platform::MessageBox::Show(parent, LoadResString(kIdsNotConnected), QString(),
                                   platform::mb::kOk);
        return false;
    }
    m_reportResults = true;
    StartWorker(parent);
    WriteLastUpdateCheckTime();
    return true;
}

// The worker gets a copy of the address and guarded pointers. It only passes the pointers on, and
// they are tested on the application's thread, so a checker destroyed in the meantime simply
// receives no result.
void UpdateChecker::StartWorker(QWidget* parent) {
    const QUrl address = m_address;
    QPointer<UpdateChecker> self(this);
    QPointer<QWidget> owner(parent);
    QThread* worker = QThread::create([address, self, owner] {
        Download download;
        if (IsAcceptedUpdateAddress(address)) {
            download = FetchUpdateDescription(address);
        } else {
            // A refused address takes the path of a failed transfer, with the address as the error
            // text; toDisplayString leaves out a password.
            download.error = address.toDisplayString();
        }
        // Message boxes and the opening of pages belong on the application's thread, so the result
        // is queued to qApp instead of being handled in the worker.
        QMetaObject::invokeMethod(
            qApp,
            [self, owner, download] {
                if (self != nullptr) {
                    self->OnDownloaded(download, owner);
                }
            },
            Qt::QueuedConnection);
    });
    worker->setObjectName(QStringLiteral("UpdateCheck"));
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // Finished workers delete themselves, which turns their entries null; dropping these here
    // keeps the list from growing with each check.
    m_workers.removeAll(nullptr);
    m_workers.append(worker);
    worker->start();
}

// The order of the tests matters: a status of 300 or more is reported before its body is looked
// at, since an error page could also have content. With reporting off, only a newer version brings
// up a message.
void UpdateChecker::OnDownloaded(const Download& download, QPointer<QWidget> parent) {
    const bool report = m_reportResults;
    QWidget* owner = parent.data();
    if (download.tooLarge) {
        // Treated as a description that does not read.
    } else if (download.status >= 300) {
        if (report) {
            platform::MessageBox::Warning(
                owner, LoadResString(kIdsUpdateStatusFailed).arg(download.status));
        }
    } else if (!download.error.isEmpty()) {
        if (report) {
            platform::MessageBox::Warning(owner,
                                          LoadResString(kIdsUpdateErrorFailed).arg(download.error));
        }
    } else if (download.body.isEmpty()) {
        if (report) {
            platform::MessageBox::Warning(owner, LoadResString(kIdsUpdateInfoFailed));
        }
    } else {
        const Evaluation evaluation = EvaluateUpdateInfo(download.body);
        if (evaluation.readable && evaluation.found) {
            platform::MessageBox::Information(owner, LoadResString(kIdsNewVersion));
            const QUrl page = evaluation.link.isEmpty() ? m_homePage : QUrl(evaluation.link);
            if (page.scheme().toLower() != QLatin1String("https")) {
                // Only a secure page is opened.
            } else if (m_opener) {
                m_opener(page);
            } else {
                QDesktopServices::openUrl(page);
            }
        } else if (evaluation.readable && report) {
            platform::MessageBox::Information(owner, LoadResString(kIdsLatestInstalled));
        }
    }
    // Runs after each outcome, once any message box has been closed.
    if (m_finished) {
        m_finished();
    }
}
