#include "tests/support/TestSupport.h"

#include <QDir>

#include <atomic>
#include <ostream>

void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

std::ostream& operator<<(std::ostream& os, const QString& text) {
    return os << text.toStdString();
}

namespace testsupport {

QString PrivateDir() {
    return qEnvironmentVariable("KESTRAD_TEST_PRIVATE_DIR");
}

QString MakeScratchDir(const QString& hint) {
    static std::atomic<int> counter{0};
    const QString path =
        PrivateDir() + QStringLiteral("/scratch/") + hint + QString::number(counter++);
    QDir().mkpath(path);
    return path;
}

}  // namespace testsupport
