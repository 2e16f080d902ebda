#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

// One entry of an accelerator table: a key with its modifiers and the command it starts.
struct AcceleratorEntry {
    QKeySequence key;
    unsigned commandId = 0;

    bool operator==(const AcceleratorEntry&) const = default;

    // A table as text, one "id<TAB>key" line an entry (the form of the
    // language libraries' shortcut table), and back; an empty list for text
    // that is not such a table.
    static QString ToText(const QList<AcceleratorEntry>& table);
    static QList<AcceleratorEntry> FromText(const QString& text);
};
