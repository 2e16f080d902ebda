#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/P21InstanceParser.h"
#include "core/converters/sxf/SfcFeatureParser.h"
#include "core/converters/sxf/SxfTextCodec.h"

#include <QByteArray>

#include <functional>
#include <map>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// Turns the STEP entities of an SXF file in its AP202 form into the feature
// records the SFC form holds, so that the one builder makes the document.
// A drawn item there is a styled item: its geometry (a trimmed line, circle
// or ellipse, a circle, an ellipse, a polyline) points at its points and
// placements, its style at a curve style naming a font, a width and a
// colour; the layers are presentation layer assignments listing their
// items; the sheet is a drawing sheet revision with its size as a planar
// box. A text is a literal with extent placed by its baseline, styled by a
// text style with box characteristics and spacing.
//
// The file is outside input: the entities are held in one bounded table,
// every chain is followed a fixed number of steps (so a cycle cannot loop),
// and a reference to a missing entity or one of the wrong kind is a damaged
// file. Styled items of kinds not translated yet become records named by
// their geometry's entity, which the builder counts as kinds not read.
class DADURERUZ_API Ap202Translator {
public:
    using Result = SfcFeatureParser::Result;

    static constexpr qsizetype kMaxEntities = 4'000'000;
    // Distinct entity names kept apart; a file with more is not one of ours.
    static constexpr int kMaxEntityNames = 1024;

    explicit Ap202Translator(const SxfTextCodec& codec) : m_parser(codec) {
        m_parser.SetReadAp202(true);
    }

    // Reads data and translates it; the records are then the tables first,
    // then the features, in the file's order.
    Result Translate(const QByteArray& data, const std::function<bool(qsizetype)>& progress = {});
    const std::vector<SxfRecord>& GetRecords() const { return m_records; }
    qsizetype GetErrorOffset() const { return m_errorOffset; }
    // The entity the damage was found at, empty when the syntax was.
    const QByteArray& GetErrorName() const { return m_errorName; }

private:
    struct Entity {
        int nameIndex = 0;
        std::vector<QByteArray> arguments;
        qsizetype offset = 0;
    };
    struct Codes {
        int layer = 0;
        int color = 0;
        int lineType = 0;
        int width = 0;
    };

    bool Collect(const SxfRecord& record);
    bool TranslateSheet();
    bool TranslateLayers();
    bool TranslateStyledItem(long long id, const Entity& item);
    // The first style among an item's style assignments whose entity name
    // is wanted, or none; false for a broken assignment.
    bool FirstStyle(const QByteArray& styles, const std::function<bool(const QByteArray&)>& wanted,
                    const Entity*& style) const;
    bool CurveCodes(const QByteArray& styles, Codes& codes);
    bool ColorCode(const QByteArray& reference, int& code);
    bool LineTypeCode(const QByteArray& reference, int& code);
    bool WidthCode(const QByteArray& reference, int& code);
    // The start and end angles of a trimmed circle or ellipse and its
    // direction code; a parameter trim is offset by parameterOffset.
    bool TrimAngles(const Entity& trimmed, double parameterOffset,
                    const std::function<bool(double, double, double&)>& pointAngle, double& start,
                    double& end, QByteArray& direction) const;
    bool TranslateEllipse(const Entity& item, const Entity& ellipse, const Codes& codes);
    bool TranslateText(const Entity& styled, const Entity& literal, int layer);
    // The colour, spacing and slant (degrees) of the first text style among
    // an item's style assignments.
    bool TextStyle(const QByteArray& styles, int& color, double& spacing, double& slant);
    int FontCode(long long id);
    bool Point(const QByteArray& reference, double& x, double& y) const;
    // The placement's origin and the angle in radians of its x axis.
    bool Placement(const QByteArray& reference, double& x, double& y, double& angle) const;

    // Splines, clothoids, composite curves, hatches, symbols and part
    // drawings (Ap202TranslatorShapes.cpp).
    static constexpr int kMaxPartNesting = 64;
    static constexpr int kMaxSplinePoints = 4096;
    static bool IsSplineKind(const QByteArray& kind);
    static bool IsShapeKind(const QByteArray& kind);
    // The curve record of a line, circle, ellipse, polyline, spline or a
    // trimmed one, drawn in codes.
    bool TranslateCurve(const Entity& item, const Codes& codes);
    bool TranslateSpline(const Entity& spline, const Codes& codes);
    bool TranslateClothoid(const Entity& trimmed, const Entity& clothoid, const Codes& codes);
    // Before the styled items in the file's order: the part drawings, each
    // after those it places, then the composite curves of the sheet, so
    // that hatches find their boundaries read.
    bool TranslateShapesFirst();
    bool TranslateShape(long long id, const Entity& styled, const Entity& item, Codes codes);
    bool TranslateComposite(long long id, const Entity& composite, const Codes& codes, bool shown);
    bool CompositeNumber(const QByteArray& reference, int layer, int& number);
    bool FillBoundary(const Entity& area, int layer, std::vector<QByteArray>& values);
    bool TranslateFillArea(const Entity& styled, const Entity& area, int layer);
    bool TranslateSymbol(const Entity& styled, const Entity& symbol, int layer);
    bool TranslatePlacement(const Entity& symbol, int layer);
    bool StyleCodes(const Entity& curveStyle, Codes& codes);
    bool SymbolColor(const QByteArray& styles, int& color, bool& colored);
    // The defined symbol's name (typed identifier or name), point, angle in
    // degrees and scales from its target.
    bool SymbolTarget(const QByteArray& reference, double& x, double& y, double& angle,
                      double& xScale, double& yScale) const;
    // The subfigure representation a mapped item places.
    bool PartOf(const Entity& symbol, long long& representation) const;
    struct SymbolAt {
        const Entity* named = nullptr;
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        double xScale = 0.0;
        double yScale = 0.0;
        int color = 0;
        bool colored = false;
    };
    bool DefinedSymbol(const Entity& styled, const Entity& symbol, SymbolAt& at);
    std::unordered_map<long long, int> m_compositeNumbers;
    std::unordered_map<long long, bool> m_invisible;
    std::unordered_map<long long, bool> m_readFirst;
    int m_compositeCount = 0;

    // Dimensions, labels and balloons: the draughting callouts, their parts
    // (dimension, projection and leader curves, value texts, terminators)
    // read into the records the SFC form gives them.
    struct CalloutArrow {
        bool present = false;
        int code = 0;
        double x = 0.0;
        double y = 0.0;
        double angle = 0.0;
        double scale = 0.0;
    };
    static bool IsCalloutName(const QByteArray& name);
    // Notes every entity a callout lists, so that it is not drawn again.
    bool CollectCalloutParts();
    bool TranslateCallout(const Entity& callout, int layer);
    bool CalloutArrowOf(const Entity& terminator, CalloutArrow& arrow) const;
    std::unordered_set<long long> m_calloutParts;
    // Each callout is read once, however many items style it.
    std::unordered_set<const Entity*> m_translatedCallouts;

    const Entity* Find(const QByteArray& reference, const char* name) const;
    const Entity* Find(const QByteArray& reference) const;
    const QByteArray& NameOf(const Entity& entity) const { return m_names[entity.nameIndex]; }
    bool Fail(const Entity& entity);
    void AddFeature(const QByteArray& name, const Codes& codes, std::vector<QByteArray> values);

    P21InstanceParser m_parser;
    std::unordered_map<long long, Entity> m_entities;
    std::vector<long long> m_order;
    std::vector<QByteArray> m_names;
    std::map<QByteArray, int> m_nameIndex;
    std::unordered_map<long long, int> m_layerOfItem;
    std::unordered_map<long long, int> m_colorCodes;
    std::unordered_map<long long, int> m_lineTypeCodes;
    std::unordered_map<long long, int> m_widthCodes;
    std::unordered_map<long long, int> m_fontCodes;
    int m_userColors = 0;
    int m_userLineTypes = 0;
    int m_userWidths = 0;
    std::vector<SxfRecord> m_records;
    std::vector<SxfRecord> m_features;
    qsizetype m_errorOffset = 0;
    QByteArray m_errorName;
};
