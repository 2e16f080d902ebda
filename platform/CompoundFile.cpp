#include "platform/CompoundFile.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QTime>
#include <QtEndian>

#include <gsf/gsf-doc-meta-data.h>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-meta-names.h>
#include <gsf/gsf-msole-utils.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>
#include <gsf/gsf-timestamp.h>
#include <gsf/gsf-utils.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Streams are moved in pieces of this size so that copying a big stream does not need it whole
// in memory.
constexpr qint64 kChunkSize = qint64(1) << 20;
// Deeper nesting than this only comes from damaged or hostile files.
constexpr int kMaxStorageDepth = 64;

// Property set layout: variant types, reserved property ids and code pages.
constexpr quint16 kVtEmpty = 0;
constexpr quint16 kVtI2 = 2;
constexpr quint16 kVtI4 = 3;
constexpr quint16 kVtR8 = 5;
constexpr quint16 kVtDate = 7;
constexpr quint16 kVtI8 = 20;
constexpr quint32 kDictionaryId = 0;
constexpr quint32 kCodePageId = 1;
constexpr quint32 kFirstUserPropertyId = 2;
constexpr int kUtf16CodePage = 1200;
constexpr int kUtf8CodePage = 65001;
constexpr qsizetype kPropertySetHeaderSize = 28;
constexpr qsizetype kSectionEntrySize = 20;
constexpr quint16 kPropertySetByteOrder = 0xFFFE;
// FMTID_UserDefinedProperties {D5CDD505-2E9C-101B-9397-08002B2CF9AE} as stored.
constexpr std::array<char, 16> kUserDefinedFormatId = {
    '\x05', '\xd5', '\xcd', '\xd5', '\x9c', '\x2e', '\x1b', '\x10',
    '\x93', '\x97', '\x08', '\x00', '\x2b', '\x2c', '\xf9', '\xae'};

void EnsureGsf() {
    static std::once_flag once;
    std::call_once(once, [] { gsf_init(); });
}

struct GObjectUnref {
    void operator()(gpointer object) const {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};
template <typename T>
using GRef = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree {
    void operator()(GError* failure) const {
        if (failure != nullptr) {
            g_error_free(failure);
        }
    }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// A GValue handed to GsfDocMetaData, which takes ownership of the allocation.
struct GValueFree {
    void operator()(GValue* value) const {
        if (value != nullptr) {
            if (G_IS_VALUE(value)) {
                g_value_unset(value);
            }
            g_free(value);
        }
    }
};
using GValuePtr = std::unique_ptr<GValue, GValueFree>;

bool Fail(QString* error, const QString& text) {
    if (error != nullptr) {
        *error = text;
    }
    return false;
}

QString Quoted(const QString& text) {
    return u'\'' + text + u'\'';
}

QString DescribeGError(const GError* failure) {
    if (failure == nullptr || failure->message == nullptr) {
        return QStringLiteral("unknown error");
    }
    return QString::fromUtf8(failure->message);
}

QString DescribeOutputError(GsfOutput* output) {
    return DescribeGError(gsf_output_error(output));
}

QString DescribeErrno(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

QUuid UuidFromWindowsBytes(const guint8* bytes) {
    const uint data1 = qFromLittleEndian<quint32>(bytes);
    const ushort data2 = qFromLittleEndian<quint16>(bytes + 4);
    const ushort data3 = qFromLittleEndian<quint16>(bytes + 6);
    return QUuid(data1, data2, data3, bytes[8], bytes[9], bytes[10], bytes[11], bytes[12],
                 bytes[13], bytes[14], bytes[15]);
}

std::array<guint8, 16> UuidToWindowsBytes(const QUuid& id) {
    std::array<guint8, 16> bytes{};
    qToLittleEndian<quint32>(id.data1, bytes.data());
    qToLittleEndian<quint16>(id.data2, bytes.data() + 4);
    qToLittleEndian<quint16>(id.data3, bytes.data() + 6);
    std::copy(std::begin(id.data4), std::end(id.data4), bytes.begin() + 8);
    return bytes;
}

struct Node {
    QString name;
    bool isStorage = false;
    // A stream's content is either held here or still in the file it was opened from.
    std::optional<QByteArray> data;
    GRef<GsfInput> source;
    qint64 size = 0;
    std::vector<std::unique_ptr<Node>> children;

    qsizetype IndexOf(const QString& childName) const {
        for (size_t i = 0; i < children.size(); ++i) {
            if (children[i]->name.compare(childName, Qt::CaseInsensitive) == 0) {
                return qsizetype(i);
            }
        }
        return -1;
    }

    Node* Child(const QString& childName) const {
        const qsizetype index = IndexOf(childName);
        return index < 0 ? nullptr : children[size_t(index)].get();
    }
};

bool SplitPath(const QString& path, QStringList* parts, QString* error) {
    parts->clear();
    if (path.isEmpty()) {
        return true;
    }
    *parts = path.split(u'/');
    for (const QString& part : std::as_const(*parts)) {
        if (part.isEmpty()) {
            return Fail(error, QStringLiteral("invalid entry path %1").arg(Quoted(path)));
        }
    }
    return true;
}

bool CheckNewName(const QString& name, QString* error) {
    if (name.size() > CompoundFile::kMaxNameLength) {
        return Fail(error, QStringLiteral("the entry name %1 is longer than %2 characters")
                               .arg(Quoted(name))
                               .arg(CompoundFile::kMaxNameLength));
    }
    for (const QChar c : name) {
        if (c == u'\\' || c == u':' || c == u'!' || c.unicode() == 0) {
            return Fail(error, QStringLiteral("the entry name %1 contains a character that OLE "
                                              "does not allow")
                                   .arg(Quoted(name)));
        }
    }
    return true;
}

bool LoadStorage(GsfInfile* storage, Node* node, const QString& nodePath, int depth,
                 qint64 fileSize, QString* error) {
    if (depth > kMaxStorageDepth) {
        return Fail(error, QStringLiteral("storages are nested too deeply"));
    }
    const int count = gsf_infile_num_children(storage);
    for (int i = 0; i < count; ++i) {
        const char* rawName = gsf_infile_name_by_index(storage, i);
        const QString name = rawName != nullptr ? QString::fromUtf8(rawName) : QString();
        const QString path = nodePath.isEmpty() ? name : nodePath + u'/' + name;
        // Entries no path can name (empty, with a separator, or a second one
        // of the same name) are left out: an empty name would alias the
        // storage itself and make a caller's walk of the tree endless.
        if (name.isEmpty() || name.contains(u'/') || node->IndexOf(name) >= 0) {
            continue;
        }
        GRef<GsfInput> child(gsf_infile_child_by_index(storage, i));
        if (child == nullptr) {
            return Fail(error, QStringLiteral("the entry %1 is damaged").arg(Quoted(path)));
        }
        auto entry = std::make_unique<Node>();
        entry->name = name;
        if (GSF_IS_INFILE(child.get()) && gsf_infile_num_children(GSF_INFILE(child.get())) >= 0) {
            entry->isStorage = true;
            if (!LoadStorage(GSF_INFILE(child.get()), entry.get(), path, depth + 1, fileSize,
                             error)) {
                return false;
            }
        } else {
            // OLE does not compress, so no intact stream is larger than its file.
            entry->size = gsf_input_size(child.get());
            if (entry->size < 0 || entry->size > fileSize) {
                return Fail(error, QStringLiteral("the stream %1 is damaged").arg(Quoted(path)));
            }
            entry->source = std::move(child);
        }
        node->children.push_back(std::move(entry));
    }
    return true;
}

bool RewindSource(GsfInput* source) {
    gsf_input_seek(source, 0, G_SEEK_SET);
    return gsf_input_tell(source) == 0;
}

std::optional<QByteArray> ReadNodeData(const Node& node, const QString& path, QString* error) {
    if (node.data) {
        return node.data;
    }
    if (node.source == nullptr) {
        return QByteArray();
    }
    if (node.size > CompoundFile::kMaxStreamSize) {
        Fail(error, QStringLiteral("the stream %1 is larger than %2 bytes")
                        .arg(Quoted(path))
                        .arg(CompoundFile::kMaxStreamSize));
        return std::nullopt;
    }
    GsfInput* source = node.source.get();
    QByteArray bytes(qsizetype(node.size), Qt::Uninitialized);
    bool ok = RewindSource(source);
    for (qint64 done = 0; ok && done < node.size;) {
        const qint64 piece = std::min(kChunkSize, node.size - done);
        ok = gsf_input_read(source, size_t(piece),
                            reinterpret_cast<guint8*>(bytes.data()) + done) != nullptr;
        done += piece;
    }
    if (!ok) {
        Fail(error, QStringLiteral("the stream %1 is damaged or truncated").arg(Quoted(path)));
        return std::nullopt;
    }
    return bytes;
}

bool WriteNodeData(GsfOutput* output, const Node& node, const QString& path, QString* error) {
    const auto fail = [&] {
        return Fail(error, QStringLiteral("writing the stream %1 failed: %2")
                               .arg(Quoted(path), DescribeOutputError(output)));
    };
    if (node.data) {
        const QByteArray& bytes = *node.data;
        for (qsizetype done = 0; done < bytes.size();) {
            const qsizetype piece = std::min<qsizetype>(kChunkSize, bytes.size() - done);
            if (!gsf_output_write(output, size_t(piece),
                                  reinterpret_cast<const guint8*>(bytes.constData()) + done)) {
                return fail();
            }
            done += piece;
        }
        return true;
    }
    if (node.source == nullptr) {
        return true;
    }
    GsfInput* source = node.source.get();
    if (!RewindSource(source)) {
        return Fail(error, QStringLiteral("the stream %1 cannot be read back").arg(Quoted(path)));
    }
    std::vector<guint8> buffer(size_t(std::min(kChunkSize, std::max<qint64>(node.size, 1))));
    for (qint64 done = 0; done < node.size;) {
        const qint64 piece = std::min<qint64>(qint64(buffer.size()), node.size - done);
        if (gsf_input_read(source, size_t(piece), buffer.data()) == nullptr) {
            return Fail(error,
                        QStringLiteral("the stream %1 cannot be read back").arg(Quoted(path)));
        }
        if (!gsf_output_write(output, size_t(piece), buffer.data())) {
            return fail();
        }
        done += piece;
    }
    return true;
}

bool WriteChildren(GsfOutfile* parent, const Node& node, const QString& nodePath, QString* error) {
    for (const auto& child : node.children) {
        const QString path = nodePath.isEmpty() ? child->name : nodePath + u'/' + child->name;
        const QByteArray name = child->name.toUtf8();
        GRef<GsfOutput> output(gsf_outfile_new_child(parent, name.constData(), child->isStorage));
        if (output == nullptr) {
            return Fail(error, QStringLiteral("the entry %1 cannot be added").arg(Quoted(path)));
        }
        const bool written = child->isStorage
                                 ? WriteChildren(GSF_OUTFILE(output.get()), *child, path, error)
                                 : WriteNodeData(output.get(), *child, path, error);
        // Closed even after a failure: libgsf complains about outputs released open.
        const bool closed = gsf_output_close(output.get());
        if (!written) {
            return false;
        }
        if (!closed) {
            return Fail(error, QStringLiteral("writing the entry %1 failed: %2")
                                   .arg(Quoted(path), DescribeOutputError(output.get())));
        }
    }
    return true;
}

// Removes the temporary file of a save unless the save got as far as renaming it.
class TemporaryFileGuard {
public:
    explicit TemporaryFileGuard(QByteArray name) : m_name(std::move(name)) {}
    ~TemporaryFileGuard() {
        if (!m_name.isEmpty()) {
            ::unlink(m_name.constData());
        }
    }
    TemporaryFileGuard(const TemporaryFileGuard&) = delete;
    TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
    void Release() { m_name.clear(); }

private:
    QByteArray m_name;
};

void SyncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// ---- Property sets -------------------------------------------------------------------------
//
// libgsf reads and writes the property sets, but it cannot write 64-bit integers or empty
// values and it numbers user-defined properties by name, losing their order. The raw layout is
// simple enough to check and amend after libgsf has written it: 64-bit integers go out as
// VT_R8 placeholders and empty values as VT_I4 placeholders whose type tag and value are then
// rewritten in place (the VT_I8 value has the VT_R8 placeholder's size), and the user-defined
// ids are renumbered to follow the caller's list. libgsf reads VT_I8 back as gint64 itself.

std::optional<quint16> ReadU16(const QByteArray& bytes, qsizetype pos) {
    if (pos < 0 || pos > bytes.size() - 2) {
        return std::nullopt;
    }
    return qFromLittleEndian<quint16>(bytes.constData() + pos);
}

std::optional<quint32> ReadU32(const QByteArray& bytes, qsizetype pos) {
    if (pos < 0 || pos > bytes.size() - 4) {
        return std::nullopt;
    }
    return qFromLittleEndian<quint32>(bytes.constData() + pos);
}

struct RawProperty {
    quint32 id = 0;
    qsizetype offset = 0;  // of the type tag, in the stream
    quint16 type = 0;
};

struct RawDictionaryEntry {
    quint32 id = 0;
    qsizetype offset = 0;  // of the id, in the stream
    QString name;
};

struct RawSection {
    QByteArray formatId;
    qsizetype start = 0;
    quint32 propertyCount = 0;
    int codePage = 0;
    QList<RawProperty> properties;
    QList<RawDictionaryEntry> dictionary;
};

QString DecodePropertyName(QByteArray bytes, int codePage) {
    if (codePage == kUtf16CodePage) {
        QString name;
        for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
            const char16_t unit = qFromLittleEndian<quint16>(bytes.constData() + i);
            if (unit == 0) {
                break;
            }
            name.append(QChar(unit));
        }
        return name;
    }
    const qsizetype end = bytes.indexOf('\0');
    if (end >= 0) {
        bytes.truncate(end);
    }
    if (codePage == kUtf8CodePage || codePage == 0) {
        return QString::fromUtf8(bytes);
    }
    // Decoded the way libgsf decodes, so that the names match the ones it reports.
    GIConv converter = gsf_msole_iconv_open_codepage_for_import("UTF-8", codePage);
    if (converter == reinterpret_cast<GIConv>(-1)) {
        return QString::fromLatin1(bytes);
    }
    gsize written = 0;
    gchar* converted = g_convert_with_iconv(bytes.constData(), gssize(bytes.size()), converter,
                                            nullptr, &written, nullptr);
    gsf_iconv_close(converter);
    if (converted == nullptr) {
        return QString::fromLatin1(bytes);
    }
    const QString name = QString::fromUtf8(converted, qsizetype(written));
    g_free(converted);
    return name;
}

bool ParseDictionary(const QByteArray& stream, qsizetype pos, RawSection* section, QString* error) {
    const auto count = ReadU32(stream, pos);
    pos += 4;
    if (!count || *count > quint32(std::max<qsizetype>(stream.size() - pos, 0) / 8)) {
        return Fail(error, QStringLiteral("the property dictionary is truncated"));
    }
    for (quint32 i = 0; i < *count; ++i) {
        const auto id = ReadU32(stream, pos);
        const auto length = ReadU32(stream, pos + 4);
        if (!id || !length) {
            return Fail(error, QStringLiteral("the property dictionary is truncated"));
        }
        const qsizetype size =
            section->codePage == kUtf16CodePage ? qsizetype(*length) * 2 : qsizetype(*length);
        if (size > stream.size() - pos - 8) {
            return Fail(error, QStringLiteral("the property dictionary is truncated"));
        }
        section->dictionary.append(
            {*id, pos, DecodePropertyName(stream.mid(pos + 8, size), section->codePage)});
        pos += 8 + size;
        if (section->codePage == kUtf16CodePage) {
            pos += (4 - size % 4) % 4;
        }
    }
    return true;
}

bool ParseSection(const QByteArray& stream, RawSection* section, QString* error) {
    const qsizetype start = section->start;
    const auto count = ReadU32(stream, start + 4);
    if (!count) {
        return Fail(error, QStringLiteral("a section lies outside the stream"));
    }
    if (*count > quint32((stream.size() - start - 8) / 8)) {
        return Fail(error, QStringLiteral("a property table is truncated"));
    }
    section->propertyCount = *count;
    qsizetype dictionaryPos = -1;
    for (quint32 i = 0; i < *count; ++i) {
        const quint32 id = *ReadU32(stream, start + 8 + qsizetype(i) * 8);
        const qsizetype pos = start + qsizetype(*ReadU32(stream, start + 12 + qsizetype(i) * 8));
        if (id == kDictionaryId) {
            dictionaryPos = pos;
            continue;
        }
        const auto type = ReadU16(stream, pos);
        if (!type || !ReadU32(stream, pos)) {
            return Fail(error, QStringLiteral("property %1 lies outside the stream").arg(id));
        }
        if (id == kCodePageId && *type == kVtI2) {
            const auto codePage = ReadU16(stream, pos + 4);
            if (!codePage) {
                return Fail(error, QStringLiteral("the code page lies outside the stream"));
            }
            section->codePage = *codePage;
        }
        section->properties.append({id, pos, *type});
    }
    return dictionaryPos < 0 || ParseDictionary(stream, dictionaryPos, section, error);
}

bool ParsePropertySet(const QByteArray& stream, QList<RawSection>* sections, QString* error) {
    sections->clear();
    const auto byteOrder = ReadU16(stream, 0);
    const auto count = ReadU32(stream, kPropertySetHeaderSize - 4);
    if (!byteOrder || !count || *byteOrder != kPropertySetByteOrder) {
        return Fail(error, QStringLiteral("no property set header"));
    }
    if (*count > quint32((stream.size() - kPropertySetHeaderSize) / kSectionEntrySize)) {
        return Fail(error, QStringLiteral("the section list is truncated"));
    }
    for (quint32 i = 0; i < *count; ++i) {
        const qsizetype entry = kPropertySetHeaderSize + qsizetype(i) * kSectionEntrySize;
        RawSection section;
        section.formatId = stream.mid(entry, 16);
        section.start = qsizetype(*ReadU32(stream, entry + 16));
        if (!ParseSection(stream, &section, error)) {
            return false;
        }
        sections->append(std::move(section));
    }
    return true;
}

const RawSection* FindUserSection(const QList<RawSection>& sections) {
    const QByteArray id(kUserDefinedFormatId.data(), qsizetype(kUserDefinedFormatId.size()));
    for (const RawSection& section : sections) {
        if (section.formatId == id) {
            return &section;
        }
    }
    return nullptr;
}

QVariant ToVariant(const GValue* value) {
    if (value == nullptr || !G_IS_VALUE(value)) {
        return {};
    }
    const GType type = G_VALUE_TYPE(value);
    if (type == G_TYPE_STRING) {
        return QString::fromUtf8(g_value_get_string(value));
    }
    if (type == G_TYPE_BOOLEAN) {
        return bool(g_value_get_boolean(value));
    }
    if (type == G_TYPE_INT) {
        return int(g_value_get_int(value));
    }
    if (type == G_TYPE_UINT) {
        return qint64(g_value_get_uint(value));
    }
    if (type == G_TYPE_CHAR) {
        return int(g_value_get_schar(value));
    }
    if (type == G_TYPE_UCHAR) {
        return int(g_value_get_uchar(value));
    }
    if (type == G_TYPE_INT64) {
        return qint64(g_value_get_int64(value));
    }
    if (type == G_TYPE_UINT64) {
        const guint64 number = g_value_get_uint64(value);
        if (number <= guint64(std::numeric_limits<qint64>::max())) {
            return qint64(number);
        }
        return quint64(number);
    }
    if (type == G_TYPE_DOUBLE) {
        return double(g_value_get_double(value));
    }
    if (type == G_TYPE_FLOAT) {
        return double(g_value_get_float(value));
    }
    if (type == GSF_TIMESTAMP_TYPE) {
        // libgsf keeps whole seconds since 1970 in `timet`.
        const auto* stamp = static_cast<const GsfTimestamp*>(g_value_get_boxed(value));
        if (stamp == nullptr) {
            return {};
        }
        return QDateTime::fromSecsSinceEpoch(qint64(stamp->timet), Qt::UTC);
    }
    return {};
}

// An OLE date: days since 1899-12-30 in local wall-clock time, the fraction being the time of
// day even for dates before 1899. libgsf neither reads nor writes this type.
constexpr qint64 kMsecsPerDay = 86400000;

QDate OleDateEpoch() {
    return {1899, 12, 30};
}

QVariant DecodeOleDate(const QByteArray& stream, qsizetype pos) {
    if (pos < 0 || pos > stream.size() - 8) {
        return {};
    }
    const double days = qFromLittleEndian<double>(stream.constData() + pos);
    constexpr double kMaxDays = 3.0e6;
    if (!std::isfinite(days) || std::abs(days) > kMaxDays) {
        return {};
    }
    const double whole = std::trunc(days);
    const qint64 msecs =
        std::min(qint64(std::llround(std::abs(days - whole) * kMsecsPerDay)), kMsecsPerDay - 1);
    return QDateTime(OleDateEpoch().addDays(qint64(whole)),
                     QTime::fromMSecsSinceStartOfDay(int(msecs)), Qt::LocalTime);
}

// Nothing for times outside the years that OLE dates cover.
std::optional<double> EncodeOleDate(const QDateTime& time) {
    const QDateTime local = time.toLocalTime();
    if (!time.isValid() || local.date().year() < 100 || local.date().year() > 9999) {
        return std::nullopt;
    }
    const qint64 days = OleDateEpoch().daysTo(local.date());
    const double fraction = double(local.time().msecsSinceStartOfDay()) / double(kMsecsPerDay);
    return days < 0 ? double(days) - fraction : double(days) + fraction;
}

bool ReadPropertySet(const QByteArray& stream, CompoundProperties* properties, QString* error) {
    QList<RawSection> sections;
    if (!ParsePropertySet(stream, &sections, error)) {
        return false;
    }
    GRef<GsfInput> input(gsf_input_memory_new(reinterpret_cast<const guint8*>(stream.constData()),
                                              gsf_off_t(stream.size()), FALSE));
    GRef<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    const GErrorPtr failure(gsf_doc_meta_data_read_from_msole(meta.get(), input.get()));
    if (failure != nullptr) {
        return Fail(error, DescribeGError(failure.get()));
    }

    QHash<QString, QVariant> values;
    gsf_doc_meta_data_foreach(
        meta.get(),
        [](gpointer key, gpointer prop, gpointer data) {
            auto* collected = static_cast<QHash<QString, QVariant>*>(data);
            const QVariant value = ToVariant(gsf_doc_prop_get_val(static_cast<GsfDocProp*>(prop)));
            collected->insert(QString::fromUtf8(static_cast<const char*>(key)), value);
        },
        &values);
    // The code page only says how the texts were stored.
    values.remove(QStringLiteral(GSF_META_NAME_CODEPAGE));

    QList<RawDictionaryEntry> userEntries;
    QSet<QString> userNames;
    const RawSection* user = FindUserSection(sections);
    if (user != nullptr) {
        userEntries = user->dictionary;
        std::stable_sort(userEntries.begin(), userEntries.end(),
                         [](const auto& a, const auto& b) { return a.id < b.id; });
        for (const RawDictionaryEntry& entry : std::as_const(userEntries)) {
            userNames.insert(entry.name);
        }
    }

    QStringList standardNames;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (!userNames.contains(it.key())) {
            standardNames.append(it.key());
        }
    }
    standardNames.sort();
    for (const QString& name : std::as_const(standardNames)) {
        properties->append({name, values.value(name)});
    }

    for (const RawDictionaryEntry& entry : std::as_const(userEntries)) {
        QVariant value = values.value(entry.name);
        if (!values.contains(entry.name)) {
            for (const RawProperty& raw : user->properties) {
                if (raw.id == entry.id && raw.type == kVtDate) {
                    value = DecodeOleDate(stream, raw.offset + 4);
                }
            }
        }
        properties->append({entry.name, value});
    }
    return true;
}

GValuePtr NewGValue(GType type) {
    GValuePtr value(g_new0(GValue, 1));
    g_value_init(value.get(), type);
    return value;
}

GValuePtr ToGValue(const QVariant& value, const QString& name, QString* error) {
    switch (value.typeId()) {
        case QMetaType::QString: {
            const QString text = value.toString();
            if (text.contains(QChar(0))) {
                Fail(error, QStringLiteral("the text of %1 contains a null character").arg(name));
                return nullptr;
            }
            GValuePtr result = NewGValue(G_TYPE_STRING);
            g_value_set_string(result.get(), text.toUtf8().constData());
            return result;
        }
        case QMetaType::Bool: {
            GValuePtr result = NewGValue(G_TYPE_BOOLEAN);
            g_value_set_boolean(result.get(), value.toBool() ? TRUE : FALSE);
            return result;
        }
        case QMetaType::Int: {
            GValuePtr result = NewGValue(G_TYPE_INT);
            g_value_set_int(result.get(), value.toInt());
            return result;
        }
        case QMetaType::Double: {
            GValuePtr result = NewGValue(G_TYPE_DOUBLE);
            g_value_set_double(result.get(), value.toDouble());
            return result;
        }
        case QMetaType::QDateTime: {
            // libgsf keeps a timestamp as unsigned 32-bit seconds since 1970.
            const QDateTime time = value.toDateTime();
            const qint64 seconds = time.isValid() ? time.toSecsSinceEpoch() : -1;
            if (seconds < 0 || seconds > qint64(std::numeric_limits<guint32>::max())) {
                Fail(error,
                     QStringLiteral("the time of %1 is not between 1970 and 2106").arg(name));
                return nullptr;
            }
            GsfTimestamp* stamp = gsf_timestamp_new();
            gsf_timestamp_set_time(stamp, guint64(seconds));
            GValuePtr result = NewGValue(GSF_TIMESTAMP_TYPE);
            gsf_timestamp_to_value(stamp, result.get());
            gsf_timestamp_free(stamp);
            return result;
        }
        default:
            Fail(error, QStringLiteral("values of type %1 (%2) cannot be stored")
                            .arg(QString::fromLatin1(value.typeName()), name));
            return nullptr;
    }
}

void InsertValue(GsfDocMetaData* meta, const QString& name, GValuePtr value) {
    gsf_doc_meta_data_insert(meta, g_strdup(name.toUtf8().constData()), value.release());
}

std::optional<QByteArray> WriteMetaData(GsfDocMetaData* meta, bool documentSummary,
                                        QString* error) {
    GRef<GsfOutput> output(gsf_output_memory_new());
    const bool written =
        gsf_doc_meta_data_write_to_msole(meta, output.get(), documentSummary ? TRUE : FALSE);
    const bool closed = gsf_output_close(output.get());
    if (!written || !closed) {
        Fail(error, QStringLiteral("libgsf could not write the property set"));
        return std::nullopt;
    }
    const gsf_off_t size = gsf_output_size(output.get());
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(output.get()));
    return QByteArray(reinterpret_cast<const char*>(bytes), qsizetype(size));
}

GRef<GsfDocMetaData> NewMetaData() {
    GRef<GsfDocMetaData> meta(gsf_doc_meta_data_new());
    // Stated explicitly: libgsf would otherwise pick an 8-bit code page when the texts allow it.
    GValuePtr codePage = NewGValue(G_TYPE_INT);
    g_value_set_int(codePage.get(), kUtf8CodePage);
    InsertValue(meta.get(), QStringLiteral(GSF_META_NAME_CODEPAGE), std::move(codePage));
    return meta;
}

// libgsf decides by name which set a property belongs to; a trial write tells which of the
// names it puts in the user-defined section.
std::optional<QSet<QString>> FindUserDefinedNames(const CompoundProperties& properties,
                                                  QString* error) {
    GRef<GsfDocMetaData> meta = NewMetaData();
    for (const CompoundProperty& property : properties) {
        InsertValue(meta.get(), property.name, NewGValue(G_TYPE_INT));
    }
    const std::optional<QByteArray> stream = WriteMetaData(meta.get(), true, error);
    QList<RawSection> sections;
    if (!stream || !ParsePropertySet(*stream, &sections, error)) {
        return std::nullopt;
    }
    QSet<QString> names;
    if (const RawSection* user = FindUserSection(sections)) {
        for (const RawDictionaryEntry& entry : user->dictionary) {
            names.insert(entry.name);
        }
    }
    return names;
}

// A value libgsf cannot write goes out as a value of the same size that it can write and is
// then rewritten in place.
struct Placeholder {
    quint16 written = kVtI4;  // VT_I4 for 4 bytes, VT_R8 for 8
    quint16 type = kVtEmpty;
    quint64 bits = 0;
};

bool FinishUserSection(QByteArray* stream, const QStringList& order,
                       const QHash<QString, Placeholder>& placeholders, QString* error) {
    QList<RawSection> sections;
    if (!ParsePropertySet(*stream, &sections, error)) {
        return false;
    }
    const RawSection* user = FindUserSection(sections);
    if (user == nullptr) {
        return order.isEmpty() ||
               Fail(error, QStringLiteral("libgsf wrote no user-defined properties"));
    }
    if (user->dictionary.size() != order.size()) {
        return Fail(error, QStringLiteral("libgsf did not write every user-defined property"));
    }
    char* bytes = stream->data();
    QHash<quint32, quint32> newIds;
    for (const RawDictionaryEntry& entry : user->dictionary) {
        const qsizetype index = order.indexOf(entry.name);
        if (index < 0 || newIds.contains(entry.id)) {
            return Fail(
                error,
                QStringLiteral("libgsf wrote an unexpected property %1").arg(Quoted(entry.name)));
        }
        newIds.insert(entry.id, kFirstUserPropertyId + quint32(index));
        qToLittleEndian<quint32>(kFirstUserPropertyId + quint32(index), bytes + entry.offset);
    }

    // The property table, renumbered and put in id order.
    std::vector<std::pair<quint32, quint32>> table;
    const qsizetype tableStart = user->start + 8;
    for (quint32 i = 0; i < user->propertyCount; ++i) {
        const qsizetype pos = tableStart + qsizetype(i) * 8;
        const quint32 id = *ReadU32(*stream, pos);
        table.emplace_back(newIds.value(id, id), *ReadU32(*stream, pos + 4));
    }
    std::sort(table.begin(), table.end());
    for (size_t i = 0; i < table.size(); ++i) {
        qToLittleEndian<quint32>(table[i].first, bytes + tableStart + qsizetype(i) * 8);
        qToLittleEndian<quint32>(table[i].second, bytes + tableStart + qsizetype(i) * 8 + 4);
    }

    for (auto it = placeholders.cbegin(); it != placeholders.cend(); ++it) {
        const quint32 id = kFirstUserPropertyId + quint32(order.indexOf(it.key()));
        const RawProperty* target = nullptr;
        for (const RawProperty& raw : user->properties) {
            if (newIds.value(raw.id) == id) {
                target = &raw;
            }
        }
        if (target == nullptr || target->type != it->written) {
            return Fail(
                error,
                QStringLiteral("libgsf wrote %1 in an unexpected form").arg(Quoted(it.key())));
        }
        qToLittleEndian<quint16>(it->type, bytes + target->offset);
        if (it->written == kVtI4) {
            qToLittleEndian<quint32>(quint32(it->bits), bytes + target->offset + 4);
        } else {
            qToLittleEndian<quint64>(it->bits, bytes + target->offset + 4);
        }
    }
    return true;
}

bool CheckPropertyName(const QString& name, QString* error) {
    if (name.isEmpty() || name.size() > CompoundFile::kMaxPropertyNameLength ||
        name.contains(QChar(0))) {
        return Fail(error, QStringLiteral("the property name %1 is empty, too long or contains a "
                                          "null character")
                               .arg(Quoted(name)));
    }
    if (name == QStringLiteral(GSF_META_NAME_CODEPAGE)) {
        return Fail(error, QStringLiteral("the code page is chosen by the compound file"));
    }
    return true;
}

std::optional<std::pair<QByteArray, QByteArray>> BuildPropertySets(
    const CompoundProperties& properties, QString* error) {
    QSet<QString> seen;
    for (const CompoundProperty& property : properties) {
        const QString& name = property.name;
        if (!CheckPropertyName(name, error)) {
            return std::nullopt;
        }
        if (seen.contains(name)) {
            Fail(error, QStringLiteral("the property %1 is given twice").arg(Quoted(name)));
            return std::nullopt;
        }
        seen.insert(name);
    }

    const std::optional<QSet<QString>> userNames = FindUserDefinedNames(properties, error);
    if (!userNames) {
        return std::nullopt;
    }
    GRef<GsfDocMetaData> meta = NewMetaData();
    QStringList order;
    QHash<QString, Placeholder> placeholders;
    for (const CompoundProperty& property : properties) {
        const bool user = userNames->contains(property.name);
        if (user) {
            order.append(property.name);
        }
        GValuePtr value;
        if (!property.value.isValid()) {
            if (!user) {
                continue;
            }
            value = NewGValue(G_TYPE_INT);
            placeholders.insert(property.name, {kVtI4, kVtEmpty, 0});
        } else if (property.value.typeId() == QMetaType::LongLong) {
            if (!user) {
                Fail(error, QStringLiteral("the standard property %1 cannot hold a 64-bit integer")
                                .arg(Quoted(property.name)));
                return std::nullopt;
            }
            value = NewGValue(G_TYPE_DOUBLE);
            placeholders.insert(property.name,
                                {kVtR8, kVtI8, quint64(property.value.toLongLong())});
        } else if (property.value.metaType() == QMetaType::fromType<CompoundOleDate>()) {
            if (!user) {
                Fail(error, QStringLiteral("the standard property %1 cannot hold an OLE date")
                                .arg(Quoted(property.name)));
                return std::nullopt;
            }
            const std::optional<double> days =
                EncodeOleDate(property.value.value<CompoundOleDate>().time);
            if (!days) {
                Fail(error, QStringLiteral("the date of %1 is not between the years 100 and 9999")
                                .arg(Quoted(property.name)));
                return std::nullopt;
            }
            value = NewGValue(G_TYPE_DOUBLE);
            placeholders.insert(property.name, {kVtR8, kVtDate, std::bit_cast<quint64>(*days)});
        } else {
            value = ToGValue(property.value, Quoted(property.name), error);
            if (value == nullptr) {
                return std::nullopt;
            }
        }
        InsertValue(meta.get(), property.name, std::move(value));
    }

    std::optional<QByteArray> summary = WriteMetaData(meta.get(), false, error);
    std::optional<QByteArray> documentSummary = WriteMetaData(meta.get(), true, error);
    if (!summary || !documentSummary ||
        !FinishUserSection(&*documentSummary, order, placeholders, error)) {
        return std::nullopt;
    }
    return std::make_pair(std::move(*summary), std::move(*documentSummary));
}

}  // namespace

struct CompoundFile::Impl {
    QString path;
    Mode mode = Mode::ReadWrite;
    Node root;
    QUuid classId;
    // Keeps the opened file for the streams that are read from it on demand.
    GRef<GsfInfile> infile;

    bool CheckWritable(QString* error) const {
        return mode == Mode::ReadWrite ||
               Fail(error, QStringLiteral("%1 is open read-only").arg(Quoted(path)));
    }

    const Node* Find(const QString& entryPath, QString* error) const {
        QStringList parts;
        if (!SplitPath(entryPath, &parts, error)) {
            return nullptr;
        }
        const Node* node = &root;
        for (const QString& part : std::as_const(parts)) {
            node = node->isStorage ? node->Child(part) : nullptr;
            if (node == nullptr) {
                Fail(error, QStringLiteral("there is no entry %1").arg(Quoted(entryPath)));
                return nullptr;
            }
        }
        return node;
    }

    // The storage that holds (or is to hold) the entry at `entryPath`, and the entry's name.
    Node* FindParent(const QString& entryPath, QString* leaf, QString* error) {
        QStringList parts;
        if (!SplitPath(entryPath, &parts, error)) {
            return nullptr;
        }
        if (parts.isEmpty()) {
            Fail(error, QStringLiteral("the root storage cannot be changed this way"));
            return nullptr;
        }
        *leaf = parts.takeLast();
        Node* node = &root;
        for (const QString& part : std::as_const(parts)) {
            node = node->Child(part);
            if (node == nullptr || !node->isStorage) {
                Fail(error, QStringLiteral("there is no storage %1").arg(Quoted(parts.join(u'/'))));
                return nullptr;
            }
        }
        return node;
    }

    Node* AddChild(Node* parent, const QString& name, bool isStorage) {
        auto node = std::make_unique<Node>();
        node->name = name;
        node->isStorage = isStorage;
        parent->children.push_back(std::move(node));
        return parent->children.back().get();
    }

    static void SetData(Node* node, QByteArray data) {
        node->size = data.size();
        node->data = std::move(data);
        node->source.reset();
    }

    void PutRootStream(const QString& name, QByteArray data) {
        Node* node = root.Child(name);
        if (node != nullptr && node->isStorage) {
            root.children.erase(root.children.begin() + root.IndexOf(name));
            node = nullptr;
        }
        if (node == nullptr) {
            node = AddChild(&root, name, false);
        }
        SetData(node, std::move(data));
    }

    bool WriteCompound(FILE* file, const QByteArray& fileName, QString* error) const {
        GRef<GsfOutput> sink(gsf_output_stdio_new_FILE(fileName.constData(), file, TRUE));
        if (sink == nullptr) {
            return Fail(error, QStringLiteral("libgsf cannot write the file"));
        }
        GRef<GsfOutfile> ole(gsf_outfile_msole_new(sink.get()));
        if (ole == nullptr) {
            return Fail(error, QStringLiteral("libgsf cannot write the file"));
        }
        bool ok = true;
        if (!classId.isNull()) {
            const std::array<guint8, 16> bytes = UuidToWindowsBytes(classId);
            ok = gsf_outfile_msole_set_class_id(GSF_OUTFILE_MSOLE(ole.get()), bytes.data()) ||
                 Fail(error, QStringLiteral("the class id cannot be written"));
        }
        ok = ok && WriteChildren(ole.get(), root, QString(), error);
        GsfOutput* oleOutput = GSF_OUTPUT(ole.get());
        const bool oleClosed = gsf_output_close(oleOutput);
        if (ok && !oleClosed) {
            ok = Fail(error, DescribeOutputError(oleOutput));
        }
        ole.reset();
        if (!gsf_output_is_closed(sink.get())) {
            const bool sinkClosed = gsf_output_close(sink.get());
            if (ok && !sinkClosed) {
                ok = Fail(error, DescribeOutputError(sink.get()));
            }
        }
        return ok;
    }

    bool WriteFile(QString* error) const {
        QString target = path;
        const QFileInfo pathInfo(path);
        // Saving through a link updates the file it points to and keeps the link.
        if (pathInfo.isSymLink() && !pathInfo.canonicalFilePath().isEmpty()) {
            target = pathInfo.canonicalFilePath();
        }
        const QFileInfo targetInfo(target);
        const QString folder = targetInfo.absolutePath();
        const QByteArray targetName = QFile::encodeName(target);

        struct stat previous {};
        const bool replacing = ::stat(targetName.constData(), &previous) == 0;
        if (replacing && S_ISDIR(previous.st_mode)) {
            return Fail(error, QStringLiteral("it is a folder"));
        }

        // Created by hand rather than with mkstemp so that the new file gets the usual
        // permissions through the umask.
        QByteArray tempName;
        int fd = -1;
        for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
            const QString suffix = QString::number(QRandomGenerator::global()->generate64(), 36);
            tempName =
                QFile::encodeName(folder + u"/." + targetInfo.fileName() + u'.' + suffix + u".tmp");
            fd = ::open(tempName.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST) {
                return Fail(error, QStringLiteral("cannot create a temporary file in %1: %2")
                                       .arg(Quoted(folder), DescribeErrno(errno)));
            }
        }
        if (fd < 0) {
            return Fail(error,
                        QStringLiteral("cannot create a temporary file in %1").arg(Quoted(folder)));
        }
        TemporaryFileGuard guard(tempName);
        if (replacing) {
            ::fchmod(fd, previous.st_mode & 07777);
        }
        FILE* file = ::fdopen(fd, "wb");
        if (file == nullptr) {
            const int code = errno;
            ::close(fd);
            return Fail(error, DescribeErrno(code));
        }

        bool ok = WriteCompound(file, tempName, error);
        if (std::fflush(file) != 0 || std::ferror(file) != 0) {
            ok = ok && Fail(error, QStringLiteral("writing failed: %1").arg(DescribeErrno(errno)));
        }
        if (ok && ::fsync(::fileno(file)) != 0) {
            ok = Fail(error, QStringLiteral("writing failed: %1").arg(DescribeErrno(errno)));
        }
        if (std::fclose(file) != 0) {
            ok = ok && Fail(error, QStringLiteral("writing failed: %1").arg(DescribeErrno(errno)));
        }
        if (!ok) {
            return false;
        }
        if (::rename(tempName.constData(), targetName.constData()) != 0) {
            return Fail(error,
                        QStringLiteral("cannot replace the file: %1").arg(DescribeErrno(errno)));
        }
        guard.Release();
        SyncFolder(folder);
        return true;
    }
};

CompoundFile::CompoundFile(std::unique_ptr<Impl> impl) : m_impl(std::move(impl)) {}

CompoundFile::~CompoundFile() = default;

std::unique_ptr<CompoundFile> CompoundFile::Create(const QString& path, QString* error) {
    EnsureGsf();
    const auto fail = [&](const QString& reason) {
        Fail(error, QStringLiteral("Cannot create %1: %2").arg(Quoted(path), reason));
        return nullptr;
    };
    if (path.isEmpty()) {
        return fail(QStringLiteral("no file name given"));
    }
    const QFileInfo info(path);
    if (info.isDir()) {
        return fail(QStringLiteral("it is a folder"));
    }
    if (!info.absoluteDir().exists()) {
        return fail(QStringLiteral("the folder does not exist"));
    }
    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->mode = Mode::ReadWrite;
    impl->root.isStorage = true;
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(impl)));
}

std::optional<bool> CompoundFile::HasSignature(const QString& path) {
    static const char kSignature[] = "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1";
    // Only a regular file: opening a named pipe would wait for a writer.
    if (!QFileInfo(path).isFile()) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return file.read(8) == QByteArray(kSignature, 8);
}

std::unique_ptr<CompoundFile> CompoundFile::Open(const QString& path, Mode mode, QString* error) {
    EnsureGsf();
    const auto fail = [&](const QString& reason) {
        Fail(error, QStringLiteral("Cannot open %1: %2").arg(Quoted(path), reason));
        return nullptr;
    };
    if (path.isEmpty()) {
        return fail(QStringLiteral("no file name given"));
    }
    const QByteArray fileName = QFile::encodeName(path);
    // Non-blocking, so that a named pipe in place of the file cannot stall the open.
    const int fd = ::open(fileName.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int code = errno;
        return fail(code == ENOENT ? QStringLiteral("the file does not exist")
                                   : DescribeErrno(code));
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return fail(QStringLiteral("it is not a regular file"));
    }
    if (info.st_size == 0) {
        ::close(fd);
        return fail(QStringLiteral("the file is empty"));
    }
    if (mode == Mode::ReadWrite &&
        ::faccessat(AT_FDCWD, fileName.constData(), W_OK, AT_EACCESS) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(QStringLiteral("it cannot be written: %1").arg(DescribeErrno(code)));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    FILE* file = ::fdopen(fd, "rb");
    if (file == nullptr) {
        const int code = errno;
        ::close(fd);
        return fail(DescribeErrno(code));
    }
    GRef<GsfInput> input(gsf_input_stdio_new_FILE(fileName.constData(), file, FALSE));
    if (input == nullptr) {
        std::fclose(file);
        return fail(QStringLiteral("the file cannot be read"));
    }
    GError* rawFailure = nullptr;
    GRef<GsfInfile> ole(gsf_infile_msole_new(input.get(), &rawFailure));
    const GErrorPtr failure(rawFailure);
    if (ole == nullptr) {
        return fail(
            QStringLiteral("it is not a compound file (%1)").arg(DescribeGError(failure.get())));
    }

    auto impl = std::make_unique<Impl>();
    impl->path = path;
    impl->mode = mode;
    impl->root.isStorage = true;
    guint8 classId[16] = {};
    if (gsf_infile_msole_get_class_id(GSF_INFILE_MSOLE(ole.get()), classId)) {
        impl->classId = UuidFromWindowsBytes(classId);
    }
    QString reason;
    if (!LoadStorage(ole.get(), &impl->root, QString(), 0, qint64(info.st_size), &reason)) {
        return fail(reason);
    }
    impl->infile = std::move(ole);
    return std::unique_ptr<CompoundFile>(new CompoundFile(std::move(impl)));
}

QString CompoundFile::SummaryInformationStreamName() {
    return QStringLiteral("\005SummaryInformation");
}

QString CompoundFile::DocumentSummaryInformationStreamName() {
    return QStringLiteral("\005DocumentSummaryInformation");
}

QString CompoundFile::Path() const {
    return m_impl->path;
}

CompoundFile::Mode CompoundFile::GetMode() const {
    return m_impl->mode;
}

QStringList CompoundFile::EntryNames(const QString& storagePath) const {
    QStringList names;
    const Node* node = m_impl->Find(storagePath, nullptr);
    if (node != nullptr && node->isStorage) {
        for (const auto& child : node->children) {
            names.append(child->name);
        }
    }
    return names;
}

bool CompoundFile::IsStream(const QString& path) const {
    const Node* node = m_impl->Find(path, nullptr);
    return node != nullptr && !node->isStorage;
}

bool CompoundFile::IsStorage(const QString& path) const {
    const Node* node = m_impl->Find(path, nullptr);
    return node != nullptr && node->isStorage;
}

std::optional<QByteArray> CompoundFile::ReadStream(const QString& path, QString* error) const {
    const Node* node = m_impl->Find(path, error);
    if (node == nullptr) {
        return std::nullopt;
    }
    if (node->isStorage) {
        Fail(error, QStringLiteral("%1 is a storage, not a stream").arg(Quoted(path)));
        return std::nullopt;
    }
    return ReadNodeData(*node, path, error);
}

bool CompoundFile::WriteStream(const QString& path, const QByteArray& data, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    if (data.size() > kMaxStreamSize) {
        return Fail(error, QStringLiteral("the stream %1 would be larger than %2 bytes")
                               .arg(Quoted(path))
                               .arg(kMaxStreamSize));
    }
    QString name;
    Node* parent = m_impl->FindParent(path, &name, error);
    if (parent == nullptr) {
        return false;
    }
    Node* node = parent->Child(name);
    if (node != nullptr && node->isStorage) {
        return Fail(error, QStringLiteral("%1 is a storage, not a stream").arg(Quoted(path)));
    }
    if (node == nullptr) {
        if (!CheckNewName(name, error)) {
            return false;
        }
        node = m_impl->AddChild(parent, name, false);
    }
    Impl::SetData(node, data);
    return true;
}

bool CompoundFile::CreateStorage(const QString& path, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString name;
    Node* parent = m_impl->FindParent(path, &name, error);
    if (parent == nullptr) {
        return false;
    }
    if (const Node* node = parent->Child(name)) {
        return node->isStorage ||
               Fail(error, QStringLiteral("%1 is a stream, not a storage").arg(Quoted(path)));
    }
    if (!CheckNewName(name, error)) {
        return false;
    }
    m_impl->AddChild(parent, name, true);
    return true;
}

bool CompoundFile::Remove(const QString& path, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString name;
    Node* parent = m_impl->FindParent(path, &name, error);
    if (parent == nullptr) {
        return false;
    }
    const qsizetype index = parent->IndexOf(name);
    if (index < 0) {
        return Fail(error, QStringLiteral("there is no entry %1").arg(Quoted(path)));
    }
    parent->children.erase(parent->children.begin() + index);
    return true;
}

QUuid CompoundFile::ClassId() const {
    return m_impl->classId;
}

bool CompoundFile::SetClassId(const QUuid& classId, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    m_impl->classId = classId;
    return true;
}

bool CompoundFile::IsUserDefinedPropertyName(const QString& name) {
    EnsureGsf();
    if (!CheckPropertyName(name, nullptr)) {
        return false;
    }
    const std::optional<QSet<QString>> names = FindUserDefinedNames({{name, 0}}, nullptr);
    return names && names->contains(name);
}

std::optional<CompoundProperties> CompoundFile::ReadProperties(QString* error) const {
    CompoundProperties properties;
    for (const QString& name :
         {SummaryInformationStreamName(), DocumentSummaryInformationStreamName()}) {
        const Node* node = m_impl->root.Child(name);
        if (node == nullptr || node->isStorage) {
            continue;
        }
        QString reason;
        const std::optional<QByteArray> stream = ReadNodeData(*node, name, &reason);
        if (!stream || !ReadPropertySet(*stream, &properties, &reason)) {
            Fail(error, QStringLiteral("The property set %1 of %2 is damaged: %3")
                            .arg(Quoted(name.mid(1)), Quoted(m_impl->path), reason));
            return std::nullopt;
        }
    }
    return properties;
}

bool CompoundFile::WriteProperties(const CompoundProperties& properties, QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString reason;
    std::optional<std::pair<QByteArray, QByteArray>> sets = BuildPropertySets(properties, &reason);
    if (!sets) {
        return Fail(error, QStringLiteral("Cannot store the properties: %1").arg(reason));
    }
    m_impl->PutRootStream(SummaryInformationStreamName(), std::move(sets->first));
    m_impl->PutRootStream(DocumentSummaryInformationStreamName(), std::move(sets->second));
    return true;
}

bool CompoundFile::Commit(QString* error) {
    if (!m_impl->CheckWritable(error)) {
        return false;
    }
    QString reason;
    if (!m_impl->WriteFile(&reason)) {
        return Fail(error, QStringLiteral("Cannot save %1: %2").arg(Quoted(m_impl->path), reason));
    }
    return true;
}

}  // namespace platform
