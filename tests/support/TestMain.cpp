// GoogleTest main for every test executable: a QApplication on the offscreen
// platform and private XDG folders, so no test needs a display or touches the
// user's real settings.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <cstdlib>
#include <string>

// Qt's font and platform plugins keep caches for the life of the process.
// Thread-local blocks are not scanned: this toolchain's leak checker reads
// the dynamic ones of dlopen'ed plugins wrongly and crashes at exit, and what
// they hold (the loader's and CUPS's per-thread data) is suppressed instead.
#define KESTRAD_LSAN_OPTIONS "use_tls=0:suppressions=" KESTRAD_LSAN_SUPPRESSIONS

#ifdef __SANITIZE_ADDRESS__
extern "C" const char* __lsan_default_options() {
    return KESTRAD_LSAN_OPTIONS;
}
#endif

namespace {

QString MakePrivateDir() {
    std::string pattern = QDir::tempPath().toStdString() + "/kestrad-test-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        qFatal("cannot create the tests' private folder");
    }
    return QString::fromStdString(pattern);
}

void SetPrivateFolder(const char* variable, const QString& path) {
    QDir().mkpath(path);
    ::chmod(QFile::encodeName(path).constData(), 0700);
    qputenv(variable, QFile::encodeName(path));
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // Child processes started by tests inherit the same suppressions.
    qputenv("LSAN_OPTIONS", KESTRAD_LSAN_OPTIONS);

    const QString privateDir = MakePrivateDir();
    qputenv("KESTRAD_TEST_PRIVATE_DIR", QFile::encodeName(privateDir));
    SetPrivateFolder("XDG_CONFIG_HOME", privateDir + QStringLiteral("/config"));
    SetPrivateFolder("XDG_CONFIG_DIRS", privateDir + QStringLiteral("/etc-xdg"));
    SetPrivateFolder("XDG_DATA_HOME", privateDir + QStringLiteral("/data"));
    SetPrivateFolder("XDG_CACHE_HOME", privateDir + QStringLiteral("/cache"));
    SetPrivateFolder("XDG_RUNTIME_DIR", privateDir + QStringLiteral("/runtime"));

    int result = 0;
    {
        QApplication app(argc, argv);
        ::testing::InitGoogleMock(&argc, argv);
        result = RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("KESTRAD_KEEP_TEST_DIR")) {
        QDir(privateDir).removeRecursively();
    }
    return result;
}
