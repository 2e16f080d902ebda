#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/view/RenderStyle.h"

#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QRectF>
#include <QTransform>

#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

class ColorFeatureTable;
class OleObject2dFeature;
class Draw2dDocument;
class Feature2dBase;
class HatchPatternBase;
class Image2dFeature;
class HatchPatternTable;
class LayerFeatureTable;
class LineTypeFeatureTable;
class LineWidthFeatureTable;
class QImage;
class QPainter;
class PartDrawingLayout;
class TqGeCurveEnt2d;
class TqGeGTrsf2d;

// A TqGe affine map as Qt's (a layout's local -> world map, for painting).
VIVORU_API QTransform ToQTransform(const TqGeGTrsf2d& transform);
// A box as a rectangle (y up: left/top hold the minimum corner); null for a
// void box.
VIVORU_API QRectF ToQRectF(const TqGeBndBox2d& box);
VIVORU_API TqGeBndBox2d ToBndBox(const QRectF& rect);
// Lengths after a map per length before it: the mean of its two axis scales
// (1 for a map that collapses).
VIVORU_API double GetMeanScale(const QTransform& map);

// Draws features on a painter. The world-to-device map and its scale (device
// pixels per world millimetre) come from the view; features of a part drawing
// shown through a layout are drawn after SetLocalTransform. Widths and dash
// lengths follow the document's display modes:
// - width mode 0 true width scaled with zoom (at least 1 px), 1 always 1 px,
//   2 true width at screen size (96 dpi) regardless of zoom;
// - pitch mode 0 dash lengths in world millimetres, 1 fixed on screen
//   (96 dpi), 2 every line solid.
// Infinite lines and rays are clipped to the view box.
class VIVORU_API FeatureRenderer {
public:
    struct Settings {
        int lineWidthDisplayMode = 0;
        int linePitchDisplayMode = 0;
        int lineCapMode = 0;   // 0 round, 1 square, 2 flat, 3 round (as 0)
        int lineJoinMode = 0;  // 0 round, 1 miter, 2 bevel
        bool antialias = true;
        // What the features are drawn on; a feature of exactly this colour is
        // drawn in its complement, so black lines show on a black ground.
        // Invalid: every colour as it is (printing).
        QColor background;
        // Texts less than this many logical pixels tall are drawn as the
        // outline of their block; 0 draws every text.
        double greekTextSize = 0.0;
        // Device pixels per logical pixel of what is drawn on.
        double devicePixelRatio = 1.0;
        // Device pixels per millimetre of what is drawn on, for the sizes
        // drawn at a fixed size (width mode 2, pitch mode 1); 0 takes the
        // screen's 96 dpi. A printed sheet gives its paper's, so widths and
        // dashes are millimetres on the paper whatever the plot scale.
        double fixedPixelsPerMm = 0.0;
        // Every colour drawn black (printing's colour conversion); pictures
        // keep theirs.
        bool monochrome = false;
        // Texts drawn as text rather than as glyph outlines, so a PDF keeps
        // them as text in embedded fonts (printing).
        bool textsAsText = false;
        // Shapes of a few device pixels drawn in a cheaper form that lays
        // the same ink within a fraction of a pixel (screens); off where a
        // device pixel is small (printing).
        bool simplifySmallShapes = true;
    };

    // What styles resolve from: the document's colour, line-type and
    // line-width tables (immutable values: a change stores new ones) and the
    // layers' numbers, copied. Taken on the UI thread; workers may then read
    // it while the document's render gate holds.
    class VIVORU_API StyleTables {
    public:
        explicit StyleTables(const Draw2dDocument& document);
        // Over tables the caller keeps alive.
        StyleTables(const ColorFeatureTable& colors, const LineTypeFeatureTable& lineTypes,
                    const LineWidthFeatureTable& lineWidths, const LayerFeatureTable& layers);
        RenderStyle Resolve(const Feature2dBase& feature) const;
        // The user hatch patterns hatches of type 2 draw; null (those hatches
        // draw only their boundary) unless given.
        const HatchPatternTable* GetHatchPatternTable() const { return m_hatchPatterns; }
        void SetHatchPatternTable(const HatchPatternTable* table) { m_hatchPatterns = table; }
        // Whether features on the layer show, as the views show them: shown
        // layers, the current layer and layer 0. For the members of
        // components, which bring their own layers.
        bool IsLayerShown(RecordId layerId) const;
        void SetCurrentLayerID(RecordId id) { m_currentLayerId = id; }

    private:
        struct LayerStyle {
            std::int16_t colorNo = 0;
            std::int16_t lineTypeNo = 0;
            std::int16_t lineWidthNo = 0;
            bool shown = true;
        };
        const ColorFeatureTable* m_colors;
        const LineTypeFeatureTable* m_lineTypes;
        const LineWidthFeatureTable* m_lineWidths;
        const HatchPatternTable* m_hatchPatterns = nullptr;
        RecordId m_currentLayerId = kNoRecord;
        std::unordered_map<RecordId, LayerStyle> m_layers;
    };

    // The numbers of a feature its style is resolved from.
    struct StyleKey {
        RecordId layerId = kNoRecord;
        std::int16_t colorNo = 0;
        ColorRef color = 0;
        std::int16_t lineWidthNo = 0;
        double lineWidth = 0.0;
        std::int16_t lineTypeNo = 0;
        explicit StyleKey(const Feature2dBase& feature);
        StyleKey() = default;
        bool operator==(const StyleKey&) const = default;
    };

    // The styles a view's pictures draw with, each set of a feature's style
    // numbers resolved once while the document's colour, line-type,
    // line-width and layer tables stay as they were (it keeps copies of
    // them): as shown on the view's ground, and in the selection colour.
    // Safe to read from any thread.
    class VIVORU_API StyleCache {
    public:
        struct Entry {
            RenderStyle shown;
            RenderStyle selected;
        };
        StyleCache(const Draw2dDocument& document, const QColor& background,
                   const QColor& selection);
        ~StyleCache();
        StyleCache(const StyleCache&) = delete;
        StyleCache& operator=(const StyleCache&) = delete;
        // Whether the document's tables and these colours are the ones this
        // cache resolves with.
        bool IsFor(const Draw2dDocument& document, const QColor& background,
                   const QColor& selection) const;
        // Stays valid as long as the cache.
        const Entry& Get(const StyleKey& key) const;
        const StyleTables& GetTables() const;

    private:
        struct Tables;
        struct KeyHash {
            std::size_t operator()(const StyleKey& key) const;
        };
        std::unique_ptr<Tables> m_tables;
        QColor m_background;
        QColor m_selection;
        mutable std::mutex m_mutex;
        mutable std::unordered_map<StyleKey, std::unique_ptr<Entry>, KeyHash> m_entries;
    };

    FeatureRenderer(const StyleTables& tables, QPainter& painter, const QTransform& worldToDevice,
                    double pixelsPerMm, const TqGeBndBox2d& viewBox, const Settings& settings);
    // With tables of its own, for drawing on the UI thread.
    FeatureRenderer(const Draw2dDocument& document, QPainter& painter,
                    const QTransform& worldToDevice, double pixelsPerMm,
                    const TqGeBndBox2d& viewBox, const Settings& settings);
    ~FeatureRenderer();
    // A component definition's members drawn to fit a size by size picture
    // on back (COLORREF), as the lists of components show them; a null image
    // for a definition the document does not hold.
    static QImage RenderComponentThumbnail(const Draw2dDocument& document, RecordId defineId,
                                           int size, ColorRef back);
    FeatureRenderer(const FeatureRenderer&) = delete;
    FeatureRenderer& operator=(const FeatureRenderer&) = delete;

    // Features drawn next lie in local coordinates mapped to world by
    // localToWorld; sizeScale scales marker sizes. The identity for world.
    void SetLocalTransform(const QTransform& localToWorld, double sizeScale);
    const QTransform& GetLocalToDevice() const { return m_localToDevice; }

    RenderStyle ResolveStyle(const Feature2dBase& feature) const;
    // The style as it shows on the background (see Settings::background).
    static RenderStyle ShowOn(RenderStyle style, const QColor& background);
    QPen MakePen(const RenderStyle& style) const;
    // Draws with the feature's own style, or with style when given (selection
    // colour, previews). Lines of one pen are gathered and drawn together,
    // and so are the features smaller than a device pixel, each one pixel;
    // a feature of another colour draws what is gathered first, so overlaps
    // keep their order. Flush draws what is gathered (also done by the
    // destructor).
    void Draw(const Feature2dBase& feature, const RenderStyle* style = nullptr);
    // As Draw, for a feature whose device box is known to span a device
    // pixel or more: its box is not measured again.
    void Draw(const Feature2dBase& feature, const RenderStyle* style, bool spansPixel);
    // A line from start to end (local coordinates) in style, as Draw draws
    // a line feature: for lines held as their ends, with no value to hand.
    void DrawLine(const TqGePnt2d& start, const TqGePnt2d& end, const RenderStyle& style);
    // The same in the style of styleOf (a feature of the line's style).
    void DrawLine(const TqGePnt2d& start, const TqGePnt2d& end, const Feature2dBase& styleOf);
    void Flush();
    // A feature smaller than a device pixel, known to lie in this one
    // (device coordinates), as Draw would draw it.
    void DrawPixel(const QPoint& device, const QColor& color);
    // The same in a colour resolved beforehand (as QColor::rgba() gives
    // it), for pictures that draw many features as their pixels.
    void DrawPixelRgb(const QPoint& device, QRgb color);
    // The pen width in device pixels a style draws with under settings, at
    // pixelsPerMm device pixels per world millimetre.
    static double GetPenWidthPixels(const RenderStyle& style, const Settings& settings,
                                    double pixelsPerMm);
    // The feature's outline in device coordinates (markers included), for
    // overlays; false for a kind with nothing to draw.
    bool BuildDevicePath(const Feature2dBase& feature, QPainterPath& path) const;
    // As BuildDevicePath, the parts drawn filled (glyphs, filled arrow
    // heads) apart from those stroked; given glyphs, text glyphs go there,
    // apart from the heads, to be smoothed as text.
    bool BuildDevicePaths(const Feature2dBase& feature, QPainterPath& stroke, QPainterPath& fill,
                          QPainterPath* glyphs = nullptr) const;
    // The curve of a feature in its own coordinates: lines and rays cut to
    // the reach of viewBox, other curves as chords of about 2 device pixels
    // at pixelsPerMm. False for a kind without a curve.
    static bool BuildLocalPath(const Feature2dBase& feature, QPainterPath& path,
                               const TqGeBndBox2d& viewBox, double pixelsPerMm);
    // A curve's chords appended to path; fewest: the fewest, without
    // measuring the feature's box.
    static void AddChords(const Feature2dBase& feature, const TqGeCurveEnt2d& curve, bool fewest,
                          double pixelsPerMm, QPainterPath& path);
    // The closed outline of a layout's clip region in world coordinates, its
    // curves as chords of about 2 device pixels at pixelsPerMm (device pixels
    // per world millimetre); empty without a region.
    static QPainterPath BuildLayoutRegionPath(const PartDrawingLayout& layout, double pixelsPerMm);

    // ---- hatches (FeatureRendererHatches.cpp)
    // A user pattern over the whole local area, unclipped, its colour, line
    // type and width numbers 0 following layerId (thumbnails).
    void DrawHatchPattern(const HatchPatternBase& pattern, const TqGeGTrsf2d& patternToLocal,
                          const TqGeBndBox2d& area, RecordId layerId);

private:
    // Device pixels: a shape no larger than this each way may be drawn in a
    // cheaper form of nearly the same ink (Settings::simplifySmallShapes).
    static constexpr double kSmallShapePixels = 4.0;
    FeatureRenderer(const StyleTables* tables, std::unique_ptr<StyleTables> own, QPainter& painter,
                    const QTransform& worldToDevice, double pixelsPerMm,
                    const TqGeBndBox2d& viewBox, const Settings& settings);
    bool BuildPath(const Feature2dBase& feature, QPainterPath& path) const;
    // The annotation kinds, by family (FeatureRendererTexts.cpp,
    // FeatureRendererDimensions.cpp, FeatureRendererHatches.cpp).
    void DrawTextFamily(const Feature2dBase& feature, const RenderStyle& style);
    void DrawDimensionFamily(const Feature2dBase& feature, const RenderStyle& style);
    // override: style is the caller's (selection, previews), not the feature's.
    void DrawHatchFamily(const Feature2dBase& feature, const RenderStyle& style, bool override);
    void DrawImage(const Image2dFeature& image, const RenderStyle& style, bool override);
    // Its background when it has one, then its picture as an image's.
    void DrawOleObject(const OleObject2dFeature& object, const RenderStyle& style, bool override);
    // The part of the picture in sight, from a halved copy when zoomed far
    // out, colour-adjusted and drawn in bands of rows.
    void DrawPicturePieces(const Image2dFeature& image, const QTransform& pixelToDevice);
    // The members of a component (FeatureRendererComponents.cpp), each in
    // its own style as the component's numbers override it, or all in style
    // with override.
    void DrawComponentFamily(const Feature2dBase& feature, const RenderStyle& style, bool override);
    bool BuildComponentPaths(const Feature2dBase& feature, QPainterPath& stroke, QPainterPath& fill,
                             QPainterPath* glyphs = nullptr) const;
    void AddMarkerPath(const Feature2dBase& feature, QPainterPath& path) const;

    // ---- texts, arrows, leads and balloons (FeatureRendererTexts.cpp)
    // The outlines of a feature of the text family in local coordinates:
    // stroke gets its lines, fill its glyphs and filled heads. False for
    // other kinds. Given glyphs, text glyphs go there instead of fill.
    bool BuildTextFamilyPaths(const Feature2dBase& feature, QPainterPath& stroke,
                              QPainterPath& fill, QPainterPath* glyphs = nullptr) const;
    // Whether a text shows smaller than the greek size.
    bool IsGreekText(const Feature2dBase& text) const;
    // Strokes and fills local paths in the style (lines solid); a fill of
    // glyphs (fillIsText) is smoothed as text.
    void DrawLocalPaths(const QPainterPath& stroke, const QPainterPath& fill,
                        const RenderStyle& style, bool solid, bool fillIsText = false);
    void AddPixel(const QPointF& device, const QColor& color);
    // What is gathered in another colour is drawn before anything of color.
    void UseColor(const QColor& color);
    void UsePen(const RenderStyle& style);
    void FlushLines();
    void FlushCurves();
    // Strokes a path in local coordinates with the pen, unfilled.
    void StrokeLocalPath(const QPainterPath& path, const QTransform& localToDevice);
    // Whether a path of this device box stroked with the pen is drawn as
    // its straight pieces, each with the lines of the pen.
    bool StrokesAsPieces(const QRectF& deviceBox) const;
    // Gathers the straight pieces of a local path, mapped to the device,
    // with the lines of the pen.
    void AddPieces(const QPainterPath& path, const QTransform& localToDevice);
    // Whether a path of this device box, no wider than the pen, is drawn as
    // the dot the pen lays over it; AddDot gathers that dot, FlushDots
    // draws what is gathered (with the lines).
    bool StrokesAsDot(const QRectF& deviceBox) const;
    void AddDot(const QRectF& deviceBox);
    void FlushDots();
    // Draws lines in device coordinates with pen and empties them.
    void DrawDeviceLines(std::vector<QLineF>& lines, const QPen& pen);
    // A feature of many parts (a dimension) whose device box is a few
    // pixels drawn as that box's outline in its style; false, drawing
    // nothing, when it is larger.
    bool DrawsAsItsBox(const Feature2dBase& feature, const RenderStyle& style);
    // Gathers a path in device coordinates with the curves of a hairline
    // pen, stroked together (each subpath as on its own).
    void GatherDeviceCurves(const QPainterPath& devicePath);
    void FlushPixels();
    // The rows of a picture large enough to draw runs in row order; 0 else.
    int SortedRows() const;
    const RenderStyle& CachedStyle(const Feature2dBase& feature);
    const RenderStyle& CachedStyle(const StyleKey& key);
    double PenWidthPixels(const RenderStyle& style) const;
    double FixedPixelsPerMm() const;
    // ---- hatches (FeatureRendererHatches.cpp)
    // The style of a colour, line type and width number set on a layer.
    RenderStyle ResolveNumbers(std::int16_t colorNo, std::int16_t lineTypeNo,
                               std::int16_t lineWidthNo, RecordId layerId) const;
    // Fills a path in device coordinates.
    void FillDevicePath(const QPainterPath& path, const QBrush& brush,
                        QPainter::CompositionMode mode);
    // The pattern's lines or tiles, clipped by the painter as it is; dense
    // patterns as a half-transparent fill of devicePath instead.
    void DrawPatternContent(const HatchPatternBase& pattern, const TqGeGTrsf2d& patternToLocal,
                            const TqGeBndBox2d& area, RecordId layerId,
                            const QPainterPath& devicePath, const RenderStyle* override);

    const StyleTables* m_tables;
    std::unique_ptr<StyleTables> m_ownTables;
    QPainter& m_painter;
    QImage* m_image;
    QTransform m_worldToDevice;
    QTransform m_localToDevice;
    double m_pixelsPerMm;
    double m_localPixelsPerMm;
    double m_sizeScale = 1.0;
    TqGeBndBox2d m_viewBox;
    TqGeBndBox2d m_localViewBox;
    Settings m_settings;
    bool m_affine = true;
    // The pen of the gathered lines and the style it was made from.
    QPen m_pen;
    RenderStyle m_penStyle;
    bool m_havePen = false;
    // How many lines of the pen are gathered before they are drawn.
    std::size_t m_lineBatch = 0;
    std::vector<QLineF> m_lines;
    // The curves gathered with the pen, in the local coordinates of
    // m_curvesToDevice.
    QPainterPath m_curves;
    QTransform m_curvesToDevice;
    // Drawing the parts of a larger feature (a dimension's arrow heads):
    // small shapes are not simplified.
    bool m_partsInFull = false;
    // The dots of small shapes gathered with the pen, as device lines.
    std::vector<QLineF> m_dotLines;
    // The colour of everything gathered, and the gathered pixels.
    QColor m_gatheredQColor;
    QRgb m_gatheredColor = 0;
    bool m_haveGatheredColor = false;
    std::vector<QPoint> m_pixels;
    // Room for drawing runs in row order.
    std::vector<std::uint32_t> m_order;
    std::vector<std::uint32_t> m_rowStarts;
    std::vector<QLineF> m_sortedLines;
    // The numbers the last resolved style came from.
    StyleKey m_styleKey{};
    RenderStyle m_cachedStyle;
    bool m_haveCachedStyle = false;
};
