#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/tools/DimensionText.h"

#include <QString>

#include <vector>

// What a dimension is drawn with, in its own coordinates: derived from its
// definition and setting whenever one of them changes, never stored.
struct DimensionLayout {
    enum LineRole : int { kDimensionLine = 0, kProjectionLine = 1, kLeaderLine = 2, kTextLine = 3 };
    struct Line {
        TqGePnt2d start;
        TqGePnt2d end;
        int role = kDimensionLine;
    };
    // Counter-clockwise from start to end, degrees.
    struct Arc {
        TqGePnt2d centre;
        double radius = 0.0;
        double startAngle = 0.0;
        double endAngle = 0.0;
    };
    // angle is the way the head points, degrees.
    struct Arrow {
        TqGePnt2d tip;
        double angle = 0.0;
        int type = 0;
        double size = 0.0;
    };
    // point is the text's lower-left corner; angle in degrees.
    struct Text {
        int partId = 0;
        QString text;
        TqGePnt2d point;
        double angle = 0.0;
        double height = 0.0;
        double width = 0.0;
    };
    std::vector<Line> lines;
    std::vector<Arc> arcs;
    std::vector<Arrow> arrows;
    std::vector<Text> texts;
    // The angle the value is laid at and the block's anchor (middle of its
    // bottom edge).
    double textAngle = 0.0;
    TqGePnt2d textAnchor;
    // The ends of the dimension line (feet).
    TqGePnt2d foot1;
    TqGePnt2d foot2;
    bool valid = false;
};

// What the six dimension kinds share: the value text (typed text, manual
// mode), where the text goes (free mode 0 placed by the setting, 1 at the
// value text point, 2 there with a leader), and an own DimensionSetting.
// Every mutator leaves the derived layout as the values lay it out (a value
// set to what it was keeps it), so a stored dimension is always drawn as it
// stands.
class VIVORU_API Dimension2dFeatureBase : public Feature2dBase {
public:
    ~Dimension2dFeatureBase() override;

    // The readable form of a text angle: (-90, 90].
    static double ReadableAngle(double degrees);
    static bool IsDimensionKind(int kind) {
        return kind >= kFeatureLinearDimension && kind <= kFeatureParallelDimension;
    }
    // Equal but for the colour, line type and line width numbers: a
    // feature's own numbers are what counts, the setting's copy of them may
    // be behind after a direct change.
    static bool IsSettingEqual(const DimensionSetting& a, const DimensionSetting& b);

    // The value as shown: the measured value formatted by the setting, or the
    // typed text in manual mode. Without the marks, addition texts and
    // tolerances.
    const QString& GetValueText() const { return m_shownText; }
    const QString& GetTypedValueText() const { return m_valueText; }
    int SetValueText(const QString& text);
    int GetValueTextManualMode() const { return m_manualMode; }
    // Nonzero is 1. Switching on with no typed text takes the measured text,
    // so there is a number to edit.
    int SetValueTextManualMode(int mode);
    int GetValueTextPosFreeMode() const { return m_freeMode; }
    // 0, 1 or 2.
    int SetValueTextPosFreeMode(int mode);
    // In free mode 0 the layout moves it to the value's anchor.
    const TqGePnt2d& GetValueTextPoint() const { return m_textPoint; }
    int SetValueTextPoint(const TqGePnt2d& point);
    const DimensionSetting& GetDimensionSetting() const { return m_setting; }
    // Takes the defined values only.
    int SetDimensionSetting(const DimensionSetting& setting);
    // The raw measure: a length in the dimension's units, or degrees.
    double GetMeasuredValue() const { return m_measured; }
    const DimensionLayout& GetLayout() const { return m_layout; }
    // Whether the definition makes a dimension (no zero length, no point at
    // the centre, ...).
    virtual bool IsValidDimension() const = 0;

    // Places arrows and the value by the setting's automatic rules and
    // stores the decision in the feature's setting.
    void ApplyAutomaticPlacement();

    // Holds the layout back while a run of values is set and lays the
    // dimension out once when it ends; the measure and the shown text stay
    // current meanwhile. Only for values whose final layout does not depend
    // on the ones laid out before it (free mode 0 with the value beside the
    // text point, horizon 7, reads the last laid-out anchor).
    class VIVORU_API LayoutBatch {
    public:
        explicit LayoutBatch(Dimension2dFeatureBase& dim);
        ~LayoutBatch();
        LayoutBatch(const LayoutBatch&) = delete;
        LayoutBatch& operator=(const LayoutBatch&) = delete;

    private:
        Dimension2dFeatureBase& m_dim;
    };

    // kCopyGeometry takes the value text fields and the setting from any
    // dimension, and the geometry from the kinds whose data this kind holds.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The parts' box, texts included.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The definition points, the feet and the value text point.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Distance to the lines, arcs and arrows; 0 inside a text.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    // Maps the definition, scales the setting's sizes by |sizeScale|; every
    // regular map is taken.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

protected:
    explicit Dimension2dFeatureBase(FeatureType kind) : Feature2dBase(kind) {}
    Dimension2dFeatureBase(const Dimension2dFeatureBase&) = default;
    Dimension2dFeatureBase& operator=(const Dimension2dFeatureBase&) = default;

    // The straight or circular line the value is measured along: length
    // runs from the first foot (0) to the second.
    struct Track {
        bool circular = false;
        TqGePnt2d start;
        TqGeVec2d direction{1.0, 0.0};
        TqGePnt2d centre;
        double radius = 0.0;
        double startAngle = 0.0;  // degrees
        double length = 0.0;
        TqGePnt2d Point(double s) const;
        TqGeVec2d Tangent(double s) const;
        double Nearest(const TqGePnt2d& point) const;
    };
    // Which arrows a track carries.
    static constexpr int kArrowAt1 = 1;
    static constexpr int kArrowAt2 = 2;

    // The kind's part of the derived state.
    virtual double ComputeMeasure() const = 0;
    virtual QString FormatMeasure(double measured) const;
    virtual void LayoutKind(DimensionLayout& layout, const DimensionText::Block& block) const = 0;
    // The track the automatic placement measures.
    virtual bool GetTrack(Track& track) const = 0;
    virtual void GetDefinitionPoints(TqArrayOfGePnt2d& points) const = 0;
    virtual bool IsGeometryEqual(const Dimension2dFeatureBase& other, double tolerance) const = 0;
    // Takes source's geometry when it is a kind this one holds; false else.
    virtual bool CopyGeometry(const Dimension2dFeatureBase& source) = 0;
    virtual bool TransformGeometry(const TqGeGTrsf2d& transform) = 0;
    virtual void WriteGeometry(DocumentWriter& writer) const = 0;
    virtual void ReadGeometry(DocumentReader& reader) = 0;

    // Remakes the measure, the shown text and the layout (the layout later
    // while a batch holds it).
    void RebuildLayout();
    // Lays the dimension line, its arrows and the value on a track.
    void LayoutTrack(DimensionLayout& layout, const Track& track, int arrows,
                     const DimensionText::Block& block) const;
    // A projection line from point towards foot by the setting's mode, gap
    // and extension; side 1 or 2.
    void AddProjectionLine(DimensionLayout& layout, const TqGePnt2d& point, const TqGePnt2d& foot,
                           const TqGeVec2d& fallback, int side) const;

private:
    void PlaceBlock(DimensionLayout& layout, const DimensionText::Block& block,
                    const TqGePnt2d& anchor, double angle) const;
    // The measure and the shown text; false when the values make no dimension.
    bool RefreshMeasure();

    QString m_valueText;
    int m_manualMode = 0;
    int m_freeMode = 0;
    TqGePnt2d m_textPoint;
    DimensionSetting m_setting;
    // Derived.
    QString m_shownText;
    double m_measured = 0.0;
    DimensionLayout m_layout;
    // A batch belongs to the object it was opened on: copies start free.
    struct HeldLayout {
        bool held = false;
        bool stale = false;
        HeldLayout() = default;
        HeldLayout(const HeldLayout&) {}
        HeldLayout& operator=(const HeldLayout&) { return *this; }
    };
    HeldLayout m_held;
};
