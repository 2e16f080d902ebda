/*
 * Loads the converter libraries from the program's own folder and makes converters through their
 * exported entry points. Each public method hands its library and entry name to Create, which gets
 * the library from LoadOnce, resolves the entry and wraps the returned object in a unique_ptr. The
 * loaded libraries sit in one static map that the methods share.
 */
#include "app/ConverterLibrary.h"

#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/jw/JWConvert.h"
#include "core/converters/pdf/PdfConvert.h"
#include "core/converters/sxf/SxfFileConverter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>

#include <map>

namespace {

// The library file beside the program; only that exact file is loaded. Each
// library is loaded once and kept, one QLibrary per name.
QLibrary* LoadOnce(const char* baseName, QString* error) {
    // QLibrary's destructor does not unload, so the libraries' code stays mapped even when this
    // map is destroyed at exit.
    static std::map<QString, std::unique_ptr<QLibrary>> libraries;
    const QString name = QLatin1String(baseName);
    std::unique_ptr<QLibrary>& library = libraries[name];
    // A library whose load failed stays in the map unloaded, so the next call gets past this test
    // and tries again with a fresh QLibrary.
    if (library && library->isLoaded()) {
        return library.get();
    }
    const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/lib") + name +
                         QStringLiteral(".so");
    if (!QFileInfo(path).isFile()) {
        if (error != nullptr) {
            *error = QStringLiteral("%1: no such file").arg(path);
        }
        return nullptr;
    }
    library = std::make_unique<QLibrary>(path);
    if (!library->load()) {
        if (error != nullptr) {
            *error = library->errorString();
        }
        return nullptr;
    }
    return library.get();
}

// The entry point of a loaded library that makes a converter.
template <typename Converter>
std::unique_ptr<Converter> Create(const char* baseName, const char* entry, QString* error) {
    QLibrary* library = LoadOnce(baseName, error);
    if (library == nullptr) {
        return nullptr;
    }
    using CreateFunction = Converter* (*)();
    // resolve looks the name up as exported, so the library must export it unmangled, and with
    // this very signature, because the cast checks nothing.
    const auto create = reinterpret_cast<CreateFunction>(library->resolve(entry));
    if (create == nullptr) {
        if (error != nullptr) {
            *error = library->errorString();
        }
        return nullptr;
    }
    return std::unique_ptr<Converter>(create());
}

}  // namespace

std::unique_ptr<AcadConvert> ConverterLibrary::CreateAcadConvert(QString* error) {
    return Create<AcadConvert>("RuRuvaRari", "RuRuvaRari_CreateAcadConvert", error);
}

std::unique_ptr<JWConvert> ConverterLibrary::CreateJWConvert(QString* error) {
    return Create<JWConvert>("RaRIZudu", "RaRIZudu_CreateJWConvert", error);
}

std::unique_ptr<PdfConvert> ConverterLibrary::CreatePdfConvert(QString* error) {
    return Create<PdfConvert>("DaVazOdir", "DaVazOdir_CreatePdfConvert", error);
}

std::unique_ptr<SxfFileConverter> ConverterLibrary::CreateSxfFileConverter(QString* error) {
    return Create<SxfFileConverter>("DaDurEruz", "DaDurEruz_CreateSxfFileConverter", error);
}
