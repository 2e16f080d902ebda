#pragma once

// What the fuzz programs that open the program's documents share: an
// offscreen Qt and settings folders of their own, so that nothing needs a
// display or touches the user's real settings.

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace fuzzenv {

// Makes a private scratch folder, points the XDG folders into it and selects
// the offscreen platform; call before the QApplication is made. Empty when
// no folder could be made.
inline QString PreparePrivateFolders(const char* name) {
    std::string pattern = QDir::tempPath().toStdString() + "/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
        return QString();
    }
    const QString folder = QString::fromStdString(pattern);
    for (const char* variable :
         {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(variable);
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), 0700);
        qputenv(variable, QFile::encodeName(path));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    return folder;
}

}  // namespace fuzzenv
