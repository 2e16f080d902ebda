#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/settings/DimensionSetting.h"

#include <QString>
#include <QStringList>

#include <vector>

// A geometric tolerance frame. Its text holds rows separated by "\*" and
// cells by "\|": cell 0 is the characteristic symbol ("\" and a code
// letter; "\>" shares the symbol of the row above), cell 1 the tolerance
// value, the others datums. In value and datum cells "\n", "\m", "\l", "\s",
// "\p", "\1" and "\2" are the diameter and modifier marks, "\\" a backslash.
// The frame hangs from the locate point (the left end of the first row's
// middle line) along its angle, rows stacked downwards; cells are twice the
// setting's text height high.
class VIVORU_API Tolerance2dFeature : public Feature2dBase {
public:
    Tolerance2dFeature() : Feature2dBase(kFeatureTolerance) {}
    Tolerance2dFeature(const Tolerance2dFeature&) = default;
    Tolerance2dFeature& operator=(const Tolerance2dFeature&) = default;
    ~Tolerance2dFeature() override;

    const QString& GetText() const { return m_text; }
    // Any text, partial ones included; an empty text is an empty frame.
    int SetText(const QString& text);
    int GetToleranceRowSize() const { return static_cast<int>(m_cells.size()); }
    // 0 for a row the frame lacks.
    int GetToleranceCellSize(int row) const;
    // As written, escapes kept; "" for a row or cell the frame lacks.
    QString GetToleranceCellText(int row, int cell) const;
    const TqGePnt2d& GetToleranceLocatePoint() const { return m_locate; }
    // Refuses a point that is not finite.
    int SetToleranceLocatePoint(const TqGePnt2d& point);
    // The frame's direction, degrees.
    double GetAngle() const { return m_angle; }
    int SetAngle(double degrees);
    const DimensionSetting& GetDimensionSetting() const { return m_setting; }
    // Takes the defined values only.
    int SetDimensionSetting(const DimensionSetting& setting);
    // Frame lines and cell texts, in the feature's coordinates.
    const DimensionLayout& GetLayout() const { return m_layout; }
    // The shown form of a value or datum cell: marks for the escapes.
    static QString ShownCellText(const QString& cell);
    // The symbol a code letter stands for; "" for an unknown code.
    static QString SymbolText(QChar code);

    // kCopyGeometry takes text, point, angle and setting of another frame.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The locate point and the frame's corners.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    // Any regular map; texts stay readable, sizes scale by |sizeScale|.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    void Rebuild();

    QString m_text;
    TqGePnt2d m_locate;
    double m_angle = 0.0;
    DimensionSetting m_setting;
    // Derived.
    std::vector<QStringList> m_cells;
    DimensionLayout m_layout;
    TqArrayOfGePnt2d m_corners;
};
