#pragma once

#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class FeatureAttribute;

// The members of one component definition as its placed components draw
// them: the values of the definition's member records in position order.
// The document makes it once per definition and never changes it, so every
// placement shares it and render threads may read it.
struct VIVORU_API DrawComponentMembers {
    RecordId defineId = kNoRecord;
    std::vector<std::shared_ptr<const Feature2dBase>> features;
    // The members' box in the definition's coordinates; void when none has one.
    TqGeBndBox2d box;
    // Levels of definitions: 1 when no member is a component.
    int depth = 1;
    // The plain features it stands for, nested components resolved.
    std::int64_t leafCount = 0;
};

// What a compound puts in place of its members' base values: layer id 0
// and numbers -1 leave the members' own; a direct colour or width is any
// other negative number with its value. Outer compounds win over inner ones.
struct VIVORU_API DrawComponentOverrides {
    RecordId layerId = 0;
    std::int16_t colorNo = -1;
    ColorRef color = 0;  // with a direct colour number (below -1)
    std::int16_t lineTypeNo = -1;
    std::int16_t lineWidthNo = -1;
    double lineWidth = 0.0;  // with a direct width number (below -1)

    // The compound's own overrides.
    static DrawComponentOverrides Of(const Feature2dBase& compound);
    bool IsEmpty() const {
        return layerId == 0 && colorNo == -1 && lineTypeNo == -1 && lineWidthNo == -1;
    }
    // These, where an outer compound leaves the values as they are.
    DrawComponentOverrides Within(const DrawComponentOverrides& outer) const;
    void ApplyTo(Feature2dBase& member) const;
};

// A placed component (kind 71): an instance of a component definition,
// mapped from the definition's coordinates by origin, angle and x/y scale
// (local = translate(origin) * rotate(angle) * scale(sx, sy)); a mirrored
// placement has a negative scale. Its attribute values are its own, under the
// item ids of the definition's attribute list. Layer id 0 leaves the members
// on their own layers; colour, line type and line width numbers -1 leave the
// members' own (the defaults).
//
// The document binds the definition's members to the component when it
// stores it (and refuses a component of a definition it does not hold);
// box, hit test, drawing and resolving work from the bound members, nested
// components resolved in turn.
class VIVORU_API DrawComponent2dFeature : public Feature2dBase {
public:
    DrawComponent2dFeature();
    DrawComponent2dFeature(const DrawComponent2dFeature&) = default;
    DrawComponent2dFeature& operator=(const DrawComponent2dFeature&) = default;
    ~DrawComponent2dFeature() override;

    RecordId GetDrawComponentDefineID() const { return m_defineId; }
    // Another definition unbinds the members.
    void SetDrawComponentDefineID(RecordId id);
    const TqGePnt2d& GetOrigin() const { return m_origin; }
    // Refuses a point that is not finite.
    int SetOrigin(const TqGePnt2d& origin);
    double GetScaleX() const { return m_scaleX; }
    double GetScaleY() const { return m_scaleY; }
    // Refuses factors within 1e-10 of 0 and factors that are not finite.
    int SetScale(double scaleX, double scaleY);
    // Degrees, as given.
    double GetAngle() const { return m_angle; }
    int SetAngle(double degrees);
    // Its own attribute values (the feature's attribute set).
    void SetDrawComponentAttribute(const FeatureAttribute& attribute) { SetAttribute(attribute); }

    // The definition's coordinates to the coordinates the component lies in.
    TqGeGTrsf2d GetTransform() const;
    // The angle and scales of a linear map (its translation ignored) as
    // rotate(degrees) * scale(scaleX, scaleY); false for a map with shear or
    // a collapsed axis. negativeX picks the form with a negative x scale
    // (the other has the angle turned by 180° and both signs flipped).
    static bool DecomposeTransform(const TqGeGTrsf2d& map, bool negativeX, double& scaleX,
                                   double& scaleY, double& degrees);

    const std::shared_ptr<const DrawComponentMembers>& GetMembers() const { return m_members; }
    // Refuses (0) members of another definition.
    int BindMembers(std::shared_ptr<const DrawComponentMembers> members);

    // Called for every plain member the component stands for, in drawing
    // order, nested components resolved: the member in its definition's
    // coordinates, the map from there into the coordinates the component
    // lies in, the size scale of that map and the overrides that apply. Returning false
    // stops the walk (false then). Nothing is visited while unbound.
    using MemberVisitor =
        std::function<bool(const Feature2dBase& member, const TqGeGTrsf2d& map, double sizeScale,
                           const DrawComponentOverrides& overrides)>;
    bool VisitMembers(const MemberVisitor& visit) const;
    // The same walk over a component or a group (kind 70, its members in
    // place); true without a visit for any other kind.
    static bool VisitCompoundMembers(const Feature2dBase& compound, const MemberVisitor& visit);
    // A member as the component shows it: mapped (a circle scaled unevenly
    // becomes an ellipse) and overridden; null when the map cannot be applied.
    static std::unique_ptr<Feature2dBase> PlaceMember(const Feature2dBase& member,
                                                      const TqGeGTrsf2d& map, double sizeScale,
                                                      const DrawComponentOverrides& overrides);

    int IsCompound() const override { return 1; }
    // The placed members, virtual markers left out; binds from document when
    // unbound. False for a definition the document does not hold.
    bool ResolveMembers(const Draw2dDocument& document,
                        ResolvedFeature2dList& members) const override;
    // kCopyGeometry takes the definition, placement and bound members of
    // another component.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    // The box of the placed members; false while unbound or empty.
    bool GetBox(TqGeBndBox2d& box) const override;
    // The origin.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Composes the map into origin, angle and scales; false (unchanged) for a
    // map the placement cannot express (shear: a rotated component scaled
    // unevenly along other axes). sizeScale is the map's own.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    // The nearest placed member within tolerance.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

    // The document binds the members of the definition; 0 refuses a
    // definition it does not hold.
    int OnBeforeAddRecord(Draw2dDocument* document) override;
    int OnBeforeUpdateRecord(Draw2dDocument* document, DrawingFeatureBase* drawing, RecordId id,
                             const Feature2dBase* oldFeature, int flag) override;

private:
    int BindFrom(const Draw2dDocument& document);
    void UpdateBox();

    RecordId m_defineId = kNoRecord;
    TqGePnt2d m_origin;
    double m_scaleX = 1.0;
    double m_scaleY = 1.0;
    double m_angle = 0.0;
    std::shared_ptr<const DrawComponentMembers> m_members;
    TqGeBndBox2d m_box;
};
