// Draw2dDocument: the document stream and the comparison of two documents.
#include "core/vivoru/model/Draw2dDocument.h"

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/io/ArchiveTags.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/FeatureSpatialIndex.h"
#include "core/vivoru/model/NotifyQueue.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawing2dFeature.h"
#include "core/vivoru/model/RecordTable.h"
#include "core/vivoru/model/UndoManager.h"
#include "core/vivoru/model/ViewControlSetting.h"
#include "core/vivoru/selection/SelectionFilter.h"
#include "core/vivoru/selection/SelectionManager.h"
#include "core/vivoru/settings/FeatureSettingBase.h"
#include "core/vivoru/settings/FeatureSettingStylesBase.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/HatchSettingStyles.h"
#include "core/vivoru/settings/PlotSetting.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tables/HatchPatternBase.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tables/LineWidthFeatureTable.h"

#include <QBuffer>
#include <QDataStream>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <unordered_set>
#include <vector>

namespace {

// Version 4.0: the first product version that writes this format.
constexpr std::uint32_t kFirstFileVersion = 0x40000;

// The setting kinds in the order the stream keeps them.
constexpr int kSettingKinds[] = {
    kSettingKindGeneral, kSettingKindPointMarker, kSettingKindText, kSettingKindLead,
    kSettingKindBalloon, kSettingKindDimension,   kSettingKindHatch};

// Sections every document stream has; others are skipped by their length.
constexpr std::uint32_t kMandatorySections[] = {
    ArchiveTags::kDocumentValues,  ArchiveTags::kTables,
    ArchiveTags::kHatchPatterns,   ArchiveTags::kLayers,
    ArchiveTags::kSettings,        ArchiveTags::kComponents,
    ArchiveTags::kDrawings,        ArchiveTags::kViews,
    ArchiveTags::kSelectionFilter, ArchiveTags::kPlot};

constexpr qint64 kReadChunk = 1 << 20;

void AppendMessage(QString& message, const QString& line) {
    if (!message.isEmpty()) {
        message.append(QLatin1Char('\n'));
    }
    message.append(line);
}

[[noreturn]] void Corrupt() {
    throw CQK2ArchiveException(CQK2ArchiveException::kCorrupt);
}

// Runs read; damage found there is reported as lying in part, unless a
// reader inside named its place already.
template <typename Read>
void ReadStreamPart(int part, const Read& read) {
    try {
        read();
    } catch (CQK2ArchiveException& damage) {
        if (damage.GetPart() == CQK2ArchiveException::kPartUnknown) {
            damage.SetPart(part);
        }
        throw;
    }
}

// Reads exactly size bytes. A device that knows its size refuses a damaged
// length before anything is allocated; from any other the buffer grows only
// as data arrives. Either way the reader never holds more than the stream.
QByteArray ReadExact(QDataStream& stream, std::uint64_t size) {
    const QIODevice* device = stream.device();
    const bool sized = device != nullptr && !device->isSequential();
    if (sized && size > static_cast<std::uint64_t>(std::max<qint64>(device->bytesAvailable(), 0))) {
        Corrupt();
    }
    QByteArray bytes;
    if (sized) {
        bytes.resize(static_cast<qsizetype>(size));
    }
    std::uint64_t done = 0;
    while (done < size) {
        const qint64 chunk = static_cast<qint64>(std::min<std::uint64_t>(size - done, kReadChunk));
        if (!sized) {
            bytes.resize(static_cast<qsizetype>(done) + chunk);
        }
        if (stream.readRawData(bytes.data() + done, static_cast<int>(chunk)) != chunk) {
            Corrupt();
        }
        done += static_cast<std::uint64_t>(chunk);
    }
    return bytes;
}

// A section's payload. Read from a buffer in memory, a large one is not
// copied: the buffer outlives the load, and a copy of a large drawing's
// section would double what the load holds.
QByteArray ReadPayload(QDataStream& stream, std::uint64_t size) {
    auto* buffer = qobject_cast<QBuffer*>(stream.device());
    if (buffer != nullptr && size >= (std::uint64_t{1} << 20)) {
        const QByteArray& data = buffer->data();
        const qint64 at = buffer->pos();
        if (at >= 0 && size <= static_cast<std::uint64_t>(data.size() - at) &&
            buffer->seek(at + static_cast<qint64>(size))) {
            return QByteArray::fromRawData(data.constData() + at, static_cast<qsizetype>(size));
        }
    }
    return ReadExact(stream, size);
}

// The ids a stream claimed, so that no two records share one: a bit per id
// for the ids a document hands out, a set for the far ones only a damaged
// file holds.
class ClaimedIds {
public:
    bool Claim(RecordId id) {
        m_max = std::max(m_max, id);
        if (id < kDenseIds) {
            const auto word = static_cast<std::size_t>(id) >> 6;
            if (word >= m_bits.size()) {
                m_bits.resize(std::max(word + 1, m_bits.size() * 2), 0);
            }
            const std::uint64_t bit = std::uint64_t{1} << (id & 63);
            const bool fresh = (m_bits[word] & bit) == 0;
            m_bits[word] |= bit;
            return fresh;
        }
        return m_far.insert(id).second;
    }
    RecordId GetMax() const { return m_max; }

private:
    static constexpr RecordId kDenseIds = 1 << 26;
    std::vector<std::uint64_t> m_bits;
    std::unordered_set<RecordId> m_far;
    RecordId m_max = 0;
};

// Writes what the writer holds and empties it.
void WriteOut(QDataStream& stream, DocumentWriter& writer) {
    const QByteArray& data = writer.GetData();
    if (stream.writeRawData(data.constData(), static_cast<int>(data.size())) != data.size()) {
        throw std::runtime_error("Draw2dDocument: the document stream could not be written");
    }
    writer.Reset();
}

std::uint32_t ReadWord(QDataStream& stream) {
    return qFromLittleEndian<std::uint32_t>(ReadExact(stream, 4).constData());
}

std::uint64_t ReadLong(QDataStream& stream) {
    return qFromLittleEndian<std::uint64_t>(ReadExact(stream, 8).constData());
}

constexpr std::uint32_t kNoSection = 0;

// Reads sections into sections up to the end of the stream (nullopt), or
// up to the header of the first section tagged stopAt, whose length it
// gives; its payload is next in the stream. Sections of later versions of
// the format are skipped; one that comes twice is corrupt.
std::optional<std::uint64_t> ReadSectionsUntil(QDataStream& stream,
                                               std::map<std::uint32_t, QByteArray>& sections,
                                               std::uint32_t stopAt) {
    for (;;) {
        const std::uint32_t tag = ReadWord(stream);
        const std::uint64_t length = ReadLong(stream);
        if (tag == stopAt && sections.count(tag) == 0) {
            return length;
        }
        QByteArray payload = ReadPayload(stream, length);
        if (tag == ArchiveTags::kEnd) {
            return std::nullopt;
        }
        if (std::find(std::begin(kMandatorySections), std::end(kMandatorySections), tag) ==
            std::end(kMandatorySections)) {
            continue;  // a section of a later version of this format
        }
        if (!sections.emplace(tag, std::move(payload)).second) {
            Corrupt();
        }
    }
}

// Whether every section read before the one tagged before is there (every
// section for kNoSection), but for the one tagged besides.
bool HasSectionsBefore(const std::map<std::uint32_t, QByteArray>& sections, std::uint32_t before,
                       std::uint32_t besides = kNoSection) {
    for (const std::uint32_t tag : kMandatorySections) {
        if (tag == before) {
            break;
        }
        if (tag != besides && sections.count(tag) == 0) {
            return false;
        }
    }
    return true;
}

void WriteDocumentValues(DocumentWriter& writer, const DocumentValues& v) {
    for (const int value :
         {v.lengthUnitFormat, v.distancePrecision, v.angleUnitFormat, v.anglePrecision,
          v.paperLinePitchDisplayMode, v.paperLineWidthDisplayMode, v.partLinePitchDisplayMode,
          v.partLineWidthDisplayMode, v.lineCapMode, v.lineJoinMode, v.linkLineWidthOfFeature}) {
        writer.WriteInt32(value);
    }
    writer.WriteDouble(v.standardLineWidth);
    writer.WriteInt32(v.currentLayerId);
}

DocumentValues ReadDocumentValues(DocumentReader& reader) {
    DocumentValues v;
    for (int* value :
         {&v.lengthUnitFormat, &v.distancePrecision, &v.angleUnitFormat, &v.anglePrecision,
          &v.paperLinePitchDisplayMode, &v.paperLineWidthDisplayMode, &v.partLinePitchDisplayMode,
          &v.partLineWidthDisplayMode, &v.lineCapMode, &v.lineJoinMode,
          &v.linkLineWidthOfFeature}) {
        *value = reader.ReadInt32();
    }
    v.standardLineWidth = reader.ReadDouble();
    v.currentLayerId = reader.ReadInt32();
    return v;
}

std::unique_ptr<DrawingFeatureBase> CreateDrawing(int type) {
    switch (type) {
        case kDrawingPaper:
            return std::make_unique<Paper2dFeature>();
        case kDrawingPart:
            return std::make_unique<PartDrawing2dFeature>();
        default:
            return nullptr;
    }
}

// The version a file of this format carries: its product's, or the first
// version of the format when no product set one.
std::uint32_t CurrentFileVersion(const QK2ProductVersion& product) {
    if (product.GetMajorVersion() == 0) {
        return kFirstFileVersion;
    }
    return QK2FileVersion::MakeFileVersion(static_cast<std::uint16_t>(product.GetMajorVersion()),
                                           static_cast<std::uint16_t>(product.GetMinorVersion()));
}

}  // namespace

void Draw2dDocument::SaveToArchive(QDataStream& stream, const DrawViewInfo& views,
                                   std::uint32_t formatVersion) {
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    DocumentWriter writer;
    WriteArchive(writer, &stream, views, formatVersion);
    WriteOut(stream, writer);
}

QByteArray Draw2dDocument::SaveToArchive(const QByteArray& prefix, const DrawViewInfo& views,
                                         std::uint32_t formatVersion) {
    DocumentWriter writer;
    writer.WriteRaw(prefix);
    WriteArchive(writer, nullptr, views, formatVersion);
    return writer.TakeData();
}

void Draw2dDocument::WriteArchive(DocumentWriter& writer, QDataStream* sink,
                                  const DrawViewInfo& views, std::uint32_t formatVersion) {
    writer.WriteUInt32(ArchiveTags::kMagic);
    writer.WriteUInt32(ArchiveTags::kCurrentFormatVersion);
    {
        DocumentWriter product;
        m_productVersion.Write(product);
        writer.WriteBytes(product.GetData());
    }

    writer.BeginSection(ArchiveTags::kDocumentValues);
    writer.WriteInt32(m_nextId);
    writer.WriteInt32(m_nextFeatureNo);
    // The file's version is the writing product's, unless an older one was
    // asked for. Older layouts cannot be produced: the number asked for is
    // recorded, the layout is the current one.
    writer.WriteUInt32(formatVersion != 0 ? formatVersion : CurrentFileVersion(m_productVersion));
    WriteDocumentValues(writer, *m_values);
    writer.WriteInt32(m_activeDrawingId);
    writer.WriteInt32(m_activeLayoutId);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kTables);
    m_colors->Write(writer);
    m_lineTypes->Write(writer);
    m_lineWidths->Write(writer);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kHatchPatterns);
    m_hatchPatterns->Write(writer);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kLayers);
    m_layers->Write(writer);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kSettings);
    writer.WriteCount(std::size(kSettingKinds));
    for (const int kind : kSettingKinds) {
        writer.WriteInt32(kind);
        m_settings.at(kind)->Write(writer);
        m_styles.at(kind)->Write(writer);
    }
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kComponents);
    WriteComponentDefines(writer);
    writer.EndSection();

    // Deleted records stay in memory for undo; the file holds live ones only.
    // The drawings' section goes to a sink that can seek piece by piece,
    // its length patched in at the end, so a large drawing is never held in
    // memory beside its document; otherwise the writer holds it all.
    QIODevice* device = sink != nullptr ? sink->device() : nullptr;
    const bool streamed = device != nullptr && !device->isSequential();
    qint64 lengthAt = 0;
    if (streamed) {
        WriteOut(*sink, writer);
        // A buffer in memory would grow by copies: it is given room for the
        // drawings once (room it does not fill costs no memory).
        if (auto* buffer = qobject_cast<QBuffer*>(device)) {
            const qsizetype room = device->pos() + (qsizetype{1} << 16) +
                                   static_cast<qsizetype>(m_records->GetLiveCount()) * 128;
            if (buffer->buffer().capacity() < room) {
                buffer->buffer().reserve(room);
            }
        }
        writer.WriteUInt32(ArchiveTags::kDrawings);
        lengthAt = device->pos() + 4;
        writer.WriteUInt64(0);
    } else {
        // The same room in the writer, for the same reason.
        writer.Reserve(m_records->GetLiveCount() * 128);
        writer.BeginSection(ArchiveTags::kDrawings);
    }
    writer.WriteCount(m_drawingOrder->size());
    Line2dFeature scratch;
    for (const RecordId id : *m_drawingOrder) {
        const DrawingFeatureBase* drawing = FindDrawingObject(id);
        writer.WriteInt32(drawing->GetDrawingType());
        drawing->Write(writer);
        writer.WriteCount(static_cast<std::size_t>(drawing->GetFeatureCount()));
        for (const RecordId recordId : drawing->GetFeatureRecordIDList()) {
            const FeatureSlot* record = m_records->FindLive(recordId);
            if (record != nullptr) {
                writer.WriteFeature(*m_records->ReadValue(*record, scratch));
                if (streamed && writer.GetSize() >= (1 << 20)) {
                    WriteOut(*sink, writer);
                }
            }
        }
    }
    if (streamed) {
        WriteOut(*sink, writer);
        const qint64 end = device->pos();
        const auto length = static_cast<std::uint64_t>(end - lengthAt - 8);
        char bytes[8];
        qToLittleEndian(length, bytes);
        if (!device->seek(lengthAt) || device->write(bytes, 8) != 8 || !device->seek(end)) {
            throw std::runtime_error("Draw2dDocument: the document stream could not be written");
        }
    } else {
        writer.EndSection();
    }

    writer.BeginSection(ArchiveTags::kViews);
    for (const auto& slot : m_viewSlots) {
        slot->Write(writer);
    }
    writer.WriteInt32(m_viewSlotCurrent);
    views.Write(writer);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kSelectionFilter);
    m_selectionFilter->Write(writer);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kPlot);
    m_plotSetting->Write(writer);
    writer.EndSection();

    writer.BeginSection(ArchiveTags::kEnd);
    writer.EndSection();
}

void Draw2dDocument::LoadFromArchive(QDataStream& stream, DrawViewInfo& views, QString& message) {
    stream.setByteOrder(QDataStream::LittleEndian);
    stream.setVersion(QDataStream::Qt_6_0);
    stream.setFloatingPointPrecision(QDataStream::DoublePrecision);

    QString repairs;
    DrawViewInfo readViews;
    Draw2dDocument loaded;
    try {
        loaded.ReadArchive(stream, readViews, repairs);
    } catch (const CQK2ArchiveException&) {
        throw;
    } catch (const std::exception& failure) {
        // The reader refuses damage with its own exception; anything else is
        // a fault of the reader, and still no reason to take the program
        // down: the stream is refused, and the fault keeps its text.
        CQK2ArchiveException corrupt(CQK2ArchiveException::kCorrupt);
        corrupt.SetDetail(QString::fromLocal8Bit(failure.what()));
        throw corrupt;
    } catch (...) {
        // The geometry libraries below raise exceptions of their own kinds.
        CQK2ArchiveException corrupt(CQK2ArchiveException::kCorrupt);
        corrupt.SetDetail(QStringLiteral("an exception that is no std::exception"));
        throw corrupt;
    }

    SwapModel(loaded);
    views = readViews;
    message = repairs;
    m_notify->Discard();
    // The open goes on while the indexes pack.
    FlushSpatialIndexes(true);
    NotifySimple(NotifyKind::kLayer, NotifySubKind::kLayerTableReplaced, 0, 1);
    NotifyRedraw(kNoRecord, TqGeBndBox2d(), 1);
}

void Draw2dDocument::ReadArchive(QDataStream& stream, DrawViewInfo& views, QString& message) {
    std::uint32_t magic = 0;
    try {
        magic = ReadWord(stream);
    } catch (const CQK2ArchiveException&) {
        throw CQK2ArchiveException(CQK2ArchiveException::kNotDocument);
    }
    if (magic != ArchiveTags::kMagic) {
        throw CQK2ArchiveException(CQK2ArchiveException::kNotDocument);
    }
    const std::uint32_t format = ReadWord(stream);
    if (format == 0) {
        Corrupt();
    }
    if (format > ArchiveTags::kCurrentFormatVersion) {
        throw CQK2ArchiveException(CQK2ArchiveException::kNewerVersion);
    }
    const std::uint32_t productSize = ReadWord(stream);
    if (productSize > (1u << 20)) {
        Corrupt();
    }
    const QByteArray productBytes = ReadExact(stream, productSize);

    std::map<std::uint32_t, QByteArray> sections;
    // From a device other than a buffer in memory the drawings, nearly all of
    // a large document, are parsed as they are read rather than held whole,
    // once the sections they rely on have come (they come first in every
    // file this program writes).
    const bool streamDrawings = qobject_cast<QBuffer*>(stream.device()) == nullptr;
    std::optional<std::uint64_t> drawingsLength =
        ReadSectionsUntil(stream, sections, streamDrawings ? ArchiveTags::kDrawings : kNoSection);
    if (drawingsLength && !HasSectionsBefore(sections, ArchiveTags::kDrawings)) {
        sections.emplace(ArchiveTags::kDrawings, ReadPayload(stream, *drawingsLength));
        drawingsLength.reset();
        ReadSectionsUntil(stream, sections, kNoSection);
    }
    if (!drawingsLength && !HasSectionsBefore(sections, kNoSection)) {
        Corrupt();
    }

    {
        DocumentReader product(productBytes, &message);
        m_productVersion.Read(product);
        product.ExpectEnd();
    }
    ReadSections(sections, views, message, drawingsLength ? &stream : nullptr,
                 drawingsLength.value_or(0));
}

void Draw2dDocument::ReadSections(std::map<std::uint32_t, QByteArray>& sections,
                                  DrawViewInfo& views, QString& message,
                                  QDataStream* drawingsStream, std::uint64_t drawingsLength) {
    ResetModel();
    ClaimedIds ids;
    const auto claimId = [&ids](DocumentReader& reader, RecordId id) {
        reader.Require(id > 0 && ids.Claim(id));
    };

    std::uint32_t recordedFormat = 0;
    RecordId activeDrawing = kNoRecord;
    RecordId activeLayout = kNoRecord;
    ReadStreamPart(CQK2ArchiveException::kPartDocumentValues, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kDocumentValues), &message);
        m_nextId = reader.ReadInt32();
        m_nextFeatureNo = reader.ReadInt32();
        recordedFormat = reader.ReadUInt32();
        const DocumentValues values = ReadDocumentValues(reader);
        reader.Require(IsValidDocumentValues(values));
        m_values = std::make_shared<const DocumentValues>(values);
        activeDrawing = reader.ReadInt32();
        activeLayout = reader.ReadInt32();
        reader.ExpectEnd();
    });
    ReadStreamPart(CQK2ArchiveException::kPartTables, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kTables), &message);
        auto colors = std::make_shared<ColorFeatureTable>();
        colors->Read(reader);
        auto lineTypes = std::make_shared<LineTypeFeatureTable>();
        lineTypes->Read(reader);
        auto lineWidths = std::make_shared<LineWidthFeatureTable>();
        lineWidths->Read(reader);
        reader.ExpectEnd();
        m_colors = colors;
        m_lineTypes = lineTypes;
        m_lineWidths = lineWidths;
    });
    ReadStreamPart(CQK2ArchiveException::kPartHatchPatterns, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kHatchPatterns), &message);
        auto patterns = std::make_shared<HatchPatternTable>();
        patterns->Read(reader);
        reader.ExpectEnd();
        for (int i = 0; i < patterns->GetHatchPatternCount(); ++i) {
            claimId(reader, patterns->GetHatchPatternByIndex(i)->GetPatternID());
        }
        m_hatchPatterns = patterns;
    });
    ReadStreamPart(CQK2ArchiveException::kPartLayers, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kLayers), &message);
        auto layers = std::make_shared<LayerFeatureTable>();
        layers->Read(reader);
        reader.ExpectEnd();
        for (int i = 0; i < layers->GetLayerFeatureCount(); ++i) {
            claimId(reader, layers->GetLayerFeatureByIndex(i)->GetLayerID());
        }
        m_layers = layers;
    });
    if (m_values->currentLayerId != kNoRecord &&
        (!m_layers->IsExistLayerID(m_values->currentLayerId) ||
         m_layers->IsGroup(m_values->currentLayerId))) {
        DocumentValues values = *m_values;
        values.currentLayerId = kNoRecord;
        m_values = std::make_shared<const DocumentValues>(values);
        AppendMessage(message,
                      QStringLiteral("The current layer did not exist; no layer is current."));
    }
    ReadStreamPart(CQK2ArchiveException::kPartSettings, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kSettings), &message);
        reader.Require(reader.ReadCount(1) == std::size(kSettingKinds));
        for (const int kind : kSettingKinds) {
            reader.Require(reader.ReadInt32() == kind);
            std::unique_ptr<FeatureSettingBase> setting = m_settings.at(kind)->CopyObject();
            setting->Read(reader);
            std::unique_ptr<FeatureSettingStylesBase> styles = m_styles.at(kind)->CopyObject();
            styles->Read(reader);
            m_settings[kind] = std::move(setting);
            m_styles[kind] = std::move(styles);
        }
        reader.ExpectEnd();
    });
    RepairHatchPatternReferences(message);
    ReadStreamPart(CQK2ArchiveException::kPartComponents, [&] {
        ReadComponentDefines(sections.at(ArchiveTags::kComponents), message, claimId);
    });
    ReadStreamPart(CQK2ArchiveException::kPartDrawings, [&] {
        if (drawingsStream == nullptr) {
            DocumentReader reader(sections.at(ArchiveTags::kDrawings), &message);
            ReadDrawings(reader, claimId);
            return;
        }
        // A device that knows its size refuses a damaged length at once.
        const QIODevice* device = drawingsStream->device();
        if (device != nullptr && !device->isSequential() &&
            drawingsLength >
                static_cast<std::uint64_t>(std::max<qint64>(device->bytesAvailable(), 0))) {
            Corrupt();
        }
        DocumentReader reader(*drawingsStream, static_cast<std::size_t>(drawingsLength), &message);
        ReadDrawings(reader, claimId);
    });
    if (drawingsStream != nullptr) {
        // The sections after the drawings come now.
        ReadSectionsUntil(*drawingsStream, sections, kNoSection);
        if (sections.count(ArchiveTags::kDrawings) != 0 ||
            !HasSectionsBefore(sections, kNoSection, ArchiveTags::kDrawings)) {
            Corrupt();
        }
    }
    RepairHatchFeaturePatterns(message);
    ReadStreamPart(CQK2ArchiveException::kPartViews, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kViews), &message);
        for (std::size_t i = 0; i < m_viewSlots.size(); ++i) {
            auto read = std::make_shared<ViewControlSetting>();
            read->Read(reader);
            reader.Require(read->GetIndex() == static_cast<int>(i));
            m_viewSlots[i] = std::move(read);
        }
        m_viewSlotCurrent = reader.ReadInt32();
        views.Read(reader);
        reader.ExpectEnd();
    });
    ClearDanglingViewSlots(message);
    RemoveDanglingTabs(views, message);
    ReadStreamPart(CQK2ArchiveException::kPartSelectionFilter, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kSelectionFilter), &message);
        auto filter = std::make_shared<SelectionFilter>();
        filter->Read(reader);
        reader.ExpectEnd();
        m_selectionFilter = filter;
    });
    ReadStreamPart(CQK2ArchiveException::kPartPlot, [&] {
        DocumentReader reader(sections.at(ArchiveTags::kPlot), &message);
        auto plot = std::make_shared<PlotSetting>();
        plot->Read(reader);
        reader.ExpectEnd();
        m_plotSetting = plot;
    });

    // The counters must stay ahead of everything read, or a new record would
    // take an id that is in use; one at the end of its range would overflow
    // with the next record, which no file written by the program can hold.
    const RecordId maxId = ids.GetMax();
    std::int32_t maxNumber = 0;
    m_records->ForEach([&](RecordId, const FeatureSlot& record) {
        maxNumber = std::max(maxNumber, m_records->GetFeatureNo(record));
    });
    m_nextId = std::max(m_nextId, maxId + (maxId < INT32_MAX ? 1 : 0));
    m_nextFeatureNo = std::max(m_nextFeatureNo, maxNumber + (maxNumber < INT32_MAX ? 1 : 0));
    if (m_nextId == INT32_MAX || m_nextFeatureNo == INT32_MAX) {
        Corrupt();
    }
    if (recordedFormat <= ArchiveTags::kCurrentFormatVersion) {
        // Early files of this format recorded the layout's number here.
        recordedFormat = CurrentFileVersion(m_productVersion);
    }
    m_fileVersion = QK2FileVersion(QString(), recordedFormat >> 16, recordedFormat & 0xFFFF);
    m_fileVersion.SetBuildNumber(m_productVersion.GetBuildNumber());

    RestoreActiveDrawing(activeDrawing, activeLayout, message);
    m_notify->Discard();
    m_undo->Clear();
    m_undo->SetModified(false);
}

void Draw2dDocument::RepairHatchFeaturePatterns(QString& message) {
    std::vector<RecordId> dangling;
    m_records->ForEach([&](RecordId id, const FeatureSlot& record) {
        if (record.kind == kFeatureHatch) {
            const Feature2dBase* feature = m_records->GetValue(record);
            Hatch2dFeature repaired(static_cast<const Hatch2dFeature&>(*feature));
            if (repaired.RepairPatternReference(*this)) {
                dangling.push_back(id);
            }
        }
    });
    for (const RecordId id : dangling) {
        FeatureSlot* record = m_records->Find(id);
        auto repaired = std::make_shared<Hatch2dFeature>(
            static_cast<const Hatch2dFeature&>(*m_records->GetValue(*record)));
        repaired->RepairPatternReference(*this);
        SetRecordValue(id, *record, std::move(repaired));
    }
    if (!dangling.empty()) {
        AppendMessage(message, QStringLiteral("%1 hatches named a user hatch pattern that did not "
                                              "exist; they use a standard pattern.")
                                   .arg(dangling.size()));
    }
}

void Draw2dDocument::RepairHatchPatternReferences(QString& message) {
    // Only a setting that names a user pattern the file lacks is changed; it
    // falls back to a standard pattern.
    const auto repair = [this](HatchSetting& setting) {
        if (setting.GetPatternID() <= 0 ||
            m_hatchPatterns->IsPatternIDExists(setting.GetPatternID())) {
            return false;
        }
        setting.SetPatternID(-1);
        if (setting.GetHatchType() == 2) {
            setting.SetHatchType(1);
        }
        return true;
    };
    HatchSetting setting = *GetHatchSetting();
    if (repair(setting)) {
        m_settings[kSettingKindHatch] = std::make_shared<const HatchSetting>(setting);
        AppendMessage(message, QStringLiteral("The current hatch setting named a user hatch "
                                              "pattern that did not exist; it uses a standard "
                                              "pattern."));
    }
    auto styles = std::make_shared<HatchSettingStyles>(*GetHatchSettingStyles());
    bool stylesChanged = false;
    for (int i = 0; i < styles->GetSettingStyleCount(); ++i) {
        HatchSetting style = styles->GetHatchSettingStyleAt(i);
        if (repair(style)) {
            const QString name = styles->GetSettingStyleName(i);
            styles->SetSettingStyle(name, &style, 1);
            stylesChanged = true;
            AppendMessage(message, QStringLiteral("The hatch style \"%1\" named a user hatch "
                                                  "pattern that did not exist; it uses a "
                                                  "standard pattern.")
                                       .arg(name));
        }
    }
    if (stylesChanged) {
        m_styles[kSettingKindHatch] = std::move(styles);
    }
}

const DrawingFeatureBase* Draw2dDocument::FindLayoutPaper(RecordId layoutId) const {
    if (layoutId <= 0) {
        return nullptr;
    }
    for (const auto& [id, drawing] : m_drawings) {
        if (drawing->IsPaperFeature() && drawing->GetPartLayoutByID(layoutId) != nullptr) {
            return drawing.get();
        }
    }
    return nullptr;
}

void Draw2dDocument::RestoreActiveDrawing(RecordId drawingId, RecordId layoutId, QString& message) {
    // The stream records the drawing shown and the layout it is seen through
    // (-1 for a drawing shown on its own); a drawing shown through a layout is
    // activated through the paper that holds the layout.
    const bool named = FindDrawingObject(drawingId) != nullptr &&
                       (layoutId == kNoRecord || FindLayoutPaper(layoutId) != nullptr);
    if (named) {
        const DrawingFeatureBase* host = FindLayoutPaper(layoutId);
        const RecordId activateId = host != nullptr ? host->GetDrawingID() : drawingId;
        if (ActivateDrawingFeature(activateId, layoutId, 0) == 1 &&
            m_activeDrawingId == drawingId) {
            return;
        }
    }
    ActivateFirstDrawing(0);
    // A definition edited when the file was saved opens again in its editor
    // (the program's tabs), which makes it active once more.
    if (drawingId > 0 && layoutId == kNoRecord &&
        m_componentDefines->GetComponentDefine(drawingId) != nullptr) {
        return;
    }
    AppendMessage(message,
                  QStringLiteral("The drawing that was active could not be shown again; the "
                                 "first paper is active."));
}

void Draw2dDocument::ClearDanglingViewSlots(QString& message) {
    for (std::size_t i = 0; i < m_viewSlots.size(); ++i) {
        const ViewControlSetting& slot = *m_viewSlots[i];
        const bool drawingKnown =
            slot.GetDrawingID() == kNoRecord || FindDrawingObject(slot.GetDrawingID()) != nullptr;
        const bool layoutKnown =
            slot.GetLayoutID() == kNoRecord || FindLayoutPaper(slot.GetLayoutID()) != nullptr;
        if (drawingKnown && layoutKnown) {
            continue;
        }
        auto cleared = std::make_shared<ViewControlSetting>();
        cleared->SetIndex(static_cast<int>(i));
        m_viewSlots[i] = std::move(cleared);
        AppendMessage(message, QStringLiteral("View slot %1 showed a drawing that does not "
                                              "exist; it was cleared.")
                                   .arg(i));
    }
}

void Draw2dDocument::RemoveDanglingTabs(DrawViewInfo& views, QString& message) const {
    const auto shows = [this](int viewType, RecordId id) {
        const DrawingFeatureBase* drawing = FindDrawingObject(id);
        switch (viewType) {
            case kViewTypePaper:
                return drawing != nullptr && drawing->IsPaperFeature();
            case kViewTypePartDrawing:
                return drawing != nullptr && drawing->IsPartFeature();
            case kViewTypeLayerTable:
                return id == kNoRecord || drawing != nullptr;
            default:
                return m_componentDefines->GetComponentDefine(id) != nullptr;
        }
    };
    // Rebuilt rather than erased from, so that any number of tabs goes in
    // one pass.
    DrawViewInfo kept;
    int current = -1;
    int removed = 0;
    for (int i = 0; i < views.GetViewInfoCount(); ++i) {
        const int viewType = views.GetViewType(i);
        if (shows(viewType, views.GetViewID(i))) {
            const int index = kept.AddViewInfo(viewType, views.GetViewID(i));
            if (i == views.GetCurrentIndex()) {
                current = index;
            }
        } else if (viewType != kViewTypeComponentEditor) {
            // An editor tab opens only when editing begins again: one naming
            // no definition loses nothing worth a line.
            ++removed;
        }
    }
    if (kept.GetViewInfoCount() == views.GetViewInfoCount()) {
        return;
    }
    kept.SetCurrentIndex(current);
    views = kept;
    if (removed == 1) {
        AppendMessage(message, QStringLiteral("A tab showed a drawing that does not exist; it "
                                              "was removed."));
    } else if (removed > 1) {
        AppendMessage(message, QStringLiteral("%1 tabs showed drawings that do not exist; they "
                                              "were removed.")
                                   .arg(removed));
    }
}

void Draw2dDocument::ReadDrawings(DocumentReader& reader,
                                  const std::function<void(DocumentReader&, RecordId)>& claimId) {
    const std::size_t count = reader.ReadCount(8);
    std::vector<RecordId> order;
    // Names are unique ignoring case, as the document compares them; an
    // ordered index keeps each check logarithmic however many drawings come.
    const auto lessIgnoringCase = [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    };
    std::set<QString, decltype(lessIgnoringCase)> names(lessIgnoringCase);
    bool hasPaper = false;
    int movedFeatures = 0;
    std::int32_t movedFeatureNo = 0;
    int droppedComponents = 0;
    // Records come in runs of one layer: the last layer's verdict is kept
    // (the table does not change while the drawings are read).
    RecordId checkedLayer = kNoRecord;
    bool checkedLayerMissing = false;
    m_drawings.clear();
    for (std::size_t i = 0; i < count; ++i) {
        QString name;  // once read, damage within names the drawing
        try {
            std::unique_ptr<DrawingFeatureBase> drawing = CreateDrawing(reader.ReadInt32());
            reader.Require(drawing != nullptr);
            drawing->Read(reader);
            name = drawing->GetDrawingName();
            const RecordId drawingId = drawing->GetDrawingID();
            claimId(reader, drawingId);
            reader.Require(names.insert(drawing->GetDrawingName()).second);
            for (int k = 0; k < drawing->GetPartLayoutCount(); ++k) {
                const PartDrawingLayout* layout = drawing->GetPartLayout(k);
                // A paper's own layout shares nothing with other ids but is an id.
                claimId(reader, layout->GetLayoutID());
            }
            hasPaper |= drawing->IsPaperFeature();
            const std::size_t records = reader.ReadCount(16);
            DrawingFeatureBase& target = *drawing;
            target.ReserveFeatureRecordIDs(records);
            m_drawings.emplace(drawingId, std::move(drawing));
            order.push_back(drawingId);
            for (std::size_t r = 0; r < records; ++r) {
                std::unique_ptr<Feature2dBase> feature = reader.ReadFeature();
                const RecordId id = feature->GetRecordID();
                claimId(reader, id);
                if (!BindComponent(*feature)) {
                    ++droppedComponents;
                    continue;
                }
                const RecordId layer = feature->GetLayerID();
                // Layer 0 of a compound leaves its members on their own layers.
                const bool ownLayers = layer == 0 && feature->IsCompound() != 0;
                if (layer != checkedLayer) {
                    checkedLayer = layer;
                    checkedLayerMissing =
                        !m_layers->IsExistLayerID(layer) || m_layers->IsGroup(layer);
                }
                if (!ownLayers && checkedLayerMissing && layer != m_values->currentLayerId) {
                    feature->SetLayerID(m_values->currentLayerId);
                    ++movedFeatures;
                    movedFeatureNo = feature->GetFeatureNo();
                }
                m_records->Create(id, std::move(feature), drawingId, target.GetFeatureListSize());
                target.AppendFeatureRecordID(id);
            }
        } catch (CQK2ArchiveException& damage) {
            damage.SetOwnerName(name);
            throw;
        }
    }
    reader.ExpectEnd();
    reader.Require(hasPaper);
    // Packed once the model is in place (LoadFromArchive), or when asked for.
    MarkSpatialIndexesForPacking();
    m_drawingOrder = std::make_shared<const std::vector<RecordId>>(order);
    // One line for all of them: a message box of a line a feature helps no one.
    if (movedFeatures == 1) {
        reader.AddMessage(
            QStringLiteral("Feature %1 was on a missing layer; it was moved to the current layer.")
                .arg(movedFeatureNo));
    } else if (movedFeatures > 1) {
        reader.AddMessage(QStringLiteral("%1 features were on missing layers; they were moved to "
                                         "the current layer.")
                              .arg(movedFeatures));
    }
    if (droppedComponents > 0) {
        reader.AddMessage(QStringLiteral("%1 components placed a component definition that did "
                                         "not exist; they were left out.")
                              .arg(droppedComponents));
    }

    // Layouts must show a part drawing of this document.
    int removedLayouts = 0;
    QString removedFrom;
    for (const RecordId id : order) {
        DrawingFeatureBase* paper = FindDrawingObject(id);
        const int removed = paper->RemovePartLayoutsIf([&](const PartDrawingLayout& layout) {
            if (layout.IsSelfPartLayout() && paper->IsPaperFeature()) {
                return false;
            }
            const DrawingFeatureBase* shown = FindDrawingObject(layout.GetDrawingID());
            return shown == nullptr || !shown->IsPartFeature() || layout.GetPaperID() != id;
        });
        if (removed > 0) {
            removedLayouts += removed;
            removedFrom = paper->GetDrawingName();
        }
        reader.Require(!paper->IsPaperFeature() || paper->GetSelfPartLayoutID() != kNoRecord);
    }
    if (removedLayouts == 1) {
        reader.AddMessage(
            QStringLiteral("A part layout on \"%1\" showed no part drawing; it was removed.")
                .arg(removedFrom));
    } else if (removedLayouts > 1) {
        reader.AddMessage(QStringLiteral("%1 part layouts showed no part drawing; they were "
                                         "removed.")
                              .arg(removedLayouts));
    }
}

void Draw2dDocument::SwapModel(Draw2dDocument& other) {
    // Render jobs and index packings read the models being swapped.
    m_renderGate->CancelAndWait();
    JoinSpatialIndexPacker();
    other.m_renderGate->CancelAndWait();
    other.JoinSpatialIndexPacker();
    std::swap(m_nextId, other.m_nextId);
    std::swap(m_nextFeatureNo, other.m_nextFeatureNo);
    std::swap(m_activeDrawingId, other.m_activeDrawingId);
    std::swap(m_activeLayoutId, other.m_activeLayoutId);
    std::swap(m_viewSlotCurrent, other.m_viewSlotCurrent);
    std::swap(m_records, other.m_records);
    std::swap(m_spatialIndexes, other.m_spatialIndexes);
    std::swap(m_indexPending, other.m_indexPending);
    std::swap(m_undo, other.m_undo);
    // The selection manager stays: it belongs to this document.
    m_selection->UnselectAll(1);
    ForgetComponentEditors();
    std::swap(m_drawings, other.m_drawings);
    std::swap(m_drawingOrder, other.m_drawingOrder);
    std::swap(m_layers, other.m_layers);
    std::swap(m_colors, other.m_colors);
    std::swap(m_lineTypes, other.m_lineTypes);
    std::swap(m_lineWidths, other.m_lineWidths);
    std::swap(m_values, other.m_values);
    std::swap(m_selectionFilter, other.m_selectionFilter);
    std::swap(m_plotSetting, other.m_plotSetting);
    std::swap(m_componentDefines, other.m_componentDefines);
    std::swap(m_componentMembers, other.m_componentMembers);
    std::swap(m_hatchPatterns, other.m_hatchPatterns);
    std::swap(m_settings, other.m_settings);
    std::swap(m_styles, other.m_styles);
    std::swap(m_viewSlots, other.m_viewSlots);
    std::swap(m_fileVersion, other.m_fileVersion);
    std::swap(m_productVersion, other.m_productVersion);
}

bool Draw2dDocument::IsEqual(const Draw2dDocument& other) const {
    if (m_nextId != other.m_nextId || m_nextFeatureNo != other.m_nextFeatureNo ||
        *m_drawingOrder != *other.m_drawingOrder || !(*m_layers == *other.m_layers) ||
        !(*m_colors == *other.m_colors) || !(*m_lineTypes == *other.m_lineTypes) ||
        !(*m_lineWidths == *other.m_lineWidths) || !(*m_values == *other.m_values) ||
        !(*m_hatchPatterns == *other.m_hatchPatterns) ||
        !(*m_selectionFilter == *other.m_selectionFilter) ||
        !(*m_plotSetting == *other.m_plotSetting) || m_viewSlotCurrent != other.m_viewSlotCurrent ||
        !IsComponentDefinesEqual(other)) {
        return false;
    }
    for (std::size_t i = 0; i < m_viewSlots.size(); ++i) {
        if (!(*m_viewSlots[i] == *other.m_viewSlots[i])) {
            return false;
        }
    }
    for (const int kind : kSettingKinds) {
        if (!m_settings.at(kind)->IsEqual(*other.m_settings.at(kind)) ||
            !m_styles.at(kind)->IsEqual(*other.m_styles.at(kind))) {
            return false;
        }
    }
    for (const RecordId id : *m_drawingOrder) {
        const DrawingFeatureBase* a = FindDrawingObject(id);
        const DrawingFeatureBase* b = other.FindDrawingObject(id);
        if (b == nullptr || !SnapshotDrawing(*a)->IsEqual(*SnapshotDrawing(*b))) {
            return false;
        }
        std::vector<RecordId> liveA;
        std::vector<RecordId> liveB;
        for (RecordId r = GetNextFeatureRecordID(id, kNoRecord, 0); r != kNoRecord;
             r = GetNextFeatureRecordID(id, r, 0)) {
            liveA.push_back(r);
        }
        for (RecordId r = other.GetNextFeatureRecordID(id, kNoRecord, 0); r != kNoRecord;
             r = other.GetNextFeatureRecordID(id, r, 0)) {
            liveB.push_back(r);
        }
        if (liveA != liveB) {
            return false;
        }
        for (const RecordId r : liveA) {
            const Feature2dBase* fa = GetFeature(r);
            const Feature2dBase* fb = other.GetFeature(r);
            if (fa->GetFeatureNo() != fb->GetFeatureNo() || !fa->IsEqual(*fb, 0.0) ||
                GetFeatureLayerID(r) != other.GetFeatureLayerID(r)) {
                return false;
            }
        }
    }
    return true;
}

bool Draw2dDocument::OpenDrawFlatFile(const QString&, int) {
    return false;
}

bool Draw2dDocument::LoadDrawData(DrawViewInfo&, QString&) {
    return false;
}

void Draw2dDocument::CloseDrawFlatFile() {}
