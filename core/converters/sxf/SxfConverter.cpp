#include "core/converters/sxf/SxfConverter.h"

#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SxfDocumentBuilder.h"
#include "core/converters/sxf/SxfTextCodec.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The parse takes the first half of the progress range, the build the second.
constexpr int kSxfParseShare = 50;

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
    if (document == nullptr || setting == nullptr) {
        return kNoDocument;
    }
    if (QFileInfo(path).suffix().compare(QLatin1String("p21"), Qt::CaseInsensitive) == 0) {
        return kNotAvailable;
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
    return ReadSfcData(data, *document, error);
}

int SxfConverter::ReadSfcData(const QByteArray& data, Draw2dDocument& document, QString& error) {
    Notify(NotifyProgressInfo::kStageBegin, 0);
    const qsizetype size = std::max<qsizetype>(data.size(), 1);
    std::vector<SxfRecord> records;
    SfcFeatureParser parser;
    const SfcFeatureParser::Result parsed = parser.Parse(data, records, [&](qsizetype done) {
        return Notify(NotifyProgressInfo::kStageStep,
                      static_cast<int>(done * kSxfParseShare / size));
    });
    int result = kDone;
    switch (parsed) {
        case SfcFeatureParser::kOk:
            break;
        case SfcFeatureParser::kNotSfc:
            result = kNotSxf;
            break;
        case SfcFeatureParser::kTooLarge:
            result = kTooLarge;
            break;
        case SfcFeatureParser::kCancelled:
            result = kCancelled;
            break;
        case SfcFeatureParser::kMalformed:
            error = SxfRecordPlace(data, parser.GetErrorOffset(), QByteArray());
            result = kMalformed;
            break;
    }
    if (result == kDone) {
        const SxfTextCodec codec = SxfTextCodec::ForFile(data);
        SxfDocumentBuilder builder(document, codec);
        const std::size_t count = std::max<std::size_t>(records.size(), 1);
        const SxfDocumentBuilder::Result built = builder.Build(records, [&](std::size_t done) {
            return Notify(NotifyProgressInfo::kStageStep,
                          kSxfParseShare + static_cast<int>(done * (100 - kSxfParseShare) / count));
        });
        if (built == SxfDocumentBuilder::kCancelled) {
            result = kCancelled;
        } else if (built == SxfDocumentBuilder::kNoDocument) {
            result = kNoDocument;
        } else if (built == SxfDocumentBuilder::kMalformed) {
            const SxfRecord* bad = builder.GetErrorRecord();
            error = bad != nullptr ? SxfRecordPlace(data, bad->offset, bad->name) : QString();
            result = kMalformed;
        }
    }
    Notify(NotifyProgressInfo::kStageEnd, 100);
    return result;
}

int SxfConverter::WriteFile(const QString&, Draw2dDocument* document, SXFSetting* setting,
                            QString& error) {
    error.clear();
    if (document == nullptr || setting == nullptr) {
        return kNoDocument;
    }
    return kNotAvailable;
}

bool SxfConverter::IsConvertableImageFeatureInQK(Draw2dDocument*, RecordId) {
    return false;
}
