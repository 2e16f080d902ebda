#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/settings/TextSetting.h"

#include <QString>

// A text: a string of one or more lines ("\r\n", "\n" or "\r" between them)
// written with a TextSetting at a base point and an angle (degrees, in
// [0, 360)). The setting's alignment 0..8 names where the base point lies
// on the text block: x at the left, middle or right for 0/3/6, 1/4/7 and
// 2/5/8, y at the bottom, middle or top for 0-2, 3-5 and 6-8. The block is
// the layout rectangle, which follows the string (auto layout) unless it
// was set by hand. The text's colour is its colour number; the setting's
// colour number is the same value.
class VIVORU_API Text2dFeature : public Feature2dBase {
public:
    static constexpr qsizetype kMaxTextLength = 16 << 20;

    Text2dFeature() : Feature2dBase(kFeatureText) {}
    Text2dFeature(const Text2dFeature&) = default;
    Text2dFeature& operator=(const Text2dFeature&) = default;

    const QString& GetText() const { return m_text; }
    // Refuses only texts longer than kMaxTextLength; an empty text is a
    // text with nothing to show.
    int SetText(const QString& text);
    const TqGePnt2d& GetPoint() const { return m_point; }
    // Refuses a point that is not finite.
    int SetPoint(const TqGePnt2d& point);
    double GetAngle() const { return m_angle; }
    // Refuses an angle that is not finite.
    int SetAngle(double degrees);
    // The setting, its colour number the text's own.
    TextSetting GetTextSetting() const;
    // Takes the setting's defined values (its colour number also becomes
    // the text's); 0, with nothing changed, when the result would not be a
    // valid setting.
    int SetTextSetting(const TextSetting& setting);
    int GetAlignment() const { return m_setting.GetAlignment(); }

    // 1: the layout rectangle follows the string and the setting.
    int GetAutoLayout() const { return m_autoLayout; }
    void SetAutoLayout(int autoLayout) { m_autoLayout = autoLayout != 0 ? 1 : 0; }
    // Measures the string with the setting into the layout rectangle.
    void SetAutoLayoutRect();
    double GetLayoutWidth() const { return m_layoutWidth; }
    double GetLayoutHeight() const { return m_layoutHeight; }
    // A rectangle of the caller's (imported texts); refuses sizes below 0 or
    // not finite.
    int SetLayoutRect(double width, double height);

    // Multiplies the text height, both spacings and the layout rectangle by
    // factor; with flag 1 (a newly placed text) an auto-layout text is then
    // measured afresh. 0, and no change, unless factor is finite and above 0.
    int ScaleSize(double factor, int flag);

    // The block's corners in local coordinates, from the lower-left corner
    // of the text's own frame counter-clockwise.
    void GetCorners(TqArrayOfGePnt2d& corners) const;
    // The block's lower-left corner (in the text's frame) in local
    // coordinates: where TextLayout's origin lies.
    TqGePnt2d GetBlockOrigin() const;

    // kCopyGeometry takes everything of another text but the base values.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The turned block and the base point.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The base point, then the block's corners.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Maps the base point and turns the text with the map's x axis, without
    // shearing it; the sizes scale by |sizeScale|. A mirror keeps the text
    // readable: the block lands where the mirror image of the block lies,
    // written forwards.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // 0 inside the block, else the distance to its outline within tolerance.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    QString m_text;
    TqGePnt2d m_point;
    double m_angle = 0.0;
    TextSetting m_setting;
    int m_autoLayout = 1;
    double m_layoutWidth = 0.0;
    double m_layoutHeight = 0.0;
};
