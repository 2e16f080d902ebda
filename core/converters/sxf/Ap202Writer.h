#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SfcWriter.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QByteArray>
#include <QString>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

class Draw2dDocument;

// Writes one paper of a document as a P21 file of STEP AP202 entities, the
// form other SXF programs read. The features are the SFC writer's records
// (so the break-up settings and the part drawings apply alike), each turned
// into the entity chain SXF programs use: a styled item whose style is a
// presentation style assignment of a curve or text style and whose item is
// the geometry on its points and placements; the layers are presentation
// layer assignments of their items, the sheet a drawing sheet revision sized
// by a planar box and titled by a draughting title. Texts go out in the
// standard's escapes, so the file is plain ASCII.
class DADURERUZ_API Ap202Writer {
public:
    Ap202Writer(const Draw2dDocument& document, RecordId paperId)
        : m_document(document), m_paperId(paperId) {}

    void SetBreakUp(const SfcWriter::BreakUp& breakUp) { m_breakUp = breakUp; }
    // False when paperId names no paper.
    bool Write(QByteArray& out, const QString& fileName);
    // Features of kinds neither form has a record for, and records of kinds
    // this form does not write yet.
    int GetSkippedCount() const { return m_skipped; }

private:
    // The record's codes: layer, colour, line type and width.
    struct Codes {
        int layer = 0;
        int color = 1;
        int lineType = 1;
        int width = 1;
    };

    // Each record in the SFC writer's order; false for one not written.
    bool TakeRecord(const SxfRecord& record);
    void FlushCurves();
    bool WriteRecord(const SxfRecord& record);
    static bool IsCurveRecord(const QByteArray& name);
    // The geometry of a curve record, empty for a record of another kind.
    QByteArray CurveGeometry(const SxfRecord& record);
    void WriteCompositeCurve(const SxfRecord& record);
    // Solid fills and line hatchings of composite curves.
    bool WriteFill(const SxfRecord& record);
    bool WriteTableRecord(const SxfRecord& record);
    bool WriteCurve(const SxfRecord& record, const Codes& codes);
    // The styled text of the fields of args from first (font, text, point,
    // height, width, spacing, angle, slant, base point, direction).
    QByteArray TextItem(const std::vector<QByteArray>& args, std::size_t first, int layer,
                        int color, const QByteArray& name, bool onSheet);
    bool WritePointMarker(const SxfRecord& record);
    // Linear, radius and diameter dimensions: the dimension line, the
    // projection lines, the value and the arrows, as one dimension and its
    // callout.
    bool WriteDimension(const SxfRecord& record, const Codes& codes);
    // Labels and balloons: the leader, a balloon's circle, the text and the
    // arrow at the leader's first point, as one leader directed callout.
    bool WriteLeader(const SxfRecord& record, const Codes& codes);
    // A polyline of a record's x and y lists, its points kept where asked.
    QByteArray PolylineItem(const QByteArray& xList, const QByteArray& yList,
                            std::vector<double>* xs = nullptr, std::vector<double>* ys = nullptr);
    // The presentation style assignment of no style, shared.
    QByteArray NullStyle();
    // A line from (x1,y1) to (x2,y2) on a line through the base point
    // (the start where it is not a number).
    QByteArray LineItem(double x1, double y1, double x2, double y2, double baseX = std::nan(""),
                        double baseY = std::nan(""));
    // The arrow of the fields of args at "at" (code, in or out, x, y,
    // scale) pointing along (dx,dy), on curve; empty where there is none.
    // The first arrow's style is kept in sharedStyle for the second.
    QByteArray Terminator(const std::vector<QByteArray>& args, std::size_t at, int color,
                          const QByteArray& curve, double dx, double dy, const QByteArray& name,
                          QByteArray& sharedStyle);
    // A drawing part: the items drawn since the previous one, as a
    // subfigure representation its placements map.
    void WritePartDefinition(const SxfRecord& record);
    bool WritePartPlacement(const SxfRecord& record);
    QByteArray ExternalSource();
    void WriteSheet(const SxfRecord& record);
    void WriteLayers();

    // "#n" of a new instance of entity text.
    QByteArray Add(const QByteArray& entity);
    QByteArray Point(double x, double y);
    QByteArray Placement(double x, double y, double radians);
    QByteArray Colour(int code);
    QByteArray CurveFont(int code);
    QByteArray Width(int code);
    // The presentation style assignment of a curve style, shared.
    QByteArray CurveStyle(const Codes& codes);
    QByteArray CurveStyleOnly(const Codes& codes);
    QByteArray TextFont();
    QByteArray TextStyle(int color, double height, double width, double slantDegrees,
                         double rotationDegrees, double spacing);
    QByteArray LengthUnit();
    // The styled item of item on layer code layer, as an annotation curve
    // or text occurrence.
    void Styled(const QByteArray& item, const QByteArray& styleAssignment, int layer, bool text);
    // "(parts REPRESENTATION_ITEM(name) STYLED_ITEM(styles, item) tail)".
    QByteArray StyledInstance(const QByteArray& parts, const QByteArray& name,
                              const QByteArray& styles, const QByteArray& item,
                              const QByteArray& tail = {});
    // A drawn item, listed by its layer and, unless it is part of a
    // dimension, label or balloon, by the sheet.
    void AddToLayer(const QByteArray& styled, int layer, bool onSheet = true);

    const Draw2dDocument& m_document;
    RecordId m_paperId;
    SfcWriter::BreakUp m_breakUp;
    int m_skipped = 0;

    // Curves before a composite curve may be its members: held until the
    // next record tells. Composite curves by their number, 1 first.
    static constexpr std::size_t kMaxPendingCurves = 65536;
    struct CompositeCurve {
        QByteArray curve;
        double insideX = 0.0;
        double insideY = 0.0;
    };
    std::vector<SxfRecord> m_pendingCurves;
    std::vector<CompositeCurve> m_compositeCurves;
    int m_unwritten = 0;
    QByteArray m_data;
    long long m_nextInstance = 1;
    // The SFC tables by their codes, in code order.
    std::vector<std::tuple<int, int, int>> m_userColors;
    std::vector<std::pair<QString, std::vector<double>>> m_userLineTypes;
    std::vector<double> m_userWidths;
    std::vector<std::pair<QString, bool>> m_layers;
    std::vector<std::vector<QByteArray>> m_layerItems;
    std::vector<QByteArray> m_drawnItems;
    // Where the items of the drawing part being written start in
    // m_drawnItems; each part's map and full name by its SFC name.
    std::size_t m_partStart = 0;
    struct PartMap {
        QByteArray map;
        QString name;
    };
    std::map<QByteArray, PartMap> m_partMaps;
    QByteArray m_partOrigin;
    QByteArray m_partContext;
    QByteArray m_externalSource;
    // Instances written once and shared.
    std::map<int, QByteArray> m_colours;
    std::map<int, QByteArray> m_curveFonts;
    std::map<int, QByteArray> m_widths;
    std::map<std::tuple<int, int, int>, QByteArray> m_curveStyles;
    std::map<std::tuple<int, double, double, double, double, double>, QByteArray> m_textStyles;
    QByteArray m_textFont;
    QByteArray m_lengthUnit;
    QByteArray m_nullStyle;
};
