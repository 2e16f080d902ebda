#include "core/converters/sxf/SxfConverter.h"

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

constexpr int kSxfTableShare = 30;

// What a read or write of path answers before it starts, or 0 to go on: the
// STEP form (P21) has no reader or writer yet.
int RefusedCall(const QString& path, const Draw2dDocument* document, const SXFSetting* setting) {
    if (document == nullptr || setting == nullptr) {
        return SxfFileConverter::kNoDocument;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("p21"), Qt::CaseInsensitive) == 0) {
        return SxfFileConverter::kNotAvailable;
    }
    return 0;
}

QString SxfRecordPlace(const QByteArray& data, qsizetype offset, const QByteArray& name) {
    const QString line =
        QStringLiteral("line %1").arg(SfcFeatureParser::LineOfOffset(data, offset));
    return name.isEmpty() ? line : line + QStringLiteral(": ") + QString::fromLatin1(name);
}

}  // namespace

void SxfConverter::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_progress = function;
    m_progressData = userData;
}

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
    if (const int refused = RefusedCall(path, document, setting); refused != 0) {
        return refused;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return kOpenFailed;
    }
    if (file.size() > kMaxFileSize) {
        return kTooLarge;
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size()) {
        return kOpenFailed;
    }
    return ReadSfcData(data, *document, error, setting);
}

int SxfConverter::ReadSfcData(const QByteArray& data, Draw2dDocument& document, QString& error,
                              SXFSetting* setting) {
    error.clear();
    if (setting != nullptr) {
        setting->SetSkipped({}, 0);
        setting->SetConverted({});
    }
    Notify(NotifyProgressInfo::kStageBegin, 0);
    const int result = ReadSfcPasses(data, document, error, setting);
    Notify(NotifyProgressInfo::kStageEnd, 100);
    return result;
}

int SxfConverter::ReadSfcPasses(const QByteArray& data, Draw2dDocument& document, QString& error,
                                SXFSetting* setting) {
    const qsizetype size = std::max<qsizetype>(data.size(), 1);
    const SxfTextCodec codec = SxfTextCodec::ForFile(data);
    SxfDocumentBuilder builder(document, codec);
    if (!builder.BeginTables()) {
        return kNoDocument;
    }
    SfcFeatureParser parser;
    // The tables take the first part of the progress range, the features the rest.
    const auto pass = [&](const SfcFeatureParser::RecordSink& sink, int low, int high) {
        return parser.Parse(data, sink, [&](qsizetype done) {
            return Notify(NotifyProgressInfo::kStageStep,
                          low + static_cast<int>(done * (high - low) / size));
        });
    };
    const auto failure = [&](SfcFeatureParser::Result parsed) {
        switch (parsed) {
            case SfcFeatureParser::kNotSfc:
                return kNotSxf;
            case SfcFeatureParser::kTooLarge:
                return kTooLarge;
            case SfcFeatureParser::kCancelled:
                return kCancelled;
            case SfcFeatureParser::kMalformed:
                error = SxfRecordPlace(data, parser.GetErrorOffset(), QByteArray());
                return kMalformed;
            case SfcFeatureParser::kRejected:
                error = SxfRecordPlace(data, builder.GetErrorOffset(), builder.GetErrorName());
                return kMalformed;
            case SfcFeatureParser::kOk:
                break;
        }
        return kDone;
    };
    int result = failure(pass([&](const SxfRecord& record) { return builder.ReadTable(record); }, 0,
                              kSxfTableShare));
    if (result != kDone) {
        return result;
    }
    builder.EndTables();
    builder.BeginFeatures();
    result = failure(pass([&](const SxfRecord& record) { return builder.ReadFeature(record); },
                          kSxfTableShare, 100));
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
    if (const int refused = RefusedCall(path, document, setting); refused != 0) {
        return refused;
    }
    Notify(NotifyProgressInfo::kStageBegin, 0);
    SfcWriter writer(*document, setting->PaperID);
    writer.SetBreakUp({setting->ResolveDimensionWrite != 0, setting->ResolveLeadWrite != 0,
                       setting->ResolveBaloonWrite != 0, setting->ResolveHatchWrite != 0});
    QByteArray bytes;
    if (!writer.Write(bytes, QFileInfo(path).fileName())) {
        Notify(NotifyProgressInfo::kStageEnd, 100);
        return kNoDocument;
    }
    if (!Notify(NotifyProgressInfo::kStageStep, 90)) {
        Notify(NotifyProgressInfo::kStageEnd, 100);
        return kCancelled;
    }
    // The whole file or none: a failed write leaves no half file behind.
    QSaveFile file(path);
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    const Image2dFeature* image = SfcWriter::FirstImage(*document, setting->PaperID);
    const bool imageWritten = !written || setting->GetTifFilePathName().isEmpty() ||
                              image == nullptr ||
                              SfcWriter::WriteTiff(*image, setting->GetTifFilePathName());
    Notify(NotifyProgressInfo::kStageEnd, 100);
    return written && imageWritten ? kDone : kWriteFailed;
}

bool SxfConverter::IsConvertableImageFeatureInQK(Draw2dDocument* document, RecordId paperId) {
    return document != nullptr && SfcWriter::FirstImage(*document, paperId) != nullptr;
}
