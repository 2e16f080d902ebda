// A second process for the save tests.
//
//   compound_save_peer <path>
//
// Saves a compound file of a few MiB at <path> under a file size limit of 256 KiB, and stops
// itself (SIGSTOP) when the save reaches the limit: a test then sees a save in the middle of
// writing its temporary file, and kills it there, as the program is killed. Exit codes: 0 saved,
// 1 failed, 64 bad usage.

#include "platform/CompoundFile.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <cstdio>

#include <sys/resource.h>

namespace {

void StopHere(int) {
    std::raise(SIGSTOP);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: compound_save_peer <path>\n");
        return 64;
    }
    QString error;
    auto file = platform::CompoundFile::Create(QString::fromLocal8Bit(argv[1]), &error);
    if (file == nullptr ||
        !file->WriteStream(QStringLiteral("QK2Document"), QByteArray(4 << 20, 'k'), &error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    struct sigaction action {};
    action.sa_handler = StopHere;
    sigemptyset(&action.sa_mask);
    const rlimit limit{256 * 1024, 256 * 1024};
    if (::sigaction(SIGXFSZ, &action, nullptr) != 0 || ::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        std::perror("compound_save_peer");
        return 1;
    }
    if (!file->Commit(&error)) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return 0;
}
