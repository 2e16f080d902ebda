#include "core/converters/dxf/DxfReader.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfGroupFilter.h"
#include "core/converters/dxf/DxfImportAdapter.h"
#include "core/converters/dxf/DxfTextDecoder.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

#include <dl_dxf.h>

#include <QFile>

#include <algorithm>
#include <exception>
#include <istream>
#include <streambuf>
#include <string>
#include <utility>

namespace {

// The filter pass runs over 0..kFilterShare of the progress range, the
// dxflib pass over the rest.
constexpr int kFilterShare = 50;
constexpr int kProgressUpper = 100;

// Hands the filtered stream to dxflib in slices of about 1 %, reporting
// the position before each; a cancel ends the stream, which ends dxflib's
// reading.
class SlicedStreamBuffer final : public std::streambuf {
public:
    SlicedStreamBuffer(const std::string& data, std::function<bool(std::size_t)> progress)
        : m_data(data),
          m_slice(std::max<std::size_t>(data.size() / 100, 1)),
          m_progress(std::move(progress)) {}

    bool IsCancelled() const { return m_cancelled; }

protected:
    int_type underflow() override {
        if (gptr() != nullptr && gptr() < egptr()) {
            return traits_type::to_int_type(*gptr());
        }
        if (m_cancelled || m_position >= m_data.size()) {
            return traits_type::eof();
        }
        if (!m_progress(m_position)) {
            m_cancelled = true;
            return traits_type::eof();
        }
        char* begin = const_cast<char*>(m_data.data()) + m_position;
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
    pos_type Rewind() {
        m_position = 0;
        setg(nullptr, nullptr, nullptr);
        return pos_type(0);
    }

    const std::string& m_data;
    std::size_t m_slice;
    std::function<bool(std::size_t)> m_progress;
    std::size_t m_position = 0;
    bool m_cancelled = false;
};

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
    return ReadData(file.readAll());
}

int DxfReader::ReadData(const QByteArray& data) {
    int position = -1;
    const auto notify = [this, &position](int stage, int value) -> bool {
        if (m_progress == nullptr) {
            return true;
        }
        if (stage == NotifyProgressInfo::kStageStep) {
            value = std::min(value, kProgressUpper);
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
        return m_progress(&info, m_progressData) != 0 || stage != NotifyProgressInfo::kStageStep;
    };
    notify(NotifyProgressInfo::kStageBegin, 0);
    notify(NotifyProgressInfo::kStageRange, 0);
    const int result = Import(data, notify);
    notify(NotifyProgressInfo::kStageEnd, kProgressUpper);
    return result;
}

int DxfReader::Import(const QByteArray& data, const std::function<bool(int, int)>& notify) {
    const qsizetype size = std::max<qsizetype>(data.size(), 1);
    DxfGroupFilter filter;
    filter.SetWidePolylinesAsHatches(m_setting.ConvWPolylineToHatch != 0);
    const DxfGroupFilter::Result filtered = filter.Run(data, [&](qsizetype done) {
        return notify(NotifyProgressInfo::kStageStep, static_cast<int>(done * kFilterShare / size));
    });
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

    if (m_document.GetActiveDrawingFeature() == nullptr) {
        return AcadConvert::kNoDocument;
    }
    const DxfTextDecoder decoder(filter.GetAcadVersion(), filter.GetCodePage());
    DxfImportAdapter adapter(m_document, m_setting, decoder);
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
        if (!buffer.IsCancelled()) {
            adapter.Finish();
        }
    } catch (const std::exception&) {
        read = false;
    }
    m_document.ClearUndoRedoHistory();
    if (buffer.IsCancelled()) {
        return AcadConvert::kCancelled;
    }
    if (!read) {
        return AcadConvert::kMalformed;
    }
    notify(NotifyProgressInfo::kStageStep, kProgressUpper);
    // The model space is the active drawing, and the one drawing to show.
    const QString name = m_document.GetActiveDrawingFeature()->GetDrawingName();
    m_setting.SetReadDrawings(name, QStringList{name});
    return AcadConvert::kDone;
}
