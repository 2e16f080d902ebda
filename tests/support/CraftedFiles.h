#pragma once

// Builders of hostile and damaged compound files and property sets, laid out byte by byte so
// that a test can make exactly the structure a reader must survive.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace testsupport {

// Directory link value meaning "no entry".
inline constexpr quint32 kNoEntry = 0xFFFFFFFF;

// One directory entry of a crafted compound file. Links are directory indexes.
struct CraftedEntry {
    enum Type : quint8 { Storage = 1, Stream = 2, Root = 5 };

    QString name;
    quint8 type = Stream;
    quint32 left = kNoEntry;
    quint32 right = kNoEntry;
    quint32 child = kNoEntry;
    // A stream's content: below 4096 bytes in the mini stream, else in sectors of its own.
    QByteArray data;
    // What the entry claims instead of the truth, to damage it.
    std::optional<quint32> storedSize;
    std::optional<quint32> storedStart;
};

// Writes a version 3 compound file (512-byte sectors) whose directory holds exactly `entries`
// in this order, entry 0 being the root; links are stored as given. Returns false (and says why)
// when the file cannot be written or an entry is invalid.
bool WriteCompoundFile(const QString& path, const QList<CraftedEntry>& entries,
                       QString* error = nullptr);

enum class SiblingShape {
    Chain,     // each entry the right sibling of the one before: libgsf's own layout
    Balanced,  // a balanced binary search tree, as Windows writes
};

// A root storage holding `count` empty streams "E0000000", "E0000001", ... whose sibling links
// form `shape`: what WriteCompoundFile takes.
QList<CraftedEntry> RootWithStreams(int count, SiblingShape shape);

// WriteCompoundFile(path, RootWithStreams(count, shape), error).
bool WriteCompoundFileWithEntries(const QString& path, int count, SiblingShape shape,
                                  QString* error = nullptr);

// One property of a crafted property set: its id and its typed value as stored (the type, two
// bytes of padding, then the value).
struct CraftedProperty {
    quint32 id = 0;
    QByteArray typedValue;
};

// A typed VT_I4 value.
QByteArray TypedI4(qint32 value);
// A VT_VECTOR | VT_VARIANT value nested `depth` deep (1: a vector of one VT_I4, as a heading
// pair is; 2: a vector holding such a vector; ...).
QByteArray NestedVariantValue(int depth);

// A summary information property set stream (one section, FMTID_SummaryInformation) holding a
// code page property (1252) and then `properties` in this order.
QByteArray SummaryPropertySet(const QList<CraftedProperty>& properties);

// A summary information property set whose title (id 2) is NestedVariantValue(depth); store it
// as the stream "\005SummaryInformation".
QByteArray NestedVariantPropertySet(int depth);

}  // namespace testsupport
