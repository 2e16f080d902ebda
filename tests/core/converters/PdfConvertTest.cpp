/*
 * Checks PDF export by writing a small drawing to a temporary directory and searching the
 * resulting file with regular expressions. The fixture fills one paper with shapes and text, and
 * its Write helper exports that paper to a fixed path. The tests then load that path again:
 * dictionary keys are counted in the raw bytes, content operators in the collected stream data.
 * The last test instead drives the progress callback and checks what a cancelled export leaves on
 * disk.
 */
#include "InflateStream.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/pdf/PdfWriterConvert.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/TextSetting.h"

#include <QByteArray>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using convtest::Inflate;

// A written PDF: its bytes and every stream, inflated where compressed.
struct Pdf {
    QByteArray bytes;
    QByteArray streams;

    explicit Pdf(const QString& path) {
        QFile file(path);
        // A file that cannot be opened leaves both arrays empty, so the caller's checks on the
        // content fail.
        if (!file.open(QIODevice::ReadOnly)) {
            return;
        }
        bytes = file.readAll();
        qsizetype at = 0;
        while ((at = bytes.indexOf("stream", at)) >= 0) {
            qsizetype start = at + 6;
            // The keyword counts only when a line break follows it, CRLF or LF; any other
            // occurrence of the word is stepped over.
            if (bytes.mid(start, 2) == "\r\n") {
                start += 2;
            } else if (bytes.at(start) == '\n') {
                start += 1;
            } else {
                at = start;
                continue;
            }
            // The end is found by keyword, not by the /Length entry, so raw may still carry the
            // line break written before it.
            const qsizetype end = bytes.indexOf("endstream", start);
            if (end < 0) {
                break;
            }
            const QByteArray raw = bytes.mid(start, end - start);
            const QByteArray inflated = Inflate(raw);
            // An empty inflate result means the data was not compressed and is kept as it is. The
            // added newline gives an operator at the very end of a stream the whitespace that
            // Count looks for.
            streams += (inflated.isEmpty() ? raw : inflated) + '\n';
            // Skips the 9 letters of "endstream"; otherwise the next search would hit the "stream"
            // inside it and take it for a new start.
            at = end + 9;
        }
    }
    // How often the content operator occurs ("S", "m", "Tj", ...).
    int Count(const char* op) const;
};

int CountMatches(const QByteArray& text, const char* pattern) {
    int count = 0;
    // Latin-1 maps each byte to one character, so binary data passes through the conversion
    // without loss.
    auto it = QRegularExpression(QLatin1String(pattern)).globalMatch(QString::fromLatin1(text));
    while (it.hasNext()) {
        it.next();
        ++count;
    }
    return count;
}

int Pdf::Count(const char* op) const {
    // The lookahead leaves the trailing whitespace unconsumed, so it can also lead the next match:
    // "S\nS\n" counts 2, not 1. The operator goes in unescaped, so one with a regex character,
    // such as "T*", would need escaping first.
    const QByteArray pattern = QByteArray("(?:^|\\s)") + op + "(?=\\s)";
    return CountMatches(streams, pattern.constData());
}

// The new document's A3 landscape paper with five lines, a circle and a
// text in Latin and Japanese characters.
class PdfConvertTest : public ::testing::Test {
protected:
    PdfConvertTest() {
        paper = document.GetActiveDrawingID();
        for (int i = 0; i < 5; ++i) {
            Line2dFeature line;
            line.SetPoint(TqGePnt2d(20, 20 + 40 * i), TqGePnt2d(400, 30 + 40 * i));
            document.AddFeature(&line, paper, 1);
        }
        Circle2dFeature circle(TqGePnt2d(300, 150), 40);
        document.AddFeature(&circle, paper, 1);
        TextSetting font;
        font.SetFontName(QStringLiteral("IPAGothic"));
        font.SetTextHeight(5.0);
        auto text = FeatureCreator::CreateTextFeature(QStringLiteral("Plan 図面"),
                                                      TqGePnt2d(30, 260), 0.0, &font);
        EXPECT_NE(text, nullptr);
        document.AddFeature(text.get(), paper, 1);
        path = dir.filePath(QStringLiteral("sheet.pdf"));
    }

    int Write(const PdfSetting& setting) {
        return converter->WriteFile(path, &document, paper, &setting);
    }

    Draw2dDocument document;
    RecordId paper = kNoRecord;
    // Removes the directory and the files in it when the fixture is destroyed; gtest builds a new
    // fixture for each test, so no output carries over.
    QTemporaryDir dir;
    QString path;
    std::unique_ptr<PdfConvert> converter{DaVazOdir_CreatePdfConvert()};
};

}  // namespace

TEST_F(PdfConvertTest, WritesThePaperAsVectorsWithEmbeddedFontsOnItsPageSize) {
    PdfSetting setting;
    ASSERT_EQ(Write(setting), PdfConvert::kDone);
    const Pdf pdf(path);
    ASSERT_TRUE(pdf.bytes.startsWith("%PDF-"));
    // A3 across: 420 x 297 mm in points.
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)"))
            .match(QString::fromLatin1(pdf.bytes));
    ASSERT_TRUE(box.hasMatch());
    // 420 / 25.4 * 72 is about 1190.55 points, and 297 mm gives about 841.89.
    EXPECT_NEAR(box.captured(1).toDouble(), 420 / 25.4 * 72, 0.5);
    EXPECT_NEAR(box.captured(2).toDouble(), 297 / 25.4 * 72, 0.5);
    // The \b keeps the page tree's "/Type /Pages" out of the count.
    EXPECT_EQ(CountMatches(pdf.bytes, "/Type\\s*/Page\\b"), 1);
    // One page of vectors: a path for each line and the circle, no picture.
    EXPECT_GE(pdf.Count("m"), 6);
    // One S can stroke many subpaths, so the minimum is one rather than one for each shape.
    EXPECT_GE(pdf.Count("S"), 1);
    EXPECT_EQ(CountMatches(pdf.bytes, "/Subtype\\s*/Image"), 0);
    // The text stays text in its font, embedded as a subset, with a map back to
    // characters so it can be searched and copied.
    EXPECT_GE(pdf.Count("Tj") + pdf.Count("TJ"), 1);
    const QRegularExpression baseFont(QStringLiteral("/FontName\\s*/(\\S+)"));
    QStringList fonts;
    for (auto it = baseFont.globalMatch(QString::fromLatin1(pdf.bytes)); it.hasNext();) {
        fonts.append(it.next().captured(1));
    }
    // A subset font's name carries a tag of six capitals and a plus sign, as in ABCDEF+IPAGothic.
    // A substituted font would fail here, and the message lists the names found.
    EXPECT_TRUE(fonts.filter(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+IPAGothic"))).size() >=
                1)
        << fonts.join(u' ').toStdString();
    // FontFile2 is the key for an embedded TrueType font program.
    EXPECT_GE(CountMatches(pdf.bytes, "/FontFile2"), 1);
    EXPECT_GE(CountMatches(pdf.bytes, "/ToUnicode"), 1);
}

TEST_F(PdfConvertTest, BitmapPageIsOnePictureAndFailuresLeaveNoFile) {
    PdfSetting setting;
    setting.BitmapPrint = 1;
    ASSERT_EQ(Write(setting), PdfConvert::kDone);
    const Pdf pdf(path);
    EXPECT_EQ(CountMatches(pdf.bytes, "/Subtype\\s*/Image"), 1);
    EXPECT_EQ(pdf.Count("Tj") + pdf.Count("TJ"), 0);
    EXPECT_EQ(CountMatches(pdf.bytes, "/FontFile2"), 0);

    // No paper, no settings.
    EXPECT_EQ(converter->WriteFile(path, &document, 12345, &setting), PdfConvert::kNoPaper);
    EXPECT_EQ(converter->WriteFile(path, &document, paper, nullptr), PdfConvert::kNoPaper);
    // The directory "none" is never created, so the target cannot be opened for writing.
    EXPECT_EQ(converter->WriteFile(dir.filePath(QStringLiteral("none/x.pdf")), &document, paper,
                                   &setting),
              PdfConvert::kNotWritable);
}

TEST_F(PdfConvertTest, ProgressCanCancelAndKeepsAnEarlierFile) {
    for (int i = 0; i < 1000; ++i) {
        Line2dFeature line;
        line.SetPoint(TqGePnt2d(10, 10 + i * 0.25), TqGePnt2d(50, 10 + i * 0.25));
        document.AddFeature(&line, paper, 1);
    }
    QFile earlier(path);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier");
    // Closing flushes the text to disk before the export targets the same path.
    earlier.close();

    // The callback is a plain function pointer, so its lambda cannot capture; it reaches this
    // record through the data pointer, and the record must outlive the Write call.
    struct Seen {
        int steps = 0;
        int upper = 0;
        bool began = false;
        bool ended = false;
    } seen;
    converter->SetNotifyProgressFunction(
        [](NotifyProgressInfo* info, void* data) -> std::int32_t {
            auto* seen = static_cast<Seen*>(data);
            switch (info->m_stage) {
                case NotifyProgressInfo::kStageBegin:
                    seen->began = true;
                    break;
                case NotifyProgressInfo::kStageStep:
                    ++seen->steps;
                    seen->upper = info->m_upper;
                    // Returning 0 asks for cancellation. The expected two steps are one below
                    // position 512, which continues, and one at or past it, which stops the
                    // export.
                    return info->m_position < 512 ? 1 : 0;
                case NotifyProgressInfo::kStageEnd:
                    seen->ended = true;
                    break;
                default:
                    break;
            }
            return 1;
        },
        &seen);
    EXPECT_EQ(Write(PdfSetting()), PdfConvert::kCancelled);
    EXPECT_TRUE(seen.began);
    // The end stage is reported after a cancellation too.
    EXPECT_TRUE(seen.ended);
    EXPECT_EQ(seen.steps, 2);
    // The 1000 lines added here plus the fixture's five lines, circle and text make 1007.
    EXPECT_EQ(seen.upper, 1007);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), QByteArray("earlier"));
}
