// libFuzzer entry for whole native files: the input is written to a file and
// opened the way the program opens a drawing (CQK2Doc::OnOpenDocument). A
// file is either refused (the open answers false, having told the user) or
// opens into a document that saves to another file which opens again into
// an equal drawing. Anything else (a crash, a leak, an exception leaving the
// open, a sanitizer report, an opened drawing that cannot be saved or
// reopened) is a finding.

#include "app/CQK2Doc.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>

#ifdef KESTRAD_LSAN_SUPPRESSIONS
extern "C" const char* __lsan_default_options() {
    // Qt's font and platform plugins keep caches for the life of the process.
    return "suppressions=" KESTRAD_LSAN_SUPPRESSIONS;
}
#endif

namespace {

[[noreturn]] void Finding(const char* what) {
    std::fprintf(stderr, "file_fuzzer: %s\n", what);
    std::abort();
}

// What every input shares: an offscreen application with private settings
// folders, message boxes answered at once, and the scratch folder the input
// and its saved copy are written to.
struct Environment {
    Environment() : folder(fuzzenv::PreparePrivateFolders("kestrad-file-fuzzer")) {
        if (folder.isEmpty()) {
            Finding("no scratch folder");
        }
        application = std::make_unique<QApplication>(argc, argv);
        input = folder + QStringLiteral("/input.vmcd");
        saved = folder + QStringLiteral("/saved.vmcd");
    }

    int argc = 1;
    char name[12] = "file_fuzzer";
    char* argv[2] = {name, nullptr};
    QString folder;
    std::unique_ptr<QApplication> application;
    platform::ScopedMessageBoxHook boxes{
        [](const platform::MessageBoxRequest& request) { return request.DefaultAnswer(); }};
    QString input;
    QString saved;
};

Environment* g_environment = nullptr;

bool WriteFile(const QString& path, const std::uint8_t* data, std::size_t size) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size)) ==
               static_cast<qint64>(size);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Kept for the life of the process: Qt's own statics go at exit, and an
    // application torn down after them would crash there.
    g_environment = new Environment;
    std::atexit([] { QDir(g_environment->folder).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Environment& environment = *g_environment;
    QFile::remove(environment.saved);
    if (!WriteFile(environment.input, data, size)) {
        Finding("the input could not be written");
    }
    CQK2Doc document;
    if (!document.OnOpenDocument(environment.input)) {
        return 0;  // refused, and the user was told
    }
    if (!document.DoSave(environment.saved, true)) {
        Finding("an opened drawing could not be saved");
    }
    CQK2Doc reopened;
    if (!reopened.OnOpenDocument(environment.saved)) {
        Finding("a saved drawing did not open again");
    }
    if (!reopened.GetDraw2dDocument()->IsEqual(*document.GetDraw2dDocument())) {
        Finding("a saved drawing opened again as another drawing");
    }
    return 0;
}
