/*
 * Checks that document properties survive a trip through a compound file, and that what cannot be
 * stored is refused with a message. The storage tests fill a QK2DocumentProperties object, write
 * it into a CompoundFile, commit where the file is to be opened again, then read it into an object
 * and compare. One test instead parses the raw property set streams by hand, so a mistake made
 * alike in writing and reading cannot cancel itself out. The last two tests need no file: they
 * cover which values a property holds and how list indexes are checked.
 */
#include "app/QK2DocumentProperties.h"

#include "platform/CompoundFile.h"
#include "tests/support/TestSupport.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QPoint>
#include <QTime>
#include <QUuid>
#include <QtEndian>

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>

using platform::CompoundFile;
using Property = QK2DocumentUserDefinedProperty;

namespace {

const QUuid kSummaryInformation{QStringLiteral("{F29F85E0-4FF9-1068-AB91-08002B27B3D9}")};
const QUuid kDocSummaryInformation{QStringLiteral("{D5CDD502-2E9C-101B-9397-08002B2CF9AE}")};
// Type codes as they stand in the low 16 bits of the four bytes that open a stored value. Only
// these two kinds have their contents read here.
constexpr quint16 kVtI2 = 2;
constexpr quint16 kVtLpstr = 30;

// A default-constructed value has type 0, and that is what QHash::value returns for an absent id.
// A missing property therefore never compares equal to a stored empty text, which has type 30 and
// no bytes.
struct RawValue {
    quint16 type = 0;
    QByteArray bytes;  // a VT_LPSTR's text without its terminator, a VT_I2's two bytes

    bool operator==(const RawValue& other) const = default;
};

// The properties of one section of a property set stream by property id, read by hand the way
// any other program reads them, without libgsf.
QHash<quint32, RawValue> ReadRawSection(const QByteArray& stream, const QUuid& formatId) {
    // Stays empty when no section has the wanted id, and also for an empty stream, where the
    // section count reads as 0 and the loop never runs.
    QHash<quint32, RawValue> values;
    // A format id is stored with its first three fields little-endian and its last eight bytes in
    // written order. {F29F85E0-4FF9-1068-AB91-...} thus begins E0 85 9F F2 F9 4F 68 10 AB 91, so
    // the id is rebuilt in that form before comparing.
    QByteArray id(16, '\0');
    qToLittleEndian<quint32>(formatId.data1, id.data());
    qToLittleEndian<quint16>(formatId.data2, id.data() + 4);
    qToLittleEndian<quint16>(formatId.data3, id.data() + 6);
    std::copy(std::begin(formatId.data4), std::end(formatId.data4), id.begin() + 8);
    // Reads outside the stream give 0 instead of touching memory beyond it, so offsets taken from
    // the stream can be followed without a check at each use.
    const auto u32 = [&](qsizetype pos) {
        return pos >= 0 && pos + 4 <= stream.size()
                   ? qFromLittleEndian<quint32>(stream.constData() + pos)
                   : 0u;
    };
    const quint32 sections = u32(24);
    // The caps of 8 sections here and 1000 properties below bound the work when a count in the
    // stream is nonsense. Anything past them would be ignored, so a test needing more must raise
    // them.
    for (quint32 s = 0; s < sections && s < 8; ++s) {
        // The section list follows a 28-byte header, with 20 bytes per entry: 16 for the format id
        // and 4 for the section's offset. Section 0 is listed at 28 and section 1 at 48.
        const qsizetype entry = 28 + qsizetype(s) * 20;
        if (stream.mid(entry, 16) != id) {
            continue;
        }
        const qsizetype start = u32(entry + 16);
        const quint32 count = u32(start + 4);
        for (quint32 i = 0; i < count && i < 1000; ++i) {
            // After the section's size and count, 4 bytes each, come pairs of property id and
            // offset. For i = 2 the id is at start + 24 and the offset at start + 28. That offset
            // counts from the start of the section, not of the stream, hence the addition of
            // start.
            const quint32 pid = u32(start + 8 + qsizetype(i) * 8);
            const qsizetype pos = start + u32(start + 12 + qsizetype(i) * 8);
            // Types other than the two handled below keep their type code with empty bytes, so
            // their presence can still be seen.
            RawValue value{quint16(u32(pos) & 0xFFFF), {}};
            if (value.type == kVtI2) {
                value.bytes = stream.mid(pos + 4, 2);
            } else if (value.type == kVtLpstr) {
                // The length stands at pos + 4 and the text at pos + 8. That length takes in the
                // terminator, so the text is cut at the first zero byte to compare equal to plain
                // UTF-8.
                value.bytes = stream.mid(pos + 8, u32(pos + 4));
                value.bytes.truncate(value.bytes.indexOf('\0'));
            }
            values.insert(pid, value);
        }
    }
    return values;
}

// Builds the expected form of a stored text. UTF-8 is right only because the sections declare that
// code page in property 1, which the test using this checks as well.
RawValue Text(const QString& text) {
    return {kVtLpstr, text.toUtf8()};
}

// Compares by position, so the order of the list matters as well as its contents. ASSERT_EQ
// returns from this helper alone when the counts differ, which keeps expected[i] in range; the
// calling test carries on.
void ExpectSameUserDefined(const QK2DocumentProperties& actual, const QList<Property>& expected) {
    ASSERT_EQ(actual.GetUserDefinedPropertyCount(), expected.size());
    for (int i = 0; i < actual.GetUserDefinedPropertyCount(); ++i) {
        const Property& property = actual.GetUserDefinedProperty(i);
        SCOPED_TRACE(property.GetName());
        EXPECT_EQ(property.GetName(), expected[i].GetName());
        // The type is compared separately because QVariant converts between numeric types when
        // comparing: an int 1 that came back as a double 1.0 would pass the value check alone.
        EXPECT_EQ(property.GetValue().typeId(), expected[i].GetValue().typeId());
        EXPECT_EQ(property.GetValue(), expected[i].GetValue());
        EXPECT_EQ(property.GetReserved(), -1);
    }
}

void ExpectAllEmpty(const QK2DocumentProperties& properties) {
    for (const QString& text :
         {properties.GetTitle(), properties.GetSubject(), properties.GetAuthor(),
          properties.GetKeywords(), properties.GetComments(), properties.GetManager(),
          properties.GetCompany(), properties.GetCategory()}) {
        EXPECT_TRUE(text.isEmpty()) << text;
    }
    EXPECT_EQ(properties.GetUserDefinedPropertyCount(), 0);
}

// The tag is appended to all eight texts, so two objects filled with different tags differ in each
// of them and a leftover from one is recognisable in the other. The comments text holds a line
// break on purpose, to see that it survives.
void SetTexts(QK2DocumentProperties& properties, const QString& tag) {
    properties.SetTitle(QStringLiteral("表題") + tag);
    properties.SetSubject(QStringLiteral("件名") + tag);
    properties.SetAuthor(QStringLiteral("作成者 山田") + tag);
    properties.SetKeywords(QStringLiteral("図面, 平面図") + tag);
    properties.SetComments(QStringLiteral("コメント\n二行目") + tag);
    properties.SetManager(QStringLiteral("管理者") + tag);
    properties.SetCompany(QStringLiteral("株式会社タルウィック") + tag);
    properties.SetCategory(QStringLiteral("分類") + tag);
}

// GoogleTest builds a new fixture for each test, so m_dir is set up again before each body runs.
// Save and Load both let go of their file object on return, so Load sees what was committed rather
// than what an open object still holds.
class QK2DocumentPropertiesTest : public ::testing::Test {
protected:
    QString PathOf(const QString& name) const { return m_dir + u'/' + name; }

    // Writes the properties into a new file, with a document stream as the program writes.
    QString Save(const QK2DocumentProperties& properties, const QString& name) {
        const QString path = PathOf(name);
        QString error;
        auto file = CompoundFile::Create(path, &error);
        EXPECT_NE(file, nullptr) << error;
        // The extra stream makes the properties share the file with other content, as they do in a
        // real drawing.
        EXPECT_TRUE(file->WriteStream(QStringLiteral("QK2Document"), "drawing"));
        EXPECT_TRUE(properties.WriteToStorage(*file, &error)) << error;
        EXPECT_TRUE(file->Commit(&error)) << error;
        return path;
    }

    // Returns a value, so it can only use EXPECT: the ASSERT macros need a void function. A failed
    // open therefore yields null, and callers assert on the result before using it.
    static std::unique_ptr<CompoundFile> Open(
        const QString& path, CompoundFile::Mode mode = CompoundFile::Mode::ReadOnly) {
        QString error;
        auto file = CompoundFile::Open(path, mode, &error);
        EXPECT_NE(file, nullptr) << error;
        return file;
    }

    // The target is passed in rather than returned so that a test can load several files into one
    // object and see whether earlier values linger.
    static void Load(const QString& path, QK2DocumentProperties* properties) {
        auto file = Open(path);
        ASSERT_NE(file, nullptr);
        QString error;
        EXPECT_TRUE(properties->ReadFromStorage(*file, &error)) << error;
    }

    const QString m_dir = testsupport::MakeScratchDir(QStringLiteral("docprops"));
};

TEST_F(QK2DocumentPropertiesTest, RoundTripsJapaneseTextsAndEveryValueKind) {
    QK2DocumentProperties written(nullptr);
    SetTexts(written, QString());
    // Deliberately not in name order; the two texts must keep their own values.
    const QList<Property> userDefined = {
        {QStringLiteral("承認者"), QStringLiteral("鈴木 花子")},
        {QStringLiteral("Checked by"), QStringLiteral("佐藤")},
        {QStringLiteral("図番"), 1024},
        {QStringLiteral("Smallest"), std::numeric_limits<int>::min()},
        {QStringLiteral("Serial"), qint64(0x0123456789ABCDEF)},
        {QStringLiteral("縮尺"), 0.015625},
        {QStringLiteral("Approved"), true},
        {QStringLiteral("Archived"), false},
        {QStringLiteral("Issued"), QDateTime(QDate(2024, 5, 17), QTime(9, 30, 15, 250))},
        // Before 1970, which timestamps cannot hold.
        {QStringLiteral("Surveyed"), QDateTime(QDate(1958, 3, 1), QTime(0, 0))},
        {QStringLiteral("空"), QVariant()},
        {QStringLiteral("Empty text"), QString()},
    };
    // AddUserDefinedProperty returns the index of the new entry, so the first gives 0 and the
    // twelfth 11. The comparison at the end relies on this order surviving the file.
    for (qsizetype i = 0; i < userDefined.size(); ++i) {
        EXPECT_EQ(written.AddUserDefinedProperty(userDefined[i]), i);
    }
    const QString path = Save(written, QStringLiteral("roundtrip.vmcd"));

    QK2DocumentProperties read(nullptr);
    Load(path, &read);
    EXPECT_EQ(read.GetTitle(), written.GetTitle());
    EXPECT_EQ(read.GetSubject(), written.GetSubject());
    EXPECT_EQ(read.GetAuthor(), written.GetAuthor());
    EXPECT_EQ(read.GetKeywords(), written.GetKeywords());
    EXPECT_EQ(read.GetComments(), written.GetComments());
    EXPECT_EQ(read.GetManager(), written.GetManager());
    EXPECT_EQ(read.GetCompany(), written.GetCompany());
    EXPECT_EQ(read.GetCategory(), written.GetCategory());
    // The entries without content are told apart by type: the one added with QVariant() must come
    // back without a value, the one with QString() as an empty text. The 64-bit number has eight
    // different bytes, so swapped halves would show.
    ExpectSameUserDefined(read, userDefined);
}

TEST_F(QK2DocumentPropertiesTest, OtherProgramsFindTheTextsUnderThePublishedIds) {
    QK2DocumentProperties filled(nullptr);
    SetTexts(filled, QStringLiteral("・"));
    // An untitled, undescribed document still writes every text, empty.
    QK2DocumentProperties empty(nullptr);
    for (const QK2DocumentProperties* properties : {&filled, &empty}) {
        SCOPED_TRACE(properties->GetTitle());
        // Both passes use the same name. The file object belongs to the loop body and is gone
        // before the second pass creates the file again.
        auto file = Open(Save(*properties, QStringLiteral("ids.vmcd")));
        ASSERT_NE(file, nullptr);
        const QHash<quint32, RawValue> summary = ReadRawSection(
            file->ReadStream(CompoundFile::SummaryInformationStreamName()).value_or(QByteArray()),
            kSummaryInformation);
        const QHash<quint32, RawValue> documentSummary =
            ReadRawSection(file->ReadStream(CompoundFile::DocumentSummaryInformationStreamName())
                               .value_or(QByteArray()),
                           kDocSummaryInformation);
        // 65001 is 0xFDE9, stored low byte first as E9 FD. Compared as bytes, since the type is a
        // signed 16-bit number and 65001 does not fit its positive range.
        const RawValue utf8{kVtI2, QByteArray("\xe9\xfd")};  // code page 65001
        EXPECT_EQ(summary.value(1), utf8);
        EXPECT_EQ(summary.value(2), Text(properties->GetTitle()));
        EXPECT_EQ(summary.value(3), Text(properties->GetSubject()));
        EXPECT_EQ(summary.value(4), Text(properties->GetAuthor()));
        EXPECT_EQ(summary.value(5), Text(properties->GetKeywords()));
        EXPECT_EQ(summary.value(6), Text(properties->GetComments()));
        EXPECT_EQ(documentSummary.value(1), utf8);
        // The ids are separate in each section: 2 is the title in the summary but the category in
        // the document summary. Looking up an id in the wrong section would compare unrelated
        // texts.
        EXPECT_EQ(documentSummary.value(2), Text(properties->GetCategory()));
        EXPECT_EQ(documentSummary.value(14), Text(properties->GetManager()));
        EXPECT_EQ(documentSummary.value(15), Text(properties->GetCompany()));
    }
}

// The cases run in order on one file, each starting from what the one before left: First and
// Second, then only Third, then nothing. A merge instead of a replacement would leave old names
// behind in either step.
TEST_F(QK2DocumentPropertiesTest, SavingReplacesTheUserDefinedPropertiesEntirely) {
    QK2DocumentProperties properties(nullptr);
    properties.SetTitle(QStringLiteral("表題"));
    properties.AddUserDefinedProperty({QStringLiteral("First"), QStringLiteral("一")});
    properties.AddUserDefinedProperty({QStringLiteral("Second"), 2});
    const QString path = Save(properties, QStringLiteral("replace.vmcd"));

    struct Case {
        const char* what;
        QList<Property> userDefined;
    };
    const Case cases[] = {
        {"one renamed, one gone", {{QStringLiteral("Third"), 3.5}}},
        {"all removed", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            // The inner block ends the life of the writable file object before Load opens the same
            // path.
            auto file = Open(path, CompoundFile::Mode::ReadWrite);
            ASSERT_NE(file, nullptr);
            QK2DocumentProperties edited(nullptr);
            QString error;
            // Reading first is what carries the title over: the write stores the whole state of
            // the edited object, and only its user-defined list is emptied here.
            ASSERT_TRUE(edited.ReadFromStorage(*file, &error)) << error;
            edited.RemoveAllUserDefinedProperties();
            for (const Property& property : c.userDefined) {
                edited.AddUserDefinedProperty(property);
            }
            ASSERT_TRUE(edited.WriteToStorage(*file, &error)) << error;
            ASSERT_TRUE(file->Commit(&error)) << error;
        }
        QK2DocumentProperties read(nullptr);
        Load(path, &read);
        EXPECT_EQ(read.GetTitle(), QStringLiteral("表題"));
        ExpectSameUserDefined(read, c.userDefined);
    }
}

TEST_F(QK2DocumentPropertiesTest, ReadingStartsFromEmpty) {
    QK2DocumentProperties first(nullptr);
    SetTexts(first, QStringLiteral("1"));
    first.AddUserDefinedProperty({QStringLiteral("Only in the first"), 1});
    const QString firstPath = Save(first, QStringLiteral("first.vmcd"));
    QK2DocumentProperties second(nullptr);
    second.SetTitle(QStringLiteral("二番目"));
    second.AddUserDefinedProperty({QStringLiteral("Only in the second"), 2});
    const QString secondPath = Save(second, QStringLiteral("second.vmcd"));

    QString error;
    const QString bare = PathOf(QStringLiteral("bare.vmcd"));
    // A file with a document stream but no property streams. Reading it must succeed and give
    // empty properties, not an error.
    auto bareFile = CompoundFile::Create(bare, &error);
    ASSERT_NE(bareFile, nullptr) << error;
    ASSERT_TRUE(bareFile->WriteStream(QStringLiteral("QK2Document"), "drawing"));
    ASSERT_TRUE(bareFile->Commit(&error)) << error;

    QK2DocumentProperties read(nullptr);
    Load(firstPath, &read);
    // The second file has neither subject nor category, so any text found there after this load
    // could only be left from the first.
    Load(secondPath, &read);
    EXPECT_EQ(read.GetTitle(), QStringLiteral("二番目"));
    EXPECT_TRUE(read.GetSubject().isEmpty());
    EXPECT_TRUE(read.GetCategory().isEmpty());
    ExpectSameUserDefined(read, {{QStringLiteral("Only in the second"), 2}});

    Load(firstPath, &read);
    Load(bare, &read);
    ExpectAllEmpty(read);

    // Damaged property sets fail the read and leave nothing of the earlier values.
    Load(firstPath, &read);
    // The damage is written but never committed. Reading through the same object sees the pending
    // stream, so the file on disk keeps its good properties.
    auto damaged = Open(firstPath, CompoundFile::Mode::ReadWrite);
    ASSERT_NE(damaged, nullptr);
    ASSERT_TRUE(damaged->WriteStream(CompoundFile::SummaryInformationStreamName(), "garbage"));
    // Cleared so that a message found afterwards can only come from the failing read.
    error.clear();
    EXPECT_FALSE(read.ReadFromStorage(*damaged, &error));
    EXPECT_FALSE(error.isEmpty());
    ExpectAllEmpty(read);
}

TEST_F(QK2DocumentPropertiesTest, KeepsTheFilesOtherStandardProperties) {
    const QString path = PathOf(QStringLiteral("others.vmcd"));
    // Given in UTC, so the instant stored and compared does not depend on the time zone of the
    // machine running the test.
    const QDateTime created(QDate(2024, 1, 2), QTime(3, 4, 5), Qt::UTC);
    const platform::CompoundProperties others = {
        {QStringLiteral("meta:creation-date"), created},
        {QStringLiteral("meta:generator"), QStringLiteral("Another program")},
        // A title that is not a text reads as an empty one.
        {QStringLiteral("dc:title"), 12},
        {QStringLiteral("Old"), QStringLiteral("replaced")},
    };
    QString error;
    auto file = CompoundFile::Create(path, &error);
    ASSERT_NE(file, nullptr) << error;
    ASSERT_TRUE(file->WriteProperties(others, &error)) << error;

    QK2DocumentProperties properties(nullptr);
    ASSERT_TRUE(properties.ReadFromStorage(*file, &error)) << error;
    EXPECT_TRUE(properties.GetTitle().isEmpty());
    // Of the four stored properties only Old counts as user-defined. The ones with standard names
    // are not listed, not even those that QK2DocumentProperties has no getter for here.
    ExpectSameUserDefined(properties, {{QStringLiteral("Old"), QStringLiteral("replaced")}});
    properties.RemoveAllUserDefinedProperties();
    properties.SetTitle(QStringLiteral("新しい表題"));
    // The write has to merge: the title replaces the number 12, Old goes away because the list was
    // emptied, and the date and generator stay although the object was never asked to set them.
    // All of this is read back from the open file without a commit.
    ASSERT_TRUE(properties.WriteToStorage(*file, &error)) << error;

    const platform::CompoundProperties stored =
        file->ReadProperties().value_or(platform::CompoundProperties());
    // Keyed by name because the order in which the file returns its properties is not part of what
    // is tested.
    QHash<QString, QVariant> byName;
    for (const platform::CompoundProperty& property : stored) {
        byName.insert(property.name, property.value);
    }
    EXPECT_EQ(byName.value(QStringLiteral("meta:creation-date")), created);
    EXPECT_EQ(byName.value(QStringLiteral("meta:generator")), QStringLiteral("Another program"));
    EXPECT_EQ(byName.value(QStringLiteral("dc:title")), QStringLiteral("新しい表題"));
    EXPECT_FALSE(byName.contains(QStringLiteral("Old")));
}

// Covers both outcomes for unsuitable input. A text with a zero character is stored up to that
// character, while a property with an unusable name or date is left out whole and the rest is
// still written.
TEST_F(QK2DocumentPropertiesTest, LeavesOutWhatAPropertySetCannotHoldAndSaysSo) {
    QK2DocumentProperties properties(nullptr);
    properties.SetTitle(QString(QStringLiteral("表題") + QChar(0) + QStringLiteral("cut here")));
    const Property note(QStringLiteral("Note"), QStringLiteral("first"));
    // Exactly at the limit and so accepted; the entry below with one character more is not.
    // Together they pin the boundary.
    const Property longestName(QString(CompoundFile::kMaxPropertyNameLength, u'n'), 1);
    // The order matters: names differing only in case count as the same, and the first one wins,
    // so Note is kept and NOTE refused. The date in the year 50 lies before 1601, where the
    // FILETIME count begins.
    for (const Property& property : {
             note,
             Property(QStringLiteral("NOTE"), QStringLiteral("same name in other case")),
             Property(QString(), 1),
             Property(QString(CompoundFile::kMaxPropertyNameLength + 1, u'n'), 2),
             Property(QStringLiteral("dc:title"), QStringLiteral("a standard name")),
             Property(QStringLiteral("Ancient"), QDateTime(QDate(50, 1, 1), QTime(0, 0))),
             longestName,
             Property(QStringLiteral("Tail"),
                      QString(QStringLiteral("text") + QChar(0) + QStringLiteral("gone"))),
         }) {
        properties.AddUserDefinedProperty(property);
    }

    const QString path = PathOf(QStringLiteral("refused.vmcd"));
    QString error;
    auto file = CompoundFile::Create(path, &error);
    ASSERT_NE(file, nullptr) << error;
    // False here means that something was left out, not that nothing was written: the commit and
    // reading below find the remaining properties in place.
    EXPECT_FALSE(properties.WriteToStorage(*file, &error));
    // Names are quoted in the message, which makes even the empty name visible as ''. The overlong
    // name is not looked for here; its refusal shows only in its absence from the list read back.
    for (const QString& name : {QStringLiteral("'NOTE'"), QStringLiteral("''"),
                                QStringLiteral("'dc:title'"), QStringLiteral("'Ancient'")}) {
        EXPECT_TRUE(error.contains(name)) << name << " in " << error;
    }
    ASSERT_TRUE(file->Commit(&error)) << error;

    QK2DocumentProperties read(nullptr);
    Load(path, &read);
    EXPECT_EQ(read.GetTitle(), QStringLiteral("表題"));
    ExpectSameUserDefined(read,
                          {note, longestName, {QStringLiteral("Tail"), QStringLiteral("text")}});
}

TEST_F(QK2DocumentPropertiesTest, ARefusedWriteSaysWhyAndChangesNothing) {
    QK2DocumentProperties original(nullptr);
    original.SetTitle(QStringLiteral("元の表題"));
    const QString path = Save(original, QStringLiteral("readonly.vmcd"));
    // Opened read-only by default, which is what makes the write fail. The same object is then
    // read again, so a partial change held in memory would be noticed too.
    auto file = Open(path);
    ASSERT_NE(file, nullptr);
    QK2DocumentProperties changed(nullptr);
    changed.SetTitle(QStringLiteral("変更"));
    QString error;
    EXPECT_FALSE(changed.WriteToStorage(*file, &error));
    EXPECT_FALSE(error.isEmpty());
    QK2DocumentProperties read(nullptr);
    ASSERT_TRUE(read.ReadFromStorage(*file, &error)) << error;
    EXPECT_EQ(read.GetTitle(), QStringLiteral("元の表題"));
}

// A value of an unsupported type is turned into an empty one, both in the constructor and in
// SetValue, without any error.
TEST(QK2DocumentUserDefinedPropertyTest, KeepsOnlyValuesAPropertySetHolds) {
    struct Case {
        const char* what;
        QVariant value;
        bool kept;
    };
    // The type decides, not the amount: 7 is kept as an int but dropped as an unsigned. The
    // invalid date needs its own check, because a QVariant holding an invalid QDateTime still
    // reports itself as valid.
    const Case cases[] = {
        {"text", QStringLiteral("文字"), true},
        {"int", 7, true},
        {"int64", qint64(1) << 40, true},
        {"double", 2.5, true},
        {"bool", false, true},
        {"date", QDateTime(QDate(2000, 1, 1), QTime(12, 0)), true},
        {"invalid date", QDateTime(), false},
        {"unsigned", 7u, false},
        {"bytes", QByteArray("x"), false},
        {"point", QPoint(1, 2), false},
        {"empty", QVariant(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Property property(QStringLiteral("Name"), c.value);
        EXPECT_EQ(property.GetReserved(), -1);
        EXPECT_EQ(property.GetValue().isValid(), c.kept);
        if (c.kept) {
            EXPECT_EQ(property.GetValue(), c.value);
        }
        // A text is set first so that an unsupported value has something to displace. If SetValue
        // merely ignored it, the old text would stay and the property would still be valid.
        property.SetValue(QStringLiteral("text"));
        property.SetValue(c.value);
        EXPECT_EQ(property.GetValue().isValid(), c.kept);
    }

    const Property number(QStringLiteral("N"), 1);
    Property copy = number;
    EXPECT_EQ(copy, number);
    // Equality is stricter than QVariant's own: 1 and 1.0 differ by type. The reserved number
    // counts as well, so an explicit 0 differs from the default -1.
    EXPECT_NE(Property(QStringLiteral("N"), 1.0), number);
    EXPECT_NE(Property(QStringLiteral("N"), QStringLiteral("1")), number);
    EXPECT_NE(Property(QStringLiteral("N"), 1, 0), number);
    copy.SetName(QStringLiteral("M"));
    EXPECT_NE(copy, number);
}

TEST(QK2DocumentPropertiesAccess, IndexesOutsideTheListThrow) {
    QK2DocumentProperties properties(nullptr);
    EXPECT_EQ(properties.GetDocument(), nullptr);
    // On an empty list even index 0 is out of range. With two entries the valid indexes are 0 and
    // 1, so both 2 and -1 must throw.
    EXPECT_THROW(properties.GetUserDefinedProperty(0), std::out_of_range);
    properties.AddUserDefinedProperty({QStringLiteral("A"), 1});
    EXPECT_EQ(properties.AddUserDefinedProperty({QStringLiteral("B"), 2}), 1);
    EXPECT_EQ(properties.GetUserDefinedProperty(1).GetName(), QStringLiteral("B"));
    EXPECT_THROW(properties.GetUserDefinedProperty(2), std::out_of_range);
    EXPECT_THROW(properties.GetUserDefinedProperty(-1), std::out_of_range);
    properties.SetAuthor(QStringLiteral("作者"));
    // Clear has to empty the texts and the user-defined list alike, so one of each is set
    // beforehand.
    properties.Clear();
    ExpectAllEmpty(properties);
}

}  // namespace
