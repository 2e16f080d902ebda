// The records the filter keeps beside the stream, handed to the adapter's
// entity callbacks with the values and defaults dxflib would give them, so
// that a run of them costs dxflib nothing but the one LINE standing in its
// place.
#include "core/converters/dxf/DxfImportAdapter.h"

#include "core/converters/dxf/ACadConvSetting.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <limits>
#include <mutex>
#include <numbers>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>

namespace {

// An optional minus, digits with at most one point among or after them,
// and an optional exponent: nothing a stream reads otherwise than
// from_chars, and short enough to be in range.
bool IsPlainDecimal(std::string_view text) {
    std::size_t at = text.size() > 0 && text[0] == '-' ? 1 : 0;
    std::size_t digits = 0;
    bool point = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c >= '0' && c <= '9') {
            ++digits;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 || digits > 40) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        std::size_t exponent = 0;
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            ++exponent;
        }
        if (exponent == 0 || exponent > 2) {
            return false;
        }
    }
    return at == text.size();
}

// One record's groups as dxflib keeps them: the last of a repeated code.
class DirectRecordValues {
public:
    explicit DirectRecordValues(const std::vector<std::pair<int, std::string_view>>& groups)
        : m_groups(groups) {}

    bool Has(int code) const { return Find(code) != nullptr; }
    std::string String(int code, const char* fallback) const {
        const std::string_view* value = Find(code);
        return value != nullptr ? std::string(*value) : std::string(fallback);
    }
    int Int(int code, int fallback, int base = 10) const {
        const std::string_view* value = Find(code);
        if (value == nullptr) {
            return fallback;
        }
        // strtol as dxflib reads it, on a terminated copy.
        char text[72];
        const std::size_t length = std::min(value->size(), sizeof text - 1);
        std::copy_n(value->data(), length, text);
        text[length] = '\0';
        char* end = nullptr;
        return static_cast<int>(std::strtol(text, &end, base));
    }
    double Real(int code, double fallback) const {
        const std::string_view* value = Find(code);
        if (value == nullptr) {
            return fallback;
        }
        // A plain decimal number, as the filter writes them, parses to the
        // same nearest double either way; a stream costs more than the rest.
        if (IsPlainDecimal(*value)) {
            double number = 0.0;
            std::from_chars(value->data(), value->data() + value->size(), number);
            return number;
        }
        // As dxflib reads it: a comma taken as the point, then a stream.
        std::string text(*value);
        std::replace(text.begin(), text.end(), ',', '.');
        std::istringstream stream(text);
        double number = 0.0;
        stream >> number;
        return number;
    }

private:
    const std::string_view* Find(int code) const {
        for (auto at = m_groups.rbegin(); at != m_groups.rend(); ++at) {
            if (at->first == code) {
                return &at->second;
            }
        }
        return nullptr;
    }

    const std::vector<std::pair<int, std::string_view>>& m_groups;
};

// Hands each record of the run to hand(type, groups, where), the groups'
// values without the line ends dxflib drops, where the record's bytes.
template <typename Hand>
void ForEachDirectRecord(std::string_view records, const DxfGroupFilter::DirectRun& run,
                         std::vector<std::pair<int, std::string_view>>& groups, const Hand& hand) {
    if (run.begin > run.end || run.end > records.size()) {
        return;
    }
    std::string_view type;
    std::size_t recordStart = run.begin;
    groups.clear();
    std::size_t at = run.begin;
    while (at < run.end) {
        const std::size_t groupStart = at;
        const std::size_t codeEnd = records.find('\n', at);
        if (codeEnd == std::string_view::npos || codeEnd >= run.end) {
            break;
        }
        int code = 0;
        std::from_chars(records.data() + at, records.data() + codeEnd, code);
        const std::size_t valueStart = codeEnd + 1;
        std::size_t valueEnd = records.find('\n', valueStart);
        if (valueEnd == std::string_view::npos || valueEnd > run.end) {
            valueEnd = run.end;
        }
        std::string_view value = records.substr(valueStart, valueEnd - valueStart);
        while (!value.empty() && (value.back() == '\r' || value.back() == '\n')) {
            value.remove_suffix(1);
        }
        at = valueEnd + 1;
        if (code == 0) {
            if (!type.empty()) {
                hand(type, groups, DxfGroupFilter::DirectRun{recordStart, groupStart});
            }
            type = value;
            recordStart = groupStart;
            groups.clear();
        } else {
            groups.emplace_back(code, value);
        }
    }
    if (!type.empty()) {
        hand(type, groups, DxfGroupFilter::DirectRun{recordStart, std::min(at, run.end)});
    }
    groups.clear();
}

// Hands the groups of the one record at where to hand(groups).
template <typename Hand>
void WithRecordAt(std::string_view records, const DxfGroupFilter::DirectRun& where,
                  std::vector<std::pair<int, std::string_view>>& groups, const Hand& hand) {
    ForEachDirectRecord(records, where, groups,
                        [&hand](std::string_view /*type*/,
                                const std::vector<std::pair<int, std::string_view>>& record,
                                const DxfGroupFilter::DirectRun& /*where*/) { hand(record); });
}

// A multi-line text's chunks (3) in order, as the chunk callback takes them.
void AppendDirectMTextChunks(const std::vector<std::pair<int, std::string_view>>& groups,
                             std::string& bytes) {
    for (const auto& [code, value] : groups) {
        if (code == 3) {
            bytes += value;
        }
    }
}

}  // namespace

void DxfImportAdapter::ReadDirectRun(std::size_t index) {
    if (m_directRecords == nullptr || m_directRuns == nullptr || index >= m_directRuns->size()) {
        return;
    }
    // The scratch is the adapter's, so a run allocates nothing; records are
    // handed one at a time, never from within another.
    std::vector<std::pair<int, std::string_view>> groups;
    groups.swap(m_directGroups);
    ForEachDirectRecord(
        *m_directRecords, (*m_directRuns)[index], groups,
        [this](std::string_view type, const std::vector<std::pair<int, std::string_view>>& record,
               const DxfGroupFilter::DirectRun& /*where*/) { HandDirectRecord(type, record); });
    groups.swap(m_directGroups);
}

std::optional<DxfImportAdapter::DimensionJob> DxfImportAdapter::DimensionOfRecord(
    const std::vector<std::pair<int, std::string_view>>& groups) {
    const DirectRecordValues values(groups);
    DL_DimensionData data(values.Real(10, 0.0), values.Real(20, 0.0), values.Real(30, 0.0),
                          values.Real(11, 0.0), values.Real(21, 0.0), values.Real(31, 0.0),
                          values.Int(70, 0), values.Int(71, 5), values.Int(72, 1),
                          values.Real(41, 1.0), values.String(1, ""), values.String(3, ""),
                          values.Real(53, 0.0));
    data.arrow1Flipped = values.Int(74, 0) == 1;
    data.arrow2Flipped = values.Int(75, 0) == 1;
    const auto point = [&values](int code) {
        return std::array<double, 3>{values.Real(code, 0.0), values.Real(code + 10, 0.0),
                                     values.Real(code + 20, 0.0)};
    };
    const std::array<double, 3> p13 = point(13);
    const std::array<double, 3> p14 = point(14);
    const std::array<double, 3> p15 = point(15);
    DimensionExtra extra;
    switch (values.Int(70, 0) & 0x07) {
        case 0:
            extra = DL_DimLinearData(p13[0], p13[1], p13[2], p14[0], p14[1], p14[2],
                                     values.Real(50, 0.0), values.Real(52, 0.0));
            break;
        case 1:
            extra = DL_DimAlignedData(p13[0], p13[1], p13[2], p14[0], p14[1], p14[2]);
            break;
        case 2: {
            const std::array<double, 3> p16 = point(16);
            extra = DL_DimAngular2LData(p13[0], p13[1], p13[2], p14[0], p14[1], p14[2], p15[0],
                                        p15[1], p15[2], p16[0], p16[1], p16[2]);
            break;
        }
        case 3:
            extra = DL_DimDiametricData(p15[0], p15[1], p15[2], values.Real(40, 0.0));
            break;
        case 4:
            extra = DL_DimRadialData(p15[0], p15[1], p15[2], values.Real(40, 0.0));
            break;
        case 5:
            extra = DL_DimAngular3PData(p13[0], p13[1], p13[2], p14[0], p14[1], p14[2], p15[0],
                                        p15[1], p15[2]);
            break;
        case 6:
            extra = DL_DimOrdinateData(p13[0], p13[1], p13[2], p14[0], p14[1], p14[2],
                                       (values.Int(70, 0) & 64) == 64);
            break;
        default:
            return std::nullopt;  // dxflib passes no such kind on
    }
    return DimensionJob{std::move(data), std::move(extra)};
}

void DxfImportAdapter::CollectAheadJobs() {
    m_aheadJobsCollected = true;
    if (m_directRecords == nullptr || m_directRuns == nullptr || m_directEntities == nullptr) {
        return;
    }
    // Where each dimension's, hatch's and text's record lies, in the file's
    // order; the builders parse them, so that what waits for them is a few
    // bytes each.
    m_dimensionJobs.assign(m_dimensionValues != nullptr ? m_dimensionValues->size() : 0, kNoJob);
    m_hatchJobs.assign(m_hatchBoundaries != nullptr ? m_hatchBoundaries->size() : 0, kNoJob);
    m_textJobs.assign(m_textValues != nullptr ? m_textValues->size() : 0, kNoJob);
    m_mtextJobs.assign(m_mtextValues != nullptr ? m_mtextValues->size() : 0, kNoJob);
    for (const DxfGroupFilter::DirectEntity& entity : *m_directEntities) {
        std::vector<std::size_t>* jobs = &m_dimensionJobs;
        switch (entity.kind) {
            case AheadKind::kDimension:
                break;
            case AheadKind::kHatch:
                jobs = &m_hatchJobs;
                break;
            case AheadKind::kText:
                jobs = &m_textJobs;
                break;
            case AheadKind::kMText:
                if (m_setting.ResolveMtext != 0) {
                    continue;  // broken into lines, it is made at the callback
                }
                jobs = &m_mtextJobs;
                break;
        }
        const std::size_t handle = entity.handle;
        if (handle < 1 || handle > jobs->size() || (*jobs)[handle - 1] != kNoJob ||
            entity.where.end > m_directRecords->size()) {
            continue;
        }
        // An attribute's text changes what the callback holds: it is made
        // there.
        if (entity.kind == AheadKind::kText && (*m_textValues)[handle - 1].attribute != 0) {
            continue;
        }
        (*jobs)[handle - 1] = m_aheadJobs.size();
        m_aheadJobs.push_back(&entity);
    }
}

DxfImportAdapter::PreparedHatch DxfImportAdapter::PrepareHatchOfRecord(
    const DxfGroupFilter::DirectRun& where, std::vector<std::pair<int, std::string_view>>& groups,
    bool& built) const {
    built = false;
    PreparedHatch prepared;
    WithRecordAt(
        *m_directRecords, where, groups,
        [&](const std::vector<std::pair<int, std::string_view>>& record) {
            const DirectRecordValues values(record);
            // As the callbacks read it: seen from below when its extrusion
            // points down, the island style before the pattern's name.
            const bool mirrored = values.Real(230, 1.0) < 0.0;
            const std::string pattern = values.String(2, "");
            const std::size_t separator = pattern.find(DxfGroupFilter::kHatchStyleSeparator);
            const int islandStyle =
                separator != std::string::npos && separator > 0
                    ? std::clamp(
                          QByteArray(pattern.data(), static_cast<qsizetype>(separator)).toInt(), 0,
                          2)
                    : 0;
            std::vector<Region2dFeature> loops;
            const bool broken = !HatchLoopsOf(values.Int(5, -1, 16), loops);
            prepared = PrepareHatch(std::move(loops), broken, mirrored, islandStyle);
            built = true;
        });
    return prepared;
}

DL_TextData DxfImportAdapter::TextDataOfRecord(
    const std::vector<std::pair<int, std::string_view>>& groups) {
    // A text's alignment point when the record gives none.
    constexpr double kNoTextPoint = std::numeric_limits<double>::quiet_NaN();
    const DirectRecordValues values(groups);
    return DL_TextData(values.Real(10, 0.0), values.Real(20, 0.0), values.Real(30, 0.0),
                       values.Real(11, kNoTextPoint), values.Real(21, kNoTextPoint),
                       values.Real(31, kNoTextPoint), values.Real(40, 2.5), values.Real(41, 1.0),
                       values.Int(71, 0), values.Int(72, 0), values.Int(73, 0),
                       values.String(1, ""), values.String(7, ""),
                       (values.Real(50, 0.0) * 2 * std::numbers::pi) / 360.0);
}

DL_MTextData DxfImportAdapter::MTextDataOfRecord(
    const std::vector<std::pair<int, std::string_view>>& groups) {
    const DirectRecordValues values(groups);
    // The angle is left at 0: the direction the filter keeps gives it.
    return DL_MTextData(values.Real(10, 0.0), values.Real(20, 0.0), values.Real(30, 0.0),
                        values.Real(11, 0.0), values.Real(21, 0.0), values.Real(31, 0.0),
                        values.Real(40, 2.5), values.Real(41, 0.0), values.Int(71, 1),
                        values.Int(72, 1), values.Int(73, 1), values.Real(44, 1.0),
                        values.String(1, ""), values.String(7, ""), 0.0);
}

DxfImportAdapter::PreparedText DxfImportAdapter::PrepareMTextOfRecord(
    const DxfGroupFilter::DirectRun& where, std::vector<std::pair<int, std::string_view>>& groups,
    bool& built) const {
    built = false;
    PreparedText prepared;
    WithRecordAt(*m_directRecords, where, groups,
                 [&](const std::vector<std::pair<int, std::string_view>>& record) {
                     if (!m_builderTextSetting) {
                         return;  // left to the callback
                     }
                     DL_MTextData data = MTextDataOfRecord(record);
                     FilterMText(DirectRecordValues(record).Int(5, -1, 16), data);
                     std::string bytes;
                     AppendDirectMTextChunks(record, bytes);
                     bytes += data.text;
                     prepared = PrepareMText(data, bytes, *m_builderTextSetting);
                     built = true;
                 });
    return prepared;
}

DxfImportAdapter::PreparedText DxfImportAdapter::PrepareTextOfRecord(
    const DxfGroupFilter::DirectRun& where, std::vector<std::pair<int, std::string_view>>& groups,
    bool& built) const {
    built = false;
    PreparedText prepared;
    WithRecordAt(
        *m_directRecords, where, groups,
        [&](const std::vector<std::pair<int, std::string_view>>& record) {
            const DirectRecordValues values(record);
            DL_TextData data = TextDataOfRecord(record);
            if (FilterText(values.Int(5, -1, 16), data) != nullptr || !m_builderTextSetting) {
                return;  // left to the callback
            }
            // Seen from below when its extrusion points down, as the
            // callback's style reads it.
            prepared =
                PrepareText(data, values.Real(230, 1.0) < 0.0, nullptr, *m_builderTextSetting);
            built = true;
        });
    return prepared;
}

std::unique_ptr<Dimension2dFeatureBase> DxfImportAdapter::BuildDimensionOfRecord(
    const DxfGroupFilter::DirectRun& where, int handle, const DimensionSetting* setting,
    std::vector<std::pair<int, std::string_view>>& groups, bool& built) const {
    built = false;
    std::unique_ptr<Dimension2dFeatureBase> feature;
    WithRecordAt(*m_directRecords, where, groups,
                 [&](const std::vector<std::pair<int, std::string_view>>& record) {
                     std::optional<DimensionJob> job = DimensionOfRecord(record);
                     if (!job) {
                         return;
                     }
                     FilterDimension(handle, job->data, job->extra);
                     feature = BuildDimension(job->data, job->extra, handle, setting);
                     built = true;
                 });
    return feature;
}

// Worker threads that build the dimensions and texts and prepare the
// hatches in the file's order, never more than a window ahead of the one
// taken last; they live for the whole read, so each keeps the fonts it
// measured.
struct DxfImportAdapter::DimensionBuilders {
    static constexpr std::size_t kWindow = 256;
    static constexpr std::size_t kMaxThreads = 3;
    static constexpr std::size_t kNoIndex = std::numeric_limits<std::size_t>::max();
    struct Slot {
        std::size_t index = kNoIndex;
        bool built = false;
        std::unique_ptr<Dimension2dFeatureBase> feature;
        PreparedHatch hatch;
        PreparedText text;
    };

    std::mutex mutex;
    // Wakes sleeping builders once half the window is free again, and the
    // reader when the job it waits for is done: a wake for every job would
    // cost more than doing it.
    std::condition_variable forBuilders;
    std::condition_variable forReader;
    std::size_t next = 0;      // the next job to do
    std::size_t consumed = 0;  // every job below is taken or passed by
    std::size_t waitingFor = kNoIndex;
    int sleeping = 0;
    bool stop = false;
    std::vector<Slot> slots = std::vector<Slot>(kWindow);
    std::vector<std::thread> threads;

    void Work(const DxfImportAdapter& adapter) {
        const std::vector<AheadJob>& jobs = adapter.m_aheadJobs;
        std::vector<std::pair<int, std::string_view>> groups;
        const DimensionSetting* setting =
            adapter.m_builderSetting ? &*adapter.m_builderSetting : nullptr;
        while (true) {
            std::size_t index = 0;
            {
                std::unique_lock<std::mutex> lock(mutex);
                while (!stop && !(next < jobs.size() && next < consumed + kWindow)) {
                    ++sleeping;
                    forBuilders.wait(lock);
                    --sleeping;
                }
                if (stop) {
                    return;
                }
                index = next++;
            }
            Slot done;
            done.index = index;
            try {
                const DxfGroupFilter::DirectEntity& job = *jobs[index];
                if (job.kind == AheadKind::kHatch) {
                    done.hatch = adapter.PrepareHatchOfRecord(job.where, groups, done.built);
                } else if (job.kind == AheadKind::kText) {
                    done.text = adapter.PrepareTextOfRecord(job.where, groups, done.built);
                } else if (job.kind == AheadKind::kMText) {
                    done.text = adapter.PrepareMTextOfRecord(job.where, groups, done.built);
                } else {
                    done.feature = adapter.BuildDimensionOfRecord(
                        job.where, static_cast<int>(job.handle), setting, groups, done.built);
                }
            } catch (const std::exception&) {
                // Left to the callback, which meets the failure in order.
                done.built = false;
            }
            bool awaited = false;
            {
                const std::lock_guard<std::mutex> lock(mutex);
                // A late result of one passed by never covers a later one.
                Slot& slot = slots[index % kWindow];
                if (slot.index == kNoIndex || slot.index < index) {
                    slot = std::move(done);
                }
                awaited = waitingFor == index;
            }
            if (awaited) {
                forReader.notify_one();
            }
        }
    }

    // Wakes the sleeping builders when the window has room for a batch.
    void WakeBuilders(bool always) {
        if (sleeping > 0 && (always || next + kWindow / 2 <= consumed + kWindow)) {
            forBuilders.notify_all();
        }
    }

    // The job of that index, waited for when not done yet; built false
    // when it was passed by (asked again, or out of order).
    Slot Take(std::size_t index) {
        std::unique_lock<std::mutex> lock(mutex);
        if (index < consumed) {
            return Slot();
        }
        Slot& slot = slots[index % kWindow];
        if (slot.index != index) {
            // Jobs passed by are never asked for.
            const bool jumped = index > consumed || next < index;
            consumed = index;
            next = std::max(next, index);
            WakeBuilders(jumped);
            waitingFor = index;
            forReader.wait(lock, [&] { return slot.index == index; });
            waitingFor = kNoIndex;
        }
        Slot taken = std::move(slot);
        slot.index = index;
        slot.built = false;
        consumed = index + 1;
        WakeBuilders(false);
        return taken;
    }
};

void DxfImportAdapter::DimensionBuildersDeleter::operator()(DimensionBuilders* builders) const {
    delete builders;
}

void DxfImportAdapter::StopBuildingAhead() {
    if (m_builders == nullptr) {
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(m_builders->mutex);
        m_builders->stop = true;
    }
    m_builders->forBuilders.notify_all();
    for (std::thread& thread : m_builders->threads) {
        thread.join();
    }
    m_builders.reset();
}

std::size_t DxfImportAdapter::AheadJobOf(const std::vector<std::size_t>& jobs, int handle) {
    if (!m_aheadJobsCollected) {
        CollectAheadJobs();
        // A few are not worth the threads.
        constexpr std::size_t kFewJobs = 64;
        const unsigned cores = std::thread::hardware_concurrency();
        const std::size_t threads =
            std::min<std::size_t>(DimensionBuilders::kMaxThreads, cores > 1 ? cores - 1 : 0);
        if (m_aheadJobs.size() >= kFewJobs && threads > 0) {
            const DimensionSetting* own = m_document.GetDimensionSetting();
            if (own != nullptr) {
                m_builderSetting = *own;
            }
            if (const TextSetting* text = m_document.GetTextSetting()) {
                m_builderTextSetting = *text;
            }
            m_builders.reset(new DimensionBuilders());
            for (std::size_t i = 0; i < threads; ++i) {
                m_builders->threads.emplace_back(
                    [builders = m_builders.get(), this] { builders->Work(*this); });
            }
        }
    }
    if (m_builders == nullptr || handle < 1 || static_cast<std::size_t>(handle) > jobs.size()) {
        return kNoJob;
    }
    return jobs[static_cast<std::size_t>(handle) - 1];
}

bool DxfImportAdapter::TakeAheadJob(const std::vector<std::size_t>& jobs, int handle,
                                    std::unique_ptr<Dimension2dFeatureBase>* feature,
                                    PreparedHatch* hatch, PreparedText* text) {
    const std::size_t job = AheadJobOf(jobs, handle);
    if (job == kNoJob) {
        return false;
    }
    DimensionBuilders::Slot slot = m_builders->Take(job);
    if (feature != nullptr) {
        *feature = std::move(slot.feature);
    }
    if (hatch != nullptr) {
        *hatch = std::move(slot.hatch);
    }
    if (text != nullptr) {
        *text = std::move(slot.text);
    }
    return slot.built;
}

bool DxfImportAdapter::TakePrebuiltDimension(int handle,
                                             std::unique_ptr<Dimension2dFeatureBase>& feature) {
    return TakeAheadJob(m_dimensionJobs, handle, &feature, nullptr, nullptr);
}

bool DxfImportAdapter::TakePreparedHatch(int handle, PreparedHatch& hatch) {
    return TakeAheadJob(m_hatchJobs, handle, nullptr, &hatch, nullptr);
}

bool DxfImportAdapter::TakePreparedText(int handle, PreparedText& text) {
    return TakeAheadJob(m_textJobs, handle, nullptr, nullptr, &text);
}

bool DxfImportAdapter::TakePreparedMText(int handle, PreparedText& text) {
    return TakeAheadJob(m_mtextJobs, handle, nullptr, nullptr, &text);
}

void DxfImportAdapter::HandDirectRecord(
    std::string_view type, const std::vector<std::pair<int, std::string_view>>& groups) {
    const DirectRecordValues values(groups);
    // The entity's base values, as dxflib sets them before each entity.
    int width = -1;
    if (values.Has(39) && !values.Has(370)) {
        width = values.Int(39, -1);
    } else if (values.Has(370)) {
        width = values.Int(370, -1);
    }
    DL_Attributes read(values.String(8, "0"), values.Int(62, 256), values.Int(420, -1), width,
                       values.String(6, "BYLAYER"), values.Int(5, -1, 16));
    read.setInPaperSpace(values.Int(67, 0) != 0);
    read.setLinetypeScale(values.Real(48, 1.0));
    setAttributes(read);
    setExtrusion(values.Real(210, 0.0), values.Real(220, 0.0), values.Real(230, 1.0),
                 values.Real(30, 0.0));

    if (type == "LINE") {
        addLine(DL_LineData(values.Real(10, 0.0), values.Real(20, 0.0), values.Real(30, 0.0),
                            values.Real(11, 0.0), values.Real(21, 0.0), values.Real(31, 0.0)));
    } else if (type == "CIRCLE") {
        addCircle(DL_CircleData(values.Real(10, 0.0), values.Real(20, 0.0), values.Real(30, 0.0),
                                values.Real(40, 0.0)));
    } else if (type == "ARC") {
        addArc(DL_ArcData(values.Real(10, 0.0), values.Real(20, 0.0), values.Real(30, 0.0),
                          values.Real(40, 0.0), values.Real(50, 0.0), values.Real(51, 0.0)));
    } else if (type == "TEXT") {
        addText(TextDataOfRecord(groups));
    } else if (type == "MTEXT") {
        for (const auto& [code, value] : groups) {
            if (code == 3) {
                addMTextChunk(std::string(value));
            }
        }
        addMText(MTextDataOfRecord(groups));
    } else if (type == "INSERT") {
        const std::string name = values.String(2, "");
        if (name.empty()) {
            return;  // dxflib passes no insert without a block
        }
        addInsert(DL_InsertData(name, values.Real(10, 0.0), values.Real(20, 0.0),
                                values.Real(30, 0.0), values.Real(41, 1.0), values.Real(42, 1.0),
                                values.Real(43, 1.0), values.Real(50, 0.0), values.Int(70, 1),
                                values.Int(71, 1), values.Real(44, 0.0), values.Real(45, 0.0)));
    } else if (type == "DIMENSION") {
        if (std::optional<DimensionJob> job = DimensionOfRecord(groups)) {
            HandDimension(job->data, std::move(job->extra));
        }
    } else if (type == "HATCH") {
        // Only hatches whose loops lie beside: dxflib's loops left over
        // from an earlier hatch are never taken for them.
        addHatch(DL_HatchData(values.Int(91, 1), values.Int(70, 0) != 0, values.Real(41, 1.0),
                              values.Real(52, 0.0), values.String(2, "")));
    }
}
