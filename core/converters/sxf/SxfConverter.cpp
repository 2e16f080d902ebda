/*
 * Reads SXF drawings, in SFC or P21 form, into a Draw2dDocument and writes one paper of a document
 * back out in either form. Reading goes from ReadFile through ReadData, which frames the progress
 * notices, to ReadPasses, which hands parsed records to one SxfDocumentBuilder, first for the
 * tables and then for the features. A P21 file the parser marks as AP202 branches off to
 * ReadAp202, which feeds the same builder from translated records. The builder's calls must keep
 * their order: BeginTables, the table records, EndTables, BeginFeatures, the feature records,
 * EndFeatures. Writing builds the whole file in memory before touching the disk. Results go back
 * as codes, while the setting carries details such as the error place and the skipped kinds.
 */
#include "core/converters/sxf/SxfConverter.h"

#include "core/converters/sxf/Ap202Translator.h"
#include "core/converters/sxf/Ap202Writer.h"
#include "core/converters/sxf/P21InstanceParser.h"
#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SfcWriter.h"
#include "core/converters/sxf/SxfDocumentBuilder.h"
#include "core/converters/sxf/SxfTextCodec.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

// Percent of the progress range given to the tables: the first pass reports 0 to 30, the second 30
// to 100.
constexpr int kSxfTableShare = 30;

// What a read or write answers before it starts, or 0 to go on.
int RefusedCall(const Draw2dDocument* document, const SXFSetting* setting) {
    if (document == nullptr || setting == nullptr) {
        return SxfFileConverter::kNoDocument;
    }
    return 0;
}

// Decides the form for writing only; reading goes by content. Just the part after the last dot
// counts, in any case, so "plan.v2.P21" is P21 and any other suffix gives SFC.
bool IsP21Path(const QString& path) {
    return QFileInfo(path).suffix().compare(QLatin1String("p21"), Qt::CaseInsensitive) == 0;
}

// The place of a damaged record as text, and kept in the setting for the
// program to say in the user's language.
QString SxfRecordPlace(const QByteArray& data, qsizetype offset, const QByteArray& name,
                       SXFSetting* setting) {
    const int number = SfcFeatureParser::LineOfOffset(data, offset);
    const QString kind = QString::fromLatin1(name);
    if (setting != nullptr) {
        setting->SetErrorPlace(number, kind);
    }
    const QString line = QStringLiteral("line %1").arg(number);
    return kind.isEmpty() ? line : line + QStringLiteral(": ") + kind;
}

// The converter's code for a parse that stopped; kDone for one that finished.
int SxfParseResultCode(SfcFeatureParser::Result parsed) {
    // kMalformed and kRejected share one code here, so a caller that needs the right place must
    // tell them apart before converting, as the failure lambda in ReadPasses does.
    switch (parsed) {
        case SfcFeatureParser::kNotSfc:
            return SxfFileConverter::kNotSxf;
        case SfcFeatureParser::kTooLarge:
            return SxfFileConverter::kTooLarge;
        case SfcFeatureParser::kCancelled:
            return SxfFileConverter::kCancelled;
        case SfcFeatureParser::kMalformed:
        case SfcFeatureParser::kRejected:
            return SxfFileConverter::kMalformed;
        case SfcFeatureParser::kOk:
            break;
    }
    return SxfFileConverter::kDone;
}

}  // namespace

void SxfConverter::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_progress = function;
    m_progressData = userData;
}

// The callback's zero means cancel. With no callback set the answer is true, so work runs on to
// its end.
bool SxfConverter::Notify(int stage, int position) {
    if (m_progress == nullptr) {
        return true;
    }
    NotifyProgressInfo info;
    info.m_stage = stage;
    info.m_position = position;
    return m_progress(&info, m_progressData) != 0;
}

int SxfConverter::ReadFile(const QString& path, Draw2dDocument* document, SXFSetting* setting,
                           QString& error) {
    error.clear();
    if (const int refused = RefusedCall(document, setting); refused != 0) {
        return refused;
    }
    // Cleared before the file is opened, so that an early return does not leave the place of an
    // earlier read in the setting.
    setting->SetErrorPlace(0, QString());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return kOpenFailed;
    }
    // Tested before readAll, so an oversized file is never loaded into memory.
    if (file.size() > kMaxFileSize) {
        return kTooLarge;
    }
    const QByteArray data = file.readAll();
    // readAll has no error return of its own; a length that differs from the file's size is how a
    // broken read shows.
    if (data.size() != file.size()) {
        return kOpenFailed;
    }
    // The content names the form, whatever the file is called: SFC files
    // hold their features in comments, P21 files as entity instances.
    return data.contains("/*SXF") ? ReadSfcData(data, *document, error, setting)
                                  : ReadP21Data(data, *document, error, setting);
}

int SxfConverter::ReadSfcData(const QByteArray& data, Draw2dDocument& document, QString& error,
                              SXFSetting* setting) {
    return ReadData(data, false, document, error, setting);
}

int SxfConverter::ReadP21Data(const QByteArray& data, Draw2dDocument& document, QString& error,
                              SXFSetting* setting) {
    return ReadData(data, true, document, error, setting);
}

int SxfConverter::ReadData(const QByteArray& data, bool p21, Draw2dDocument& document,
                           QString& error, SXFSetting* setting) {
    error.clear();
    if (setting != nullptr) {
        setting->SetSkipped({}, 0);
        setting->SetConverted({});
        setting->SetErrorPlace(0, QString());
    }
    // The begin and end notices enclose ReadPasses whatever its result, so its early returns need
    // no notice of their own. Their answers are ignored; only step notices can cancel.
    Notify(NotifyProgressInfo::kStageBegin, 0);
    const int result = ReadPasses(data, p21, document, error, setting);
    Notify(NotifyProgressInfo::kStageEnd, 100);
    return result;
}

int SxfConverter::ReadPasses(const QByteArray& data, bool p21, Draw2dDocument& document,
                             QString& error, SXFSetting* setting) {
    // At least 1, because the progress sum divides by it and the data may be empty.
    const qsizetype size = std::max<qsizetype>(data.size(), 1);
    const SxfTextCodec fileCodec = SxfTextCodec::ForFile(data);
    // The P21 parser hands its texts on as UTF-8, whatever the file held.
    const SxfTextCodec codec = p21 ? SxfTextCodec(true) : fileCodec;
    SxfDocumentBuilder builder(document, codec);
    if (!builder.BeginTables()) {
        return kNoDocument;
    }
    SfcFeatureParser sfcParser;
    P21InstanceParser p21Parser(fileCodec);
    // The tables take the first part of the progress range, the features the rest.
    const auto pass = [&](const SfcFeatureParser::RecordSink& sink, int low, int high) {
        const auto progress = [&](qsizetype done) {
            // Multiplies before dividing, as done / size alone would be 0 until the end. With 1000
            // bytes and 500 done, the first pass gives 0 + 500 * 30 / 1000 = 15 and the second 30
            // + 500 * 70 / 1000 = 65.
            return Notify(NotifyProgressInfo::kStageStep,
                          low + static_cast<int>(done * (high - low) / size));
        };
        return p21 ? p21Parser.Parse(data, sink, progress) : sfcParser.Parse(data, sink, progress);
    };
    const auto errorOffset = [&] {
        return p21 ? p21Parser.GetErrorOffset() : sfcParser.GetErrorOffset();
    };
    const auto failure = [&](SfcFeatureParser::Result parsed) {
        // A malformed file is placed by the parser that stopped, a rejected record by the builder
        // that refused it. Other results, such as a cancel, leave the error text empty.
        if (parsed == SfcFeatureParser::kMalformed) {
            error = SxfRecordPlace(data, errorOffset(), QByteArray(), setting);
        } else if (parsed == SfcFeatureParser::kRejected) {
            error = SxfRecordPlace(data, builder.GetErrorOffset(), builder.GetErrorName(), setting);
        }
        return SxfParseResultCode(parsed);
    };
    int result = failure(pass([&](const SxfRecord& record) { return builder.ReadTable(record); }, 0,
                              kSxfTableShare));
    // Must come before the general failure return, since an AP202 file shows up here as kNotSxf.
    // The builder goes along with BeginTables already called.
    if (result == kNotSxf && p21 && p21Parser.IsAp202()) {
        return ReadAp202(data, fileCodec, builder, error, setting);
    }
    if (result != kDone) {
        return result;
    }
    // A STEP file of another schema holds no SXF feature at all.
    if (p21 && !p21Parser.HasFeatureRecords()) {
        return kNotSxf;
    }
    builder.EndTables();
    builder.BeginFeatures();
    // Parses the same bytes a second time, now for the features, with the tables closed.
    result = failure(pass([&](const SxfRecord& record) { return builder.ReadFeature(record); },
                          kSxfTableShare, 100));
    builder.EndFeatures();
    // After a failure the setting keeps the empty lists that ReadData put there.
    if (setting != nullptr && result == kDone) {
        setting->SetSkipped(builder.GetSkippedKinds(), builder.GetSkippedCount());
        setting->SetConverted(builder.GetConvertedKinds());
    }
    return result;
}

// Expects a builder whose tables are begun but not ended. The translator turns the whole file into
// a record list first, and both loops then run over that list instead of parsing again. Progress
// covers the translation alone, from 0 to 30.
int SxfConverter::ReadAp202(const QByteArray& data, const SxfTextCodec& fileCodec,
                            SxfDocumentBuilder& builder, QString& error, SXFSetting* setting) {
    const qsizetype size = std::max<qsizetype>(data.size(), 1);
    Ap202Translator translator(fileCodec);
    const Ap202Translator::Result translated = translator.Translate(data, [&](qsizetype done) {
        return Notify(NotifyProgressInfo::kStageStep,
                      static_cast<int>(done * kSxfTableShare / size));
    });
    if (translated != SfcFeatureParser::kOk) {
        if (translated == SfcFeatureParser::kMalformed ||
            translated == SfcFeatureParser::kRejected) {
            error = SxfRecordPlace(data, translator.GetErrorOffset(), translator.GetErrorName(),
                                   setting);
        }
        return SxfParseResultCode(translated);
    }
    const auto damaged = [&] {
        error = SxfRecordPlace(data, builder.GetErrorOffset(), builder.GetErrorName(), setting);
        return kMalformed;
    };
    const std::vector<SxfRecord>& records = translator.GetRecords();
    for (const SxfRecord& record : records) {
        if (!builder.ReadTable(record)) {
            return damaged();
        }
    }
    builder.EndTables();
    builder.BeginFeatures();
    int result = kDone;
    for (const SxfRecord& record : records) {
        if (!builder.ReadFeature(record)) {
            result = damaged();
            // Leaves the loop rather than the method, so that EndFeatures still runs after a
            // damaged record.
            break;
        }
    }
    builder.EndFeatures();
    if (setting != nullptr && result == kDone) {
        setting->SetSkipped(builder.GetSkippedKinds(), builder.GetSkippedCount());
        setting->SetConverted(builder.GetConvertedKinds());
    }
    return result;
}

int SxfConverter::WriteFile(const QString& path, Draw2dDocument* document, SXFSetting* setting,
                            QString& error) {
    error.clear();
    if (const int refused = RefusedCall(document, setting); refused != 0) {
        return refused;
    }
    Notify(NotifyProgressInfo::kStageBegin, 0);
    // The values fill BreakUp by position: dimensions, leads, balloons, hatches. All four are
    // bool, so a changed order there would still compile and switch the wrong kinds.
    const SfcWriter::BreakUp breakUp{
        setting->ResolveDimensionWrite != 0, setting->ResolveLeadWrite != 0,
        setting->ResolveBaloonWrite != 0, setting->ResolveHatchWrite != 0};
    // The name chooses the form.
    QByteArray bytes;
    const QString fileName = QFileInfo(path).fileName();
    bool written = false;
    setting->SetUnwrittenCount(0);
    if (IsP21Path(path)) {
        // P21 goes out as the STEP entities other SXF programs read.
        Ap202Writer writer(*document, setting->PaperID);
        writer.SetBreakUp(breakUp);
        written = writer.Write(bytes, fileName);
        setting->SetUnwrittenCount(writer.GetSkippedCount());
    } else {
        SfcWriter writer(*document, setting->PaperID);
        writer.SetBreakUp(breakUp);
        written = writer.Write(bytes, fileName);
        setting->SetUnwrittenCount(writer.GetSkippedCount());
    }
    // The writer fails when PaperID names no paper, which is reported like a missing document.
    // Each return after the begin notice sends the end notice itself.
    if (!written) {
        Notify(NotifyProgressInfo::kStageEnd, 100);
        return kNoDocument;
    }
    // The last chance to cancel: the bytes are complete but nothing is on disk yet, so an existing
    // file at the path stays as it was.
    if (!Notify(NotifyProgressInfo::kStageStep, 90)) {
        Notify(NotifyProgressInfo::kStageEnd, 100);
        return kCancelled;
    }
    // The whole file or none: a failed write leaves no half file behind.
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and commit puts it in place. The chain stops at the
    // first failure, so a short write is never committed.
    const bool saved =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    const Image2dFeature* image = SfcWriter::FirstImage(*document, setting->PaperID);
    // True also when there is nothing to do: the drawing was not saved, no TIFF path is set, or
    // the paper has no image. WriteTiff runs only after a successful commit, so if it fails the
    // result is kWriteFailed with the new drawing already in place.
    const bool imageWritten = !saved || setting->GetTifFilePathName().isEmpty() ||
                              image == nullptr ||
                              SfcWriter::WriteTiff(*image, setting->GetTifFilePathName());
    Notify(NotifyProgressInfo::kStageEnd, 100);
    return saved && imageWritten ? kDone : kWriteFailed;
}

// Uses the same search as WriteFile, so it is true exactly when a write of that paper would find
// an image for the TIFF.
bool SxfConverter::IsConvertableImageFeatureInQK(Draw2dDocument* document, RecordId paperId) {
    return document != nullptr && SfcWriter::FirstImage(*document, paperId) != nullptr;
}
