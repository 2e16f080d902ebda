#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SxfTextCodec.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tables/ColorFeatureTable.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <vector>

class Draw2dDocument;
class Feature2dBase;

// Builds a document from the records of an SXF file: the sheet becomes the
// active paper, the layers the document's layers, the colour, line type and
// line width codes the document's numbers, the features features on the
// paper. Tables come first whatever their place in the file, since features
// name them by their code.
class DADURERUZ_API SxfDocumentBuilder {
public:
    enum Result { kOk, kMalformed, kCancelled, kNoDocument };

    // SXF allows 256 layers, 240 user colours, 17 user line types, 7 user widths.
    static constexpr int kMaxLayers = 256;
    static constexpr int kMaxUserColors = 240;
    static constexpr int kMaxUserLineTypes = 17;
    static constexpr int kMaxUserWidths = 7;
    static constexpr int kMaxPolylinePoints = 1'000'000;

    SxfDocumentBuilder(Draw2dDocument& document, const SxfTextCodec& codec)
        : m_document(document), m_codec(codec) {}

    // progress gets the index of the record reached now and then; false cancels.
    Result Build(const std::vector<SxfRecord>& records,
                 const std::function<bool(std::size_t)>& progress = {});
    // The record that stopped a kMalformed build.
    const SxfRecord* GetErrorRecord() const { return m_errorRecord; }
    // How many features of kinds not read yet were passed over.
    int GetSkippedCount() const { return m_skipped; }

private:
    struct Style {
        RecordId layerId = kNoRecord;
        std::int16_t colorNo = 1;
        std::int16_t lineTypeNo = 1;
        std::int16_t lineWidthNo = 1;
    };

    bool ReadTables(const std::vector<SxfRecord>& records);
    bool ReadSheet(const SxfRecord& record);
    bool ReadLayer(const SxfRecord& record);
    bool ReadFeature(const SxfRecord& record, bool& added);
    bool ReadStyle(const SxfRecord& record, bool withLineType, Style& style) const;
    bool AddStyled(Feature2dBase& feature, const Style& style);
    std::int16_t DocumentColorNo(std::uint32_t rgb);
    std::int16_t NearestLineWidthNo(double width) const;

    Draw2dDocument& m_document;
    const SxfTextCodec& m_codec;
    RecordId m_paperId = kNoRecord;
    std::vector<RecordId> m_layers;
    // Codes 1.. of the file to the document's numbers.
    std::vector<std::int16_t> m_colors;
    std::vector<std::int16_t> m_lineTypes;
    std::vector<std::int16_t> m_widths;
    std::int16_t m_nextUserColorNo = 17;
    ColorFeatureTable m_colorTable;
    bool m_colorsChanged = false;
    const SxfRecord* m_errorRecord = nullptr;
    int m_skipped = 0;
    bool m_sheetRead = false;
};
