// A second process for the single-instance tests.
//
//   single_instance_peer claim <name>
//     Claims the name and prints "primary", "secondary" or "failed: <reason>". As the primary it
//     prints "request <code> <path>" for every request and answers code 0 with 1 when the path
//     ends in ".open", code 1 with 1 when the path is not empty, anything else with 0. It runs
//     until its standard input closes or it is killed; otherwise it exits at once.
//   single_instance_peer send <name> <code> <path> [timeoutMs]
//     Prints the primary's answer, or "none" when nobody answers.
//
// Exit codes: 0 primary / answered, 1 nobody answered, 2 secondary, 3 failed, 64 bad usage.

#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <unistd.h>
#include <cstdio>

namespace {

constexpr int kExitAnswered = 0;
constexpr int kExitNoAnswer = 1;
constexpr int kExitSecondary = 2;
constexpr int kExitFailed = 3;
constexpr int kExitUsage = 64;

void PrintLine(const QString& text) {
    std::fputs(text.toUtf8().append('\n').constData(), stdout);
    std::fflush(stdout);
}

quint32 Answer(quint32 code, const QString& path) {
    switch (code) {
        case platform::SingleInstance::kCodeIsPathOpen:
            return path.endsWith(QStringLiteral(".open")) ? 1 : 0;
        case platform::SingleInstance::kCodeOpenPath:
            return path.isEmpty() ? 0 : 1;
        default:
            return 0;
    }
}

int RunPrimary(QCoreApplication& app, const QString& name) {
    platform::SingleInstance instance(name);
    switch (instance.Claim()) {
        case platform::SingleInstance::ClaimResult::Secondary:
            PrintLine(QStringLiteral("secondary"));
            return kExitSecondary;
        case platform::SingleInstance::ClaimResult::Failed:
            PrintLine(QStringLiteral("failed: ") + instance.LastError());
            return kExitFailed;
        case platform::SingleInstance::ClaimResult::Primary:
            break;
    }
    instance.SetHandler([](quint32 code, const QString& path) {
        PrintLine(QStringLiteral("request %1 %2").arg(code).arg(path));
        return Answer(code, path);
    });

    // The test holds our standard input open; when it closes (or the test dies) we end.
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&app, &input] {
        char buffer[256];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            input.setEnabled(false);
            app.quit();
        }
    });
    PrintLine(QStringLiteral("primary"));
    return app.exec();
}

int RunSend(const QStringList& args) {
    bool codeOk = false;
    const quint32 code = args.at(3).toUInt(&codeOk);
    bool timeoutOk = true;
    const int timeoutMs = args.size() > 5 ? args.at(5).toInt(&timeoutOk)
                                          : platform::SingleInstance::kDefaultTimeoutMs;
    if (!codeOk || !timeoutOk) {
        return kExitUsage;
    }
    const platform::SingleInstance instance(args.at(2));
    const std::optional<quint32> answer = instance.Send(code, args.at(4), timeoutMs);
    if (!answer) {
        PrintLine(QStringLiteral("none"));
        return kExitNoAnswer;
    }
    PrintLine(QString::number(*answer));
    return kExitAnswered;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 3 && args.at(1) == QStringLiteral("claim")) {
        return RunPrimary(app, args.at(2));
    }
    if ((args.size() == 5 || args.size() == 6) && args.at(1) == QStringLiteral("send")) {
        return RunSend(args);
    }
    std::fputs("usage: single_instance_peer claim <name> | send <name> <code> <path> [timeoutMs]\n",
               stderr);
    return kExitUsage;
}
