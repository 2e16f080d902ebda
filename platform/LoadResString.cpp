/*
 * Reads texts through whichever language library is attached at the moment of the call, and cuts
 * tool tips out of command texts.
 */
#include "platform/LoadResString.h"

#include "platform/LanguageLibrary.h"

#include <QRegularExpression>

QString LoadResString(unsigned int id) {
    const platform::LanguageLibrary* library = platform::LanguageLibrary::Attached();
    return library != nullptr ? library->String(id) : QString();
}

QString LoadCommandToolTip(unsigned int id) {
    return CommandToolTipOfText(LoadResString(id));
}

QString CommandToolTipOfText(const QString& text) {
    const qsizetype feed = text.indexOf(QLatin1Char('\n'));
    if (feed < 0) {
        return QString();
    }
    QString tip = text.mid(feed + 1);
    const qsizetype lineEnd = tip.indexOf(QLatin1Char('\n'));
    if (lineEnd >= 0) {
        tip.truncate(lineEnd);
    }
    // "Save\nSave file(&S)" ends up as "Save file"; the pattern is static so that it is built
    // once.
    static const QRegularExpression mnemonic(QStringLiteral("\\(&.\\)"));
    tip.remove(mnemonic);
    return tip;
}
