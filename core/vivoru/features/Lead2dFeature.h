#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/LeadSetting.h"

#include <QString>

#include <memory>
#include <vector>

// A lead: a chain of at least two distinct points with the arrow at the
// first, and a text (which may be empty) at the last point (placement 0) or
// at its own text point (placement 1), written and laid out as its
// LeadSetting says. The layout (the text's place, the underline, where the
// line starts behind the arrow) is worked out whenever a value changes, so
// a lead is always laid out. The lead's colour, line type and line width
// numbers are the setting's.
class VIVORU_API Lead2dFeature : public Feature2dBase {
public:
    Lead2dFeature();
    Lead2dFeature(const Lead2dFeature&) = default;
    Lead2dFeature& operator=(const Lead2dFeature&) = default;

    int GetPointSize() const { return m_points.Length(); }
    // Throws std::out_of_range outside 0..GetPointSize() - 1.
    TqGePnt2d GetPoint(int index) const { return m_points.GetAt(index); }
    const TqArrayOfGePnt2d& GetPointArray() const { return m_points; }
    // Consecutive points within 1e-7 are merged; refuses fewer than two
    // distinct points and points that are not finite.
    int SetPointArray(const TqArrayOfGePnt2d& points);
    // Refuses an index out of range, a point that is not finite, and one
    // within 1e-7 of a neighbour.
    int SetPoint(int index, const TqGePnt2d& point);
    const QString& GetText() const { return m_text; }
    int SetText(const QString& text);
    // 0: the text at the last point, 1: at the text point.
    int GetTextPlacement() const { return m_placement; }
    int SetTextPlacement(int placement);
    const TqGePnt2d& GetTextPoint() const { return m_textPoint; }
    int SetTextPoint(const TqGePnt2d& point);
    // The setting, its colour, line type and width numbers the lead's own.
    LeadSetting GetLeadSetting() const;
    // Takes the setting's defined values (its numbers become the lead's).
    int SetLeadSetting(const LeadSetting& setting);

    // Lays the lead out again; 0 (nothing changed) when its values do not
    // make a lead. Every setter does it already.
    int Relayout();
    // The text as laid out; null for an empty text.
    const Text2dFeature* GetTextFeature() const { return m_hasText ? &m_layoutText : nullptr; }
    bool HasUnderLine() const { return m_hasUnderline; }
    void GetUnderLine(TqGePnt2d& start, TqGePnt2d& end) const;
    // The colour number the text is written in.
    std::int16_t GetTextColorNo() const;

    // What the lead is drawn with, in order: the arrow (type not 0), the
    // line, the underline, the text, and virtual markers at the points and
    // at the text point (placement 1). The text is on the lead's layer in
    // the text colour; the others take the lead's base values.
    std::vector<std::unique_ptr<Feature2dBase>> GetParts() const;

    bool ResolveMembers(const Draw2dDocument& document,
                        ResolvedFeature2dList& members) const override;
    // kCopyGeometry takes everything of another lead but the base values.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The points, then the text point for placement 1.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the points (the text point too) and the given text angle; the
    // setting's sizes scale by |sizeScale|; then lays the lead out again.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqArrayOfGePnt2d m_points;
    QString m_text;
    int m_placement = 0;
    TqGePnt2d m_textPoint;
    LeadSetting m_setting;
    // The layout.
    bool m_hasText = false;
    Text2dFeature m_layoutText;
    bool m_hasUnderline = false;
    TqGePnt2d m_underlineStart;
    TqGePnt2d m_underlineEnd;
};

// Two lead settings equal but for sizes within a relative tolerance.
VIVORU_API bool IsLeadSettingNear(const LeadSetting& a, const LeadSetting& b, double tolerance);
