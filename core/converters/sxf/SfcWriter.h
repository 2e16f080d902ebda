#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <unordered_map>
#include <vector>

class Draw2dDocument;
class Feature2dBase;
class Feature2dList;
class Image2dFeature;
class Hatch2dFeature;
class Region2dFeature;

// Writes one paper of a document as an SFC file: the ISO 10303-21 frame with
// the sheet, the layers, the user colours and widths, then the features as
// feature comments, texts in Shift-JIS. Feature kinds SXF has no simple form
// for here are counted, not written.
class DADURERUZ_API SfcWriter {
public:
    SfcWriter(const Draw2dDocument& document, RecordId paperId)
        : m_document(document), m_paperId(paperId) {}

    // False when paperId names no paper.
    bool Write(QByteArray& out, const QString& fileName);
    int GetSkippedCount() const { return m_skipped; }
    // The kinds that go out as the lines, arcs, texts and arrows they are
    // drawn with.
    struct BreakUp {
        bool dimensions = false;
        bool leads = false;
        bool balloons = false;
        bool hatches = false;
    };
    void SetBreakUp(const BreakUp& breakUp) { m_breakUp = breakUp; }

    // The paper's first image with a picture, written beside the drawing as
    // TIFF; null when it has none.
    static const Image2dFeature* FirstImage(const Draw2dDocument& document, RecordId paperId);
    static bool WriteTiff(const Image2dFeature& image, const QString& path);

private:
    struct Codes {
        int layer = 1;
        int color = 1;
        int lineType = 1;
        int width = 1;
    };

    void CollectLayers();
    Codes CodesOf(const Feature2dBase& feature);
    int ColorCode(ColorRef color);
    int WidthCode(std::int16_t widthNo);
    int LineTypeCode(std::int16_t lineTypeNo);
    bool WriteFeature(const Feature2dBase& feature, QByteArray& features);
    // member: the feature is part of a composite curve, whose records are
    // polylines rather than lines.
    bool WriteCodedFeature(const Feature2dBase& feature, const Codes& codes, bool member,
                           QByteArray& features);
    // Colour numbers 0 and below (by layer) and unknown ones give byLayer.
    int ColorCodeOfNo(std::int16_t colorNo, int byLayer);
    // The region's members and its composite curve record; the curve's
    // number, 0 when a member cannot be written.
    int WriteCompositeCurve(const Region2dFeature& region, const Codes& codes, bool shown);
    bool WriteHatch(const Hatch2dFeature& hatch, const Codes& codes, QByteArray& features);
    bool WriteParts(const Feature2dList& parts, QByteArray& features);
    // The name of the drawing part written for a component definition, its
    // records written first; "" when it cannot be written.
    QString PartName(RecordId defineId, int depth);
    // A feature with attributes, in the groups that carry them; false, with
    // nothing written, for one without.
    bool WriteAttributed(const Feature2dBase& feature, QByteArray& features);
    void Emit(QByteArray& out, const QByteArray& record);

    const Draw2dDocument& m_document;
    RecordId m_paperId;
    std::vector<RecordId> m_layers;
    std::vector<ColorRef> m_userColors;
    std::vector<double> m_userWidths;
    // The document's numbers of the user line types written, in code order.
    std::vector<std::int16_t> m_userLineTypes;
    long long m_nextInstance = 10;
    int m_skipped = 0;
    int m_compositeCount = 0;
    BreakUp m_breakUp;
    // The drawing parts, written before the paper's features.
    QByteArray m_definitions;
    std::unordered_map<RecordId, QString> m_partNames;
    int m_attributeGroups = 0;
};
