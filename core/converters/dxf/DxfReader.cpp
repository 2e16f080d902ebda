/*
 * Turns the bytes of a DXF file into features of a Draw2dDocument in two passes. DxfGroupFilter
 * first scans the whole text and yields a reduced stream plus tables of values kept beside it;
 * dxflib then parses that stream and calls a DxfImportAdapter, which builds the drawing. The
 * adapter holds addresses of the filter's tables, so the filter must outlive it and may release
 * its data only in the order Import follows. Afterwards groups are formed and, when the model
 * space has a drawing of its own, part layouts show it on the papers. Failures and cancels come
 * back as AcadConvert codes.
 */
#include "core/converters/dxf/DxfReader.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfBinaryDecoder.h"
#include "core/converters/dxf/DxfGroupFilter.h"
#include "core/converters/dxf/DxfImportAdapter.h"
#include "core/converters/dxf/DxfTextDecoder.h"
#include "core/vivoru/features/DrawGroup2dFeature.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/Paper2dFeature.h"
#include "core/vivoru/model/PartDrawingLayout.h"

#include <dl_dxf.h>

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <exception>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace {

// The filter pass runs over 0..kFilterShare of the progress range, the
// dxflib pass over the rest.
constexpr int kFilterShare = 50;
// With the share above, the filter halfway through reports 25 and the dxflib pass halfway through
// reports 75.
constexpr int kProgressUpper = 100;

// Hands the filtered stream to dxflib in slices of about 1 %, reporting
// the position before each; a cancel ends the stream, which ends dxflib's
// reading.
class SlicedStreamBuffer final : public std::streambuf {
public:
    // The string is held by reference and must stay alive and unchanged while anything reads from
    // the buffer. A slice is at least one byte, so texts under 100 bytes still advance.
    SlicedStreamBuffer(const std::string& data, std::function<bool(std::size_t)> progress)
        : m_data(data),
          m_slice(std::max<std::size_t>(data.size() / 100, 1)),
          m_progress(std::move(progress)) {}

    // Tells a cancel from the regular end of the data, since dxflib sees the same end of stream in
    // both cases.
    bool IsCancelled() const { return m_cancelled; }

protected:
    // Runs when the current slice is used up and points the get area straight into the string, so
    // nothing is copied.
    int_type underflow() override {
        if (gptr() != nullptr && gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (m_cancelled || m_position >= m_data.size()) {
            return traits_type::eof();
        }
        // The first call reports position 0, so a cancel there leaves dxflib nothing to read.
        if (!m_progress(m_position)) {
            m_cancelled = true;
            return traits_type::eof();
        }
        // setg wants a non-const pointer; the cast is only for that, as nothing here writes
        // through it.
        char* begin = const_cast<char*>(m_data.data()) + m_position;
        // The last slice may be shorter: 1055 bytes go out as 105 slices of 10 and one of 5.
        const std::size_t count = std::min(m_slice, m_data.size() - m_position);
        setg(begin, begin, begin + count);
        m_position += count;
        return traits_type::to_int_type(*gptr());
    }
    // dxflib rewinds the stream before reading; only that is supported.
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction,
                     std::ios_base::openmode /*which*/) override {
        if (offset != 0 || direction != std::ios_base::beg) {
            return pos_type(off_type(-1));
        }
        return Rewind();
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode /*which*/) override {
        return position == pos_type(0) ? Rewind() : pos_type(off_type(-1));
    }

private:
    // The empty get area forces the next read into underflow, which starts again at the first
    // slice. The cancel flag is kept, so a rewind does not revive a cancelled stream.
    pos_type Rewind() {
        m_position = 0;
        setg(nullptr, nullptr, nullptr);
        return pos_type(0);
    }

    const std::string& m_data;
    std::size_t m_slice;
    std::function<bool(std::size_t)> m_progress;
    // Offset of the first byte not yet handed out, which is the end of the current slice.
    std::size_t m_position = 0;
    bool m_cancelled = false;
};

// The extents of a drawing's features, leaving out endless lines and what
// lies absurdly far out.
TqGeBndBox2d DrawingExtents(const Draw2dDocument& document, RecordId drawingId) {
    TqGeBndBox2d extents;
    for (RecordId id = document.GetNextFeatureRecordID(drawingId, -1, 0); id != -1;
         id = document.GetNextFeatureRecordID(drawingId, id, 0)) {
        // The box the document keeps: asking for the feature would build a
        // plain line's full value, for every line of the drawing.
        TqGeBndBox2d box;
        // A box too large in either direction is left out whole, not clipped; one endless line
        // would otherwise push the fitted scale towards zero.
        if (document.GetFeatureBox(id, box) &&
            box.GetWidth() < DxfGroupFilter::kMaxCoordinate &&
            box.GetHeight() < DxfGroupFilter::kMaxCoordinate) {
            extents.Add(box);
        }
    }
    return extents;
}

// The largest scale of the 1-2-5 series at which a size fits the room;
// numerator:denominator with one of them 1.
std::pair<double, double> FittingScale(double width, double height, double roomX, double roomY) {
    // For 5000 x 3000 in a room of 400 x 277 the limits are 0.08 and about 0.092; the largest step
    // not above 0.08 is 0.05, returned as 1:20. For 10 x 5 the limit is 40 and the result 20:1. A
    // size of zero in both directions gives 1:1.
    double best = 1.0;
    if (width > 1e-9 || height > 1e-9) {
        const double limit =
            std::min(width > 1e-9 ? roomX / width : 1e300, height > 1e-9 ? roomY / height : 1e300);
        // Also the result when no step fits, as when the margins leave no room at all.
        best = 1e-9;
        for (int decade = -9; decade <= 9; ++decade) {
            for (const double step : {1.0, 2.0, 5.0}) {
                const double scale = step * std::pow(10.0, decade);
                // The small tolerance keeps a step that fits exactly from being lost to rounding
                // in pow or in the division.
                if (scale <= limit * (1.0 + 1e-12) && scale > best) {
                    best = scale;
                }
            }
        }
    }
    // Rounding clears the floating-point remainder of the reciprocal, so 0.05 gives 20 and not a
    // value next to it.
    return best >= 1.0 ? std::make_pair(best, 1.0) : std::make_pair(1.0, std::round(1.0 / best));
}

}  // namespace

DxfReader::DxfReader(Draw2dDocument& document, ACadConvSetting& setting,
                     NotifyProgressFunction progress, void* progressData)
    : m_document(document),
      m_setting(setting),
      m_progress(progress),
      m_progressData(progressData) {}

int DxfReader::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return AcadConvert::kOpenFailed;
    }
    // Both values are set only while this read runs: Import passes them to the adapter, and
    // clearing them afterwards keeps a later ReadData from seeing the folder or title of an
    // earlier file.
    m_folder = QFileInfo(path).absolutePath();
    m_fileTitle = QFileInfo(path).completeBaseName();
    const int result = ReadBytes(file.readAll());
    m_fileTitle.clear();
    m_folder.clear();
    return result;
}

int DxfReader::ReadData(const QByteArray& data) {
    return ReadBytes(data);
}

int DxfReader::ReadBytes(QByteArray data) {
    // Starts below zero so that a first step at 0 still reaches the callback.
    int position = -1;
    const auto notify = [this, &position](int stage, int value) -> bool {
        if (m_progress == nullptr) {
            return true;
        }
        if (stage == NotifyProgressInfo::kStageStep) {
            value = std::min(value, kProgressUpper);
            // A step that does not advance is answered here without calling the callback, so each
            // percentage is reported at most once and only an advancing step can cancel.
            if (value <= position) {
                return true;
            }
            position = value;
        }
        NotifyProgressInfo info;
        info.m_stage = stage;
        info.m_lower = 0;
        info.m_upper = kProgressUpper;
        info.m_position = value;
        // The callback's answer counts only for steps; begin, range and end notices cannot cancel.
        return m_progress(&info, m_progressData) != 0 || stage != NotifyProgressInfo::kStageStep;
    };
    notify(NotifyProgressInfo::kStageBegin, 0);
    notify(NotifyProgressInfo::kStageRange, 0);
    // Moving the bytes lets Import free them early. After ReadData the caller's own array still
    // shares them, so there the memory stays in use.
    const int result = Import(std::move(data), notify);
    // Sent for every result code, failed and cancelled reads included, so the begin notice gets
    // its counterpart.
    notify(NotifyProgressInfo::kStageEnd, kProgressUpper);
    return result;
}

namespace {

std::vector<DxfGroupFilter::Viewport> ViewportsOn(const DxfGroupFilter& filter,
                                                  const QByteArray& block) {
    // Callers pass an empty block name for the viewports of the active paper space and a layout's
    // block name for the others. The filter's order is kept.
    std::vector<DxfGroupFilter::Viewport> viewports;
    for (const DxfGroupFilter::Viewport& viewport : filter.GetViewports()) {
        if (viewport.block == block) {
            viewports.push_back(viewport);
        }
    }
    return viewports;
}

}  // namespace

int DxfReader::Import(QByteArray data, const std::function<bool(int, int)>& notify) {
    // Binary DXF is read as the text it stands for.
    QByteArray decoded = dxfbinary::IsBinaryDxf(data) ? dxfbinary::ToText(data) : QByteArray();
    // An empty result from ToText leaves the original bytes in place, and the filter then judges
    // those. Otherwise the binary form is dropped at once, so that both forms are not held during
    // the filter pass.
    if (!decoded.isEmpty()) {
        data = QByteArray();
    }
    const QByteArray& text = decoded.isEmpty() ? data : decoded;
    // Taken now because text refers to data or decoded, which are both emptied after the filter
    // pass, while the adapter's limit needs the length later.
    const qsizetype textSize = text.size();
    // At least 1, since the progress computation divides by it.
    const qsizetype size = std::max<qsizetype>(textSize, 1);
    DxfGroupFilter filter;
    filter.SetReadPaperSpace(m_setting.ModelSpaceOnlyRead == 0);
    filter.SetWidePolylinesAsHatches(m_setting.ConvWPolylineToHatch != 0);
    filter.SetDirectEntities(m_directEntities);
    const DxfGroupFilter::Result filtered = filter.Run(text, [&](qsizetype done) {
        return notify(NotifyProgressInfo::kStageStep, static_cast<int>(done * kFilterShare / size));
    });
    // Nothing the filter keeps points into the bytes.
    data = QByteArray();
    decoded = QByteArray();
    switch (filtered) {
        case DxfGroupFilter::kNotDxf:
            return AcadConvert::kNotReadable;
        case DxfGroupFilter::kMalformed:
            return AcadConvert::kMalformed;
        case DxfGroupFilter::kCancelled:
            return AcadConvert::kCancelled;
        case DxfGroupFilter::kOk:
            break;
    }

    // Checked before the setting is written to or a drawing is added, so this failure leaves both
    // as they were.
    if (m_document.GetActiveDrawingFeature() == nullptr) {
        return AcadConvert::kNoDocument;
    }
    ACadConvSetting::SkippedEntities skipped;
    for (const auto& [type, count] : filter.GetSkipped()) {
        skipped.emplace_back(QString::fromLatin1(type), count);
    }
    // Stored before the dxflib pass, so the skipped kinds are known even when that pass fails or
    // is cancelled.
    m_setting.SetSkippedEntities(std::move(skipped));
    // Cleared first, so that a read ending early does not leave the counts of an earlier one.
    m_setting.SetCutInserts(0, 0);
    // Placed on the paper, the model space is a part drawing of its own,
    // which the adapter fills as the active drawing.
    const RecordId paperId = m_document.GetActiveDrawingID();
    // Stays kNoRecord when the model space is read straight into the active drawing; the steps
    // below that concern papers and layouts depend on this value.
    RecordId modelId = kNoRecord;
    if (m_setting.ModelSpaceOnlyRead == 0 &&
        m_document.GetActiveDrawingFeature()->IsPaperFeature()) {
        modelId = m_document.AddPartDrawingFeature(QStringLiteral("Model"));
        if (modelId == kNoRecord || m_document.ActivateDrawingFeature(modelId, kNoRecord, 0) == 0) {
            return AcadConvert::kNoDocument;
        }
    }
    const DxfTextDecoder decoder(filter.GetAcadVersion(), filter.GetCodePage());
    // The other paper-space layouts that hold something: a paper each,
    // after the active one.
    std::vector<std::pair<RecordId, const DxfGroupFilter::Layout*>> layoutPapers;
    std::vector<std::pair<QString, RecordId>> layoutBlocks;
    QString activeLayoutName;
    for (const DxfGroupFilter::Layout& layout : filter.GetLayouts()) {
        const QString name = decoder.Decode(layout.name.toStdString()).trimmed();
        if (modelId == kNoRecord || name.isEmpty()) {
            continue;
        }
        // This block belongs to the paper that is already active, so only its name is kept, for
        // renaming that paper later.
        if (layout.block == "*PAPER_SPACE") {
            activeLayoutName = name;
            continue;
        }
        if (layout.items == 0) {
            continue;
        }
        const RecordId id = m_document.AddPaperFeature(name);
        if (id == kNoRecord) {
            return AcadConvert::kNoDocument;
        }
        // Keeps the address of the filter's layout entry, whose limits and block name are needed
        // once the model has been read.
        layoutPapers.emplace_back(id, &layout);
        layoutBlocks.emplace_back(QString::fromLatin1(layout.block), id);
    }
    // The adapter has to be fully set up before dxf.in, because dxflib calls it while parsing.
    // Most setters take addresses of filter tables, not the values.
    DxfImportAdapter adapter(m_document, m_setting, decoder);
    // For a binary file this is the length of the decoded text, not of the file.
    adapter.LimitExpansion(textSize);
    adapter.SetFileTitle(m_fileTitle);
    adapter.SetLayoutBlocks(std::move(layoutBlocks));
    adapter.SetLineEnds(&filter.GetLineEnds());
    adapter.SetLineRuns(&filter.GetLineRuns());
    adapter.SetDirectRecords(&filter.GetDirectOutput(), &filter.GetDirectRuns());
    adapter.SetDirectEntities(&filter.GetDirectEntities());
    adapter.SetCircleValues(&filter.GetCircleValues());
    adapter.SetTextValues(&filter.GetTextValues());
    adapter.SetMTextValues(&filter.GetMTextValues());
    adapter.SetInsertValues(&filter.GetInsertValues());
    adapter.SetDimensionValues(&filter.GetDimensionValues());
    adapter.SetDimensionStyles(&filter.GetDimensionStyles());
    adapter.SetImageFiles(&filter.GetImageFiles(), m_folder);
    adapter.SetLineTypeScale(filter.GetLineTypeScale());
    adapter.SetHatchPatterns(&filter.GetHatchPatterns());
    adapter.SetHatchBoundaries(&filter.GetHatchBoundaries());
    adapter.SetAttributes(&filter.GetAttributes());
    if (modelId != kNoRecord) {
        adapter.SetPaperDrawing(paperId);
    }
    const std::string& filteredData = filter.GetOutput();
    const std::size_t filteredSize = std::max<std::size_t>(filteredData.size(), 1);
    SlicedStreamBuffer buffer(filteredData, [&](std::size_t done) {
        return notify(
            NotifyProgressInfo::kStageStep,
            kFilterShare + static_cast<int>(done * (kProgressUpper - kFilterShare) / filteredSize));
    });

    // The adapter puts runs of features into one step each, table changes
    // into their own; the history is cleared at the end. One operation around
    // the whole read would keep a copy of the layer table per layer added.
    bool read = false;
    try {
        std::istream stream(&buffer);
        DL_Dxf dxf;
        read = dxf.in(stream, &adapter);
        // The adapter still holds addresses of the filter's data, so it is stopped before the
        // releases that follow.
        adapter.StopBuildingAhead();
        filter.ReleaseOutput();
        filter.ReleaseEntityValues();
        // A cancelled read is neither finished nor grouped, and its insert counts stay at zero.
        if (!buffer.IsCancelled()) {
            adapter.Finish();
            m_setting.SetCutInserts(adapter.GetCutInsertCount(), adapter.GetExpansionLimit());
            // Released only after Finish, unlike the output and entity values above, so that
            // Finish can still reach the hatch patterns and boundaries.
            filter.ReleaseHatchValues();
            // Groups come last because they look up finished records by their handles.
            MakeGroups(filter.GetGroups(), adapter.GetRecordsByHandle());
        }
    } catch (const std::exception&) {
        // This can be the second call, when Finish or MakeGroups threw, so StopBuildingAhead has
        // to bear being called twice.
        adapter.StopBuildingAhead();
        read = false;
    }
    // Runs on cancelled and failed reads too, so no single step of a partial import can be undone.
    m_document.ClearUndoRedoHistory();
    // Asked before the parse result: a cancel only looks like an early end of the stream, so what
    // dxf.in returned says nothing then.
    if (buffer.IsCancelled()) {
        return AcadConvert::kCancelled;
    }
    if (!read) {
        return AcadConvert::kMalformed;
    }
    if (modelId != kNoRecord) {
        // The model drawing was active while the adapter filled it; the paper becomes the active
        // drawing again before anything is placed on it.
        m_document.ActivateDrawingFeature(paperId, kNoRecord, 0);
        if (!PlaceModelSpace(paperId, modelId, filter)) {
            return AcadConvert::kMalformed;
        }
        // A paper space that holds something names its sheet.
        const bool paperUsed = !ViewportsOn(filter, QByteArray()).empty() ||
                               m_document.GetNextFeatureRecordID(paperId, -1, 0) != -1;
        // The paper keeps its present name when a drawing of the layout's name already exists.
        if (!activeLayoutName.isEmpty() && paperUsed &&
            m_document.ChangeDrawingFeature(activeLayoutName) == nullptr) {
            m_document.SetDrawingName(paperId, activeLayoutName, 0);
        }
        // Each further paper shows only the viewports of its own block. One without viewports is
        // just sized, as LayOutViewports accepts an empty list.
        for (const auto& [id, layout] : layoutPapers) {
            Paper2dFeature paper;
            if (!SizePaper(id, layout->limitsMin, layout->limitsMax, paper) ||
                !LayOutViewports(id, modelId, ViewportsOn(filter, layout->block))) {
                return AcadConvert::kMalformed;
            }
        }
        // Placing the layouts and naming the papers came after the first clearing, so the history
        // is cleared once more.
        m_document.ClearUndoRedoHistory();
    }
    notify(NotifyProgressInfo::kStageStep, kProgressUpper);
    // The paper (or the model space read into it) is the drawing to show,
    // the other layouts' papers after it.
    const QString name = m_document.GetActiveDrawingFeature()->GetDrawingName();
    QStringList names{name};
    for (const auto& [id, layout] : layoutPapers) {
        names << m_document.ChangeDrawingFeature(id)->GetDrawingName();
    }
    m_setting.SetReadDrawings(name, names);
    return AcadConvert::kDone;
}

void DxfReader::MakeGroups(const std::vector<std::vector<QByteArray>>& groups,
                           const std::map<long long, std::vector<RecordId>>& recordsByHandle) {
    for (const std::vector<QByteArray>& handles : groups) {
        // The records of one drawing the group's entities became, in the
        // group's order; members elsewhere or of other kinds stay as they are.
        std::vector<RecordId> ids;
        RecordId drawingId = kNoRecord;
        for (const QByteArray& handle : handles) {
            bool parsed = false;
            // Handles are hexadecimal text: "1F" looks up 31. A handle that does not parse gives
            // 0, and the test below discards whatever that finds.
            const auto found = recordsByHandle.find(handle.toLongLong(&parsed, 16));
            if (!parsed || found == recordsByHandle.end()) {
                continue;
            }
            for (const RecordId id : found->second) {
                const RecordId owner = m_document.GetFeatureDrawingID(id);
                // The first record found fixes the drawing. Later records of another drawing are
                // passed over, as are records already listed, so a handle named twice adds its
                // records once.
                if (owner == kNoRecord || (drawingId != kNoRecord && owner != drawingId) ||
                    std::find(ids.begin(), ids.end(), id) != ids.end()) {
                    continue;
                }
                drawingId = owner;
                ids.push_back(id);
            }
        }
        if (ids.empty()) {
            continue;
        }
        DrawGroup2dFeature group;
        for (const RecordId id : ids) {
            group.AddFeature(m_document.GetFeature(id));
        }
        m_document.BeginUndoOperation();
        // The single features are deleted only after the group holding them was added; if adding
        // fails, they stay in the drawing ungrouped.
        if (m_document.AddFeature(&group, drawingId, 0) > 0) {
            for (const RecordId id : ids) {
                m_document.DeleteFeature(id, 0);
            }
        }
        m_document.EndUndoOperation();
    }
}

bool DxfReader::SizePaper(RecordId paperId, const DxfGroupFilter::Limits& low,
                          const DxfGroupFilter::Limits& high, Paper2dFeature& paper) {
    // Every value other than portrait counts as landscape.
    const int orientation =
        m_setting.PaperOrientType == kPaperPortrait ? kPaperPortrait : kPaperLandscape;
    paper.SetPaperOrientation(orientation);
    // A laid-out paper space brings its sheet: the paper limits.
    const double limitsX = low && high ? high->first - low->first : 0.0;
    const double limitsY = low && high ? high->second - low->second : 0.0;
    // Missing limits count as 0 and fail this test. Limits of (0, 0) to (420, 297) give a sheet of
    // 420 x 297, while a side of 1 or less, or of 1e5 or more, falls back to the setting's paper.
    if (limitsX > 1.0 && limitsY > 1.0 && limitsX < 1e5 && limitsY < 1e5) {
        paper.SetPaperSize(limitsX, limitsY);
    } else if (m_setting.PaperType >= kPaperA0 && m_setting.PaperType < kPaperFree) {
        paper.SetPaperSizeType(m_setting.PaperType);
    } else if (paper.SetPaperSize(m_setting.PaperSizeX, m_setting.PaperSizeY) == 0) {
        return false;
    }
    // The caller's paper object is filled as well, so PlaceModelSpace can read the resulting width
    // and height from it.
    return m_document.SetPaperSize(paperId, paper.GetPaperWidth(), paper.GetPaperHeight(),
                                   paper.GetPaperSizeType(), paper.GetPaperOrientation(), 0) != 0;
}

bool DxfReader::PlaceModelSpace(RecordId paperId, RecordId modelId, const DxfGroupFilter& filter) {
    const std::vector<DxfGroupFilter::Viewport> viewports = ViewportsOn(filter, QByteArray());
    const bool laidOut = !viewports.empty();
    Paper2dFeature paper;
    // Without viewports the limits are passed empty, which makes SizePaper use the setting's
    // paper.
    if (!SizePaper(paperId, laidOut ? filter.GetPaperLimitsMin() : DxfGroupFilter::Limits(),
                   laidOut ? filter.GetPaperLimitsMax() : DxfGroupFilter::Limits(), paper)) {
        return false;
    }
    if (laidOut) {
        return LayOutViewports(paperId, modelId, viewports);
    }

    const TqGeBndBox2d extents = DrawingExtents(m_document, modelId);
    const double width = paper.GetPaperWidth();
    const double height = paper.GetPaperHeight();
    // Margins of at most half the sheet keep the room for the drawing from going negative.
    const double marginX = std::clamp(m_setting.PaperMarginX, 0.0, width / 2.0);
    const double marginY = std::clamp(m_setting.PaperMarginY, 0.0, height / 2.0);
    std::pair<double, double> scale(m_setting.ScaleNumerator, m_setting.ScaleDenominator);
    // Written as a negated comparison so that NaN is replaced too, along with zero and negative
    // values.
    if (m_setting.AutoScale != 0 || !(scale.first > 0.0) || !(scale.second > 0.0)) {
        scale = extents.IsVoid() ? std::make_pair(1.0, 1.0)
                                 : FittingScale(extents.GetWidth(), extents.GetHeight(),
                                                width - 2.0 * marginX, height - 2.0 * marginY);
    }
    const double factor = scale.first / scale.second;
    // The extents' lower left corner at the margins, or their centre at the
    // paper's centre.
    TqGePnt2d origin(marginX, marginY);
    if (!extents.IsVoid()) {
        const TqGePnt2d anchor =
            m_setting.PartLayoutOrgPointType == 1 ? extents.GetCenter() : extents.GetMinPoint();
        const TqGePnt2d target = m_setting.PartLayoutOrgPointType == 1
                                     ? TqGePnt2d(width / 2.0, height / 2.0)
                                     : TqGePnt2d(marginX, marginY);
        // A layout maps a model point to the paper as point times factor plus origin. At 1:20 with
        // margins of 10 and the lower left corner at (1000, 500), the origin becomes (10 - 50, 10
        // - 25) = (-40, -15).
        origin = TqGePnt2d(target.X() - anchor.X() * factor, target.Y() - anchor.Y() * factor);
    }

    // The cast relies on paperId being a paper: a model drawing is added only when the active
    // drawing is one.
    const auto* sheet =
        static_cast<const Paper2dFeature*>(m_document.ChangeDrawingFeature(paperId));
    const DrawingFeatureBase* model = m_document.ChangeDrawingFeature(modelId);
    PartDrawingLayout layout;
    layout.SetPaperID(paperId);
    layout.SetDrawingID(modelId);
    layout.SetLayoutName(sheet->GetNewPartLayoutName(model->GetDrawingName()));
    if (layout.SetOrigin(origin) == 0 ||
        layout.SetScale(scale.first, scale.second, 0, scale.first, scale.second) == 0) {
        return false;
    }
    return m_document.AddPartLayout(layout, -1, 0) != kNoRecord;
}

bool DxfReader::LayOutViewports(RecordId paperId, RecordId modelId,
                                const std::vector<DxfGroupFilter::Viewport>& viewports) {
    const auto* sheet =
        static_cast<const Paper2dFeature*>(m_document.ChangeDrawingFeature(paperId));
    const DrawingFeatureBase* model = m_document.ChangeDrawingFeature(modelId);
    for (const DxfGroupFilter::Viewport& viewport : viewports) {
        // The scale as a ratio with one side 1, whole where it nearly is.
        const double factor = viewport.height / viewport.viewHeight;
        // A viewport 200 high showing 10000 units has the factor 0.02 and so the scale 1:50.
        std::pair<double, double> scale =
            factor >= 1.0 ? std::make_pair(factor, 1.0) : std::make_pair(1.0, 1.0 / factor);
        // Removes rounding noise, so 49.99999 becomes 50 while 33.4 stays as it is.
        for (double* side : {&scale.first, &scale.second}) {
            if (std::fabs(*side - std::round(*side)) < 1e-6 * *side) {
                *side = std::round(*side);
            }
        }
        PartDrawingLayout layout;
        layout.SetPaperID(paperId);
        layout.SetDrawingID(modelId);
        layout.SetLayoutName(sheet->GetNewPartLayoutName(model->GetDrawingName()));
        if (layout.SetScale(scale.first, scale.second, 0, scale.first, scale.second) == 0 ||
            layout.SetAngle(viewport.twist) == 0) {
            return false;
        }
        // The view's centre at the viewport's centre.
        TqGePnt2d shown(viewport.viewCentre.first, viewport.viewCentre.second);
        // Scale and angle must be set by now, while the origin is still that of a new layout,
        // taken as zero. At 1:50 without twist a view centre of (5000, 2500) becomes (100, 50);
        // for a viewport centred at (210, 148) the origin is then (110, 98).
        layout.ConvertPointLocalToWorld(shown);
        if (layout.SetOrigin(TqGePnt2d(viewport.centre.first - shown.X(),
                                       viewport.centre.second - shown.Y())) == 0) {
            return false;
        }
        // Clipped to the viewport's frame.
        TqArrayOfGePnt2d frame;
        // The corners run counterclockwise from the lower left.
        for (const auto& [dx, dy] : {std::pair(-1.0, -1.0), std::pair(1.0, -1.0),
                                     std::pair(1.0, 1.0), std::pair(-1.0, 1.0)}) {
            TqGePnt2d corner(viewport.centre.first + dx * viewport.width / 2.0,
                             viewport.centre.second + dy * viewport.height / 2.0);
            // The region is given in model coordinates, so this conversion needs the final scale,
            // angle and origin. At 1:50 a frame 200 wide covers 10000 units of the model.
            layout.ConvertPointWorldToLocal(corner);
            frame.Add(corner);
        }
        if (layout.SetPolygonRegion(frame) == 0 ||
            m_document.AddPartLayout(layout, -1, 0) == kNoRecord) {
            return false;
        }
    }
    return true;
}
