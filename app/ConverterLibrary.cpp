#include "app/ConverterLibrary.h"

#include "core/converters/dxf/AcadConvert.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

namespace {

using CreateAcadConvertFunction = AcadConvert* (*)();

// The library file beside the program; only that exact file is loaded.
QLibrary* LoadOnce(const char* baseName, QString* error) {
    static QLibrary library;
    if (library.isLoaded()) {
        return &library;
    }
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/lib") +
                         QLatin1String(baseName) + QStringLiteral(".so");
    if (!QFileInfo(path).isFile()) {
        if (error != nullptr) {
            *error = QStringLiteral("%1: no such file").arg(path);
        }
        return nullptr;
    }
    library.setFileName(path);
    if (!library.load()) {
        if (error != nullptr) {
            *error = library.errorString();
        }
        return nullptr;
    }
    return &library;
}

}  // namespace

std::unique_ptr<AcadConvert> ConverterLibrary::CreateAcadConvert(QString* error) {
    QLibrary* library = LoadOnce("RuRuvaRari", error);
    if (library == nullptr) {
        return nullptr;
    }
    const auto create =
        reinterpret_cast<CreateAcadConvertFunction>(library->resolve("RuRuvaRari_CreateAcadConvert"));
    if (create == nullptr) {
        if (error != nullptr) {
            *error = library->errorString();
        }
        return nullptr;
    }
    return std::unique_ptr<AcadConvert>(create());
}
