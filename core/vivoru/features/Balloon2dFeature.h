#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/settings/BalloonSetting.h"

#include <QString>

#include <memory>
#include <vector>

// A balloon: a circle of the setting's size (its diameter) with a text in
// it, either alone at the only point (its centre) or at the end of a
// leader through two or more points, beside the last point on the side the
// leader runs to. "\|" in the text divides an upper from a lower text; a
// divided balloon (by the divider or by type 1) has a horizontal line
// through its centre. A text too wide for the circle is narrowed to fit.
// The balloon's colour, line type and width numbers are the setting's; the
// leader and the text use their own when the setting says they differ.
class VIVORU_API Balloon2dFeature : public Feature2dBase {
public:
    Balloon2dFeature();
    Balloon2dFeature(const Balloon2dFeature&) = default;
    Balloon2dFeature& operator=(const Balloon2dFeature&) = default;

    int GetLeadPointSize() const { return m_points.Length(); }
    // Throws std::out_of_range outside 0..GetLeadPointSize() - 1.
    TqGePnt2d GetLeadPoint(int index) const { return m_points.GetAt(index); }
    const TqArrayOfGePnt2d& GetLeadPointArray() const { return m_points; }
    // Consecutive points within 1e-7 are merged; refuses no point and points
    // that are not finite.
    int SetLeadPointArray(const TqArrayOfGePnt2d& points);
    // Refuses an index out of range, a point that is not finite, and one
    // within 1e-7 of a neighbour.
    int SetLeadPoint(int index, const TqGePnt2d& point);
    const QString& GetText() const { return m_text; }
    int SetText(const QString& text);
    // The setting, its colour, line type and width numbers the balloon's.
    BalloonSetting GetBalloonSetting() const;
    int SetBalloonSetting(const BalloonSetting& setting);

    const TqGePnt2d& GetCenterPoint() const { return m_center; }
    double GetRadius() const { return m_setting.GetSize() / 2.0; }
    bool IsDivided() const { return m_divided; }
    // The laid-out texts: one, or the upper and the lower of a divided
    // balloon (empty texts left out).
    const std::vector<Text2dFeature>& GetTextFeatures() const { return m_texts; }
    // Lays the balloon out again; 0 when it has no point. Every setter
    // does it already.
    int Relayout();

    // In order: the arrow and the leader (two or more points), the circle,
    // the divider, the texts, and virtual markers at the points and the
    // centre.
    std::vector<std::unique_ptr<Feature2dBase>> GetParts() const;

    bool ResolveMembers(const Draw2dDocument& document,
                        ResolvedFeature2dList& members) const override;
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The points, then the centre.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the points; the sizes scale by |sizeScale| and the circle stays a
    // circle.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The inside of the circle counts as on the balloon.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    TqArrayOfGePnt2d m_points;
    QString m_text;
    BalloonSetting m_setting;
    // The layout.
    TqGePnt2d m_center;
    bool m_divided = false;
    std::vector<Text2dFeature> m_texts;
};

// Two balloon settings equal but for sizes within a relative tolerance.
VIVORU_API bool IsBalloonSettingNear(const BalloonSetting& a, const BalloonSetting& b,
                                     double tolerance);
