#include "core/converters/jw/JwConverter.h"

#include "core/converters/jw/JWSetting.h"
#include "core/converters/jw/JwcReader.h"
#include "core/converters/jw/JwwDocumentBuilder.h"
#include "core/converters/jw/JwwDocumentExtractor.h"
#include "core/converters/jw/JwwReader.h"
#include "core/converters/jw/JwwWriter.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/Paper2dFeature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

// The converter's result for what the reader made of a file.
int JwwReadResult(JwwReader::Result result) {
    switch (result) {
        case JwwReader::Result::NotJww:
            return JWConvert::kNotJwFile;
        case JwwReader::Result::Damaged:
            return JWConvert::kDamaged;
        case JwwReader::Result::Done:
            break;
    }
    return JWConvert::kDone;
}

}  // namespace

void JwConverter::SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) {
    m_progress = function;
    m_progressData = userData;
}

bool JwConverter::Progress(int stage, int position) {
    if (m_progress == nullptr) {
        return true;
    }
    NotifyProgressInfo info;
    info.m_stage = stage;
    info.m_position = position;
    const std::int32_t answer = m_progress(&info, m_progressData);
    return stage != NotifyProgressInfo::kStageStep || answer != 0;
}

int JwConverter::ReadJwwData(const QByteArray& bytes, Draw2dDocument& document) {
    Jww::File file;
    return BuildDocument(JwwReader::Read(bytes, file), file, document);
}

int JwConverter::ReadJwcData(const QByteArray& bytes, Draw2dDocument& document) {
    Jww::File file;
    return BuildDocument(JwcReader::Read(bytes, file), file, document);
}

int JwConverter::BuildDocument(JwwReader::Result read, const Jww::File& file,
                               Draw2dDocument& document) {
    if (const int result = JwwReadResult(read); result != kDone) {
        return result;
    }
    if (!Progress(NotifyProgressInfo::kStageStep, 50)) {
        return kCancelled;
    }
    JwwDocumentBuilder builder(document, file);
    if (!builder.Build()) {
        return kDamaged;
    }
    return kDone;
}

int JwConverter::ReadDrawingFile(const QString& path, Draw2dDocument* document,
                                 int (JwConverter::*read)(const QByteArray&, Draw2dDocument&)) {
    if (document == nullptr) {
        return kNoDocument;
    }
    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        return kOpenFailed;
    }
    if (in.size() > kMaxFileBytes) {
        return kDamaged;
    }
    Progress(NotifyProgressInfo::kStageBegin, 0);
    const QByteArray bytes = in.read(kMaxFileBytes + 1);
    int result = kOpenFailed;
    if (bytes.size() <= kMaxFileBytes) {
        result = Progress(NotifyProgressInfo::kStageStep, 10) ? (this->*read)(bytes, *document)
                                                              : kCancelled;
    }
    Progress(NotifyProgressInfo::kStageFinish, 100);
    return result;
}

int JwConverter::ReadJWWFile(const QString& path, Draw2dDocument* document, QString& error,
                             int /*flags*/) {
    error.clear();
    return ReadDrawingFile(path, document, &JwConverter::ReadJwwData);
}

int JwConverter::ReadJWCFile(const QString& path, Draw2dDocument* document, int /*flags*/) {
    return ReadDrawingFile(path, document, &JwConverter::ReadJwcData);
}

int JwConverter::ReadJWKFile(const QString&, const QStringList&, Draw2dDocument* document,
                             JWSetting*) {
    return document == nullptr ? kNoDocument : kNotSupported;
}

int JwConverter::ReadJWSFile(const QString& folder, const QStringList& names,
                             Draw2dDocument* document, JWSetting* setting) {
    if (document == nullptr) {
        return kNoDocument;
    }
    // Mode 0 puts every figure on one layer: the chosen one, else the
    // current one; mode 1 makes layers of the figures' own groups.
    RecordId layer = kNoRecord;
    if (setting == nullptr || setting->LayerMode == 0) {
        layer = setting != nullptr && setting->TargetLayerID != kNoRecord
                    ? setting->TargetLayerID
                    : document->GetCurrentLayerID();
    }
    const QDir base(folder);
    for (const QString& name : names) {
        QFile in(base.filePath(name));
        if (!in.open(QIODevice::ReadOnly)) {
            return kOpenFailed;
        }
        if (in.size() > kMaxFileBytes) {
            return kDamaged;
        }
        const int result = InsertJwsData(in.read(kMaxFileBytes + 1), *document, layer);
        if (result != kDone) {
            return result;
        }
    }
    return kDone;
}

int JwConverter::InsertJwsData(const QByteArray& bytes, Draw2dDocument& document, RecordId layer) {
    Jww::File file;
    if (const int read = JwwReadResult(JwwReader::ReadFigure(bytes, file)); read != kDone) {
        return read;
    }
    return JwwDocumentBuilder(document, file).Insert(document.GetActiveDrawingID(), layer)
               ? kDone
               : kNoDocument;
}

int JwConverter::WriteJWWFile(const QString& path, Draw2dDocument* document, QString& error) {
    error.clear();
    if (document == nullptr) {
        return kNoDocument;
    }
    RecordId paper = PaperID;
    if (paper == kNoRecord && document->GetPaperFeatureCount() > 0) {
        paper = document->GetPaperFeature(0)->GetDrawingID();
    }
    Progress(NotifyProgressInfo::kStageBegin, 0);
    Jww::File file;
    if (!JwwDocumentExtractor(*document, paper).Extract(file)) {
        Progress(NotifyProgressInfo::kStageFinish, 100);
        return kNoDocument;
    }
    if (!Progress(NotifyProgressInfo::kStageStep, 50)) {
        Progress(NotifyProgressInfo::kStageFinish, 100);
        return kCancelled;
    }
    // Written beside the target and moved over it, so a failed write keeps
    // what was there.
    QSaveFile out(path);
    const QByteArray bytes = JwwWriter::Write(file);
    const bool written =
        out.open(QIODevice::WriteOnly) && out.write(bytes) == bytes.size() && out.commit();
    Progress(NotifyProgressInfo::kStageFinish, 100);
    return written ? kDone : kWriteFailed;
}

// Images are not written into JWW files yet.
int JwConverter::GetMaxCountConvertableImageFeature(Draw2dDocument*, RecordId) {
    return 0;
}

QString JwConverter::CreateImageFilePath(const QString& target, int index) {
    const QFileInfo info(target);
    return info.path() + u'/' + info.completeBaseName() + QStringLiteral("_%1.bmp").arg(index);
}

JWConvert* RaRIZudu_CreateJWConvert() {
    return new JwConverter();
}
