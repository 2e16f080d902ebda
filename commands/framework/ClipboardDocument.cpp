/*
 * Pairs a core model with its tab list and converts both to and from clipboard bytes.
 * SaveNativeData and LoadNativeData must agree on the order: a four-byte zero count, the archive,
 * then the base point. The lookups of the current view go through the tab list to the model.
 */
#include "commands/framework/ClipboardDocument.h"

#include "core/tqge/TqGe.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

#include <QDataStream>
#include <QIODevice>

#include <cmath>

namespace QK2Command {

namespace {

// QDataStream is big-endian by default, so both directions must call this for their doubles to
// match.
void PrepareStream(QDataStream& stream) {
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
}

}  // namespace

ClipboardDocument::ClipboardDocument() : m_model(std::make_unique<Draw2dDocument>()) {}

ClipboardDocument::~ClipboardDocument() = default;

int ClipboardDocument::SetDrawViewInfo(const DrawViewInfo& views) {
    m_views = views;
    return 1;
}

// Goes through GetCurrentDrawing first, so a bad tab index or an id without a drawing gives -1
// before the view type is read.
int ClipboardDocument::GetCurrentViewType() const {
    return GetCurrentDrawing() != nullptr ? m_views.GetViewType(m_views.GetCurrentIndex()) : -1;
}

DrawingFeatureBase* ClipboardDocument::GetCurrentDrawing() const {
    const int current = m_views.GetCurrentIndex();
    if (current < 0 || current >= m_views.GetViewInfoCount()) {
        return nullptr;
    }
    const RecordId id = m_views.GetViewID(current);
    return id > 0 ? m_model->ChangeDrawingFeature(id) : nullptr;
}

QByteArray ClipboardDocument::SaveNativeData(const TqGePnt2d& basePoint) const {
    // The framework's item list comes first: a count of 0 (four bytes).
    QByteArray data = m_model->SaveToArchive(QByteArray(4, '\0'), m_views);
    // Append starts writing behind the archive; without it the point would overwrite the first
    // bytes of the data.
    QDataStream out(&data, QIODevice::WriteOnly | QIODevice::Append);
    PrepareStream(out);
    out << basePoint.X() << basePoint.Y();
    return data;
}

std::unique_ptr<ClipboardDocument> ClipboardDocument::LoadNativeData(const QByteArray& data,
                                                                     TqGePnt2d& basePoint,
                                                                     QString* error) {
    QDataStream in(data);
    PrepareStream(in);
    quint32 itemCount = 0;
    in >> itemCount;
    auto document = std::make_unique<ClipboardDocument>();
    try {
        // A count other than 0 is refused, since this reader has no code to step over items and
        // would take them for the archive.
        if (in.status() != QDataStream::Ok || itemCount != 0) {
            throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt);
        }
        QString repairs;
        DrawViewInfo views;
        document->m_model->LoadFromArchive(in, views, repairs);
        document->m_views = views;
        // The archive sets its own stream options; the point is written as
        // the framework writes doubles.
        PrepareStream(in);
        double x = 0.0;
        double y = 0.0;
        in >> x >> y;
        if (in.status() != QDataStream::Ok || !TqGe::IsModelNumber(x) || !TqGe::IsModelNumber(y)) {
            throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt);
        }
        // Assigned only after every check has passed, so a failed load leaves the caller's point
        // unchanged.
        basePoint = TqGePnt2d(x, y);
    } catch (const CQK2ArchiveException& failure) {
        // Passing null for error is allowed; the caller then learns of the failure only from the
        // null result.
        if (error != nullptr) {
            *error = QString::fromLocal8Bit(failure.what());
        }
        return nullptr;
    }
    return document;
}

}  // namespace QK2Command
