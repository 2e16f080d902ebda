/*
 * Turns accelerator tables into text and back, leaving the line grammar to LanguageLibrary when
 * reading.
 */
#include "app/AcceleratorEntry.h"

#include "platform/LanguageLibrary.h"

QString AcceleratorEntry::ToText(const QList<AcceleratorEntry>& table) {
    QString text;
    for (const AcceleratorEntry& entry : table) {
        text += QString::number(entry.commandId) + QLatin1Char('\t') +
                entry.key.toString(QKeySequence::PortableText) + QLatin1Char('\n');
    }
    return text;
}

QList<AcceleratorEntry> AcceleratorEntry::FromText(const QString& text) {
    QList<platform::LanguageLibrary::Accelerator> parsed;
    if (!platform::LanguageLibrary::ParseAcceleratorTable(text.toUtf8(), parsed, nullptr)) {
        return {};
    }
    QList<AcceleratorEntry> table;
    for (const auto& entry : parsed) {
        // PortableText is used in both directions, so stored keys do not depend on the interface
        // language.
        const QKeySequence key = QKeySequence::fromString(entry.key, QKeySequence::PortableText);
        // A key Qt cannot read makes the whole table suspect.
        if (key.isEmpty() || key.count() != 1) {
            // A chord such as "Ctrl+K, Ctrl+C" counts two keys and is refused here too.
            return {};
        }
        table.append({key, entry.commandId});
    }
    return table;
}
