#include "app/CQK2App.h"
#include "commands/framework/NumericTextConversion.h"
#include "panels/LayerTableViewSetting.h"
#include "platform/FrameworkArchive.h"

#include <QDataStream>
#include <QIODevice>

#include <gtest/gtest.h>

namespace {

QByteArray Hex(const char* text) {
    return QByteArray::fromHex(QByteArray(text).replace(' ', ""));
}

}  // namespace

TEST(LayerTableViewBlob, IsTheFrameworkArchiveByteForByte) {
    LayerTableViewSetting setting;
    setting.SetDisplayMode(1);
    setting.SetThumbnailOption(1);
    setting.SetColumnWidths({120, -1});
    const QByteArray blob =
        CQK2App::BuildLayerTableViewBlob(setting, CQK2App::MakeProductVersion());

    QByteArray expected = Hex("FF FE FF 0E");
    for (const char c : QByteArray("LayerTableView")) {
        expected.append(c).append('\0');
    }
    expected += Hex("04000000 20000000");           // program 4.32
    expected += Hex("01000000 01000000 02000000");  // mode, option, two widths
    expected += Hex("78000000 FFFFFFFF");
    EXPECT_EQ(blob.toHex(' '), expected.toHex(' '));

    LayerTableViewSetting read;
    ASSERT_TRUE(CQK2App::ReadLayerTableViewBlob(blob, read, CQK2App::MakeProductVersion()));
    EXPECT_EQ(read, setting);
}

TEST(LayerTableViewBlob, ForeignNewerOrDamagedBlobsLeaveTheSettingAlone) {
    LayerTableViewSetting stored;
    stored.SetDisplayMode(2);
    stored.SetColumnWidths({10, 20, 30});
    const QK2ProductVersion newer(4, 33, 0, kProductTypeMeridel);
    const QK2ProductVersion older(3, 50, 0, kProductTypeMeridel);
    const QByteArray good = CQK2App::BuildLayerTableViewBlob(stored, CQK2App::MakeProductVersion());
    QByteArray otherTag = good;
    otherTag[4] = 'l';  // "layerTableView": tags compare case-sensitively
    QByteArray hugeCount = good;
    hugeCount.replace(48, 4, Hex("FFFFFF7F"));

    struct Case {
        const char* name;
        QByteArray blob;
        bool taken;
    };
    const Case cases[] = {
        {"written by 4.32", good, true},
        {"written by 3.50", CQK2App::BuildLayerTableViewBlob(stored, older), true},
        {"written by 4.33", CQK2App::BuildLayerTableViewBlob(stored, newer), false},
        {"another tag", otherTag, false},
        {"cut in the widths", good.left(good.size() - 2), false},
        {"cut in the tag", good.left(10), false},
        {"absurd width count", hugeCount, false},
        {"empty", QByteArray(), false},
    };
    for (const Case& c : cases) {
        LayerTableViewSetting setting;
        setting.SetColumnWidths({7});
        const LayerTableViewSetting before = setting;
        EXPECT_EQ(CQK2App::ReadLayerTableViewBlob(c.blob, setting, CQK2App::MakeProductVersion()),
                  c.taken)
            << c.name;
        EXPECT_EQ(setting == before, !c.taken) << c.name;
        if (c.taken) {
            EXPECT_EQ(setting, stored) << c.name;
        }
    }
}

TEST(LayerTableViewSetting, LoadingCorrectsModeAndOption) {
    const struct {
        qint32 mode, option;
        int wantMode, wantOption;
    } cases[] = {{0, 1, 0, 1}, {2, 2, 2, 2}, {3, 1, 0, 1}, {-1, 0, 0, 2}, {1, 5, 1, 2}};
    for (const auto& c : cases) {
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            platform::FrameworkArchive archive(out, platform::FrameworkArchive::Mode::Store);
            archive.WriteInt32(c.mode);
            archive.WriteInt32(c.option);
            archive.WriteInt32(0);
        }
        QDataStream in(bytes);
        platform::FrameworkArchive archive(in, platform::FrameworkArchive::Mode::Load);
        LayerTableViewSetting setting;
        setting.SetColumnWidths({1, 2});
        setting.Serialize(archive);
        EXPECT_TRUE(archive.IsOk());
        EXPECT_EQ(setting.GetDisplayMode(), c.wantMode) << c.mode;
        EXPECT_EQ(setting.GetThumbnailOption(), c.wantOption) << c.option;
        EXPECT_TRUE(setting.GetColumnWidths().isEmpty()) << "loading replaces the widths";
    }
}

TEST(FrameworkArchive, StringLengthsTakeTheirShortestForm) {
    const struct {
        int length;
        const char* header;
    } cases[] = {
        {0, "FF FE FF 00"},
        {254, "FF FE FF FE"},
        {255, "FF FE FF FF FF 00"},
        {0xFFFD, "FF FE FF FF FD FF"},
        {0xFFFE, "FF FE FF FF FF FF FE FF 00 00"},
    };
    for (const auto& c : cases) {
        const QString text(c.length, QChar(0x56FE));  // a kanji: two bytes each
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            platform::FrameworkArchive archive(out, platform::FrameworkArchive::Mode::Store);
            archive.WriteString(text);
        }
        const QByteArray header = Hex(c.header);
        EXPECT_EQ(bytes.left(header.size()).toHex(' '), header.toHex(' ')) << c.length;
        EXPECT_EQ(bytes.size(), header.size() + 2 * c.length) << c.length;
        QDataStream in(bytes);
        platform::FrameworkArchive archive(in, platform::FrameworkArchive::Mode::Load);
        QString read;
        ASSERT_TRUE(archive.ReadString(read)) << c.length;
        EXPECT_EQ(read, text);
    }
    // The older 8-bit form still reads.
    QDataStream in(Hex("03 41 42 43"));
    platform::FrameworkArchive archive(in, platform::FrameworkArchive::Mode::Load);
    QString read;
    ASSERT_TRUE(archive.ReadString(read));
    EXPECT_EQ(read, QStringLiteral("ABC"));
}

TEST(ShellCommand, FirstNonOptionArgumentIsTheFileToOpen) {
    EXPECT_EQ(ShellCommandInfo::Parse({}).kind, ShellCommandInfo::kFileNew);
    const auto open = ShellCommandInfo::Parse(
        {QStringLiteral("-style=fusion"), QStringLiteral("a b.vmcd"), QStringLiteral("c.vmcd")});
    EXPECT_EQ(open.kind, ShellCommandInfo::kFileOpen);
    EXPECT_EQ(open.fileName, QStringLiteral("a b.vmcd"));
}

TEST(DefaultAccelerators, OnlyFreeKeysOfTheCommandBarRangeAreAdded) {
    const auto key = [](const char* text) { return QKeySequence(QString::fromLatin1(text)); };
    const QList<AcceleratorEntry> current = {{key("Ctrl+Z"), 57643}, {key("F2"), 37101}};
    const QList<AcceleratorEntry> defaults = {
        {key("F2"), 37102},      // key taken by the user: skipped
        {key("F3"), 37104},      // free and in range: added
        {key("F4"), 37202},      // last id of the range: added
        {key("F5"), 37203},      // outside the range: skipped
        {key("Ctrl+Z"), 37150},  // key taken: skipped
    };
    const QList<AcceleratorEntry> merged = CQK2App::MergeAccelerators(current, defaults);
    const QList<AcceleratorEntry> expected = {current[0], current[1], defaults[1], defaults[2]};
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(CQK2App::MergeAccelerators(current, {}), current);
}

TEST(NumericTextConversion, ProgramFormatsApplyOnlyToMinusOne) {
    NumericTextConversion::ResetUnitSettings();
    QString text;
    ASSERT_TRUE(FormatDoubleText(1.5, text));
    EXPECT_EQ(text, QStringLiteral("1.5")) << "format 0, precision 2 before any document";
    ASSERT_TRUE(FormatDoubleText(1.0 / 3.0, text, 0, -1, 1));
    EXPECT_EQ(text, QStringLiteral("0.33"));
    ASSERT_TRUE(FormatAngleText(30.4, text));
    EXPECT_EQ(text, QStringLiteral("30"));
    double value = 0;
    EXPECT_FALSE(ParseDoubleText(QStringLiteral("2m"), value)) << "no constant table yet";
    NumericTextConversion::ResetUnitSettings();
}
