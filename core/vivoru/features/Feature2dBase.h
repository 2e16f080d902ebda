#pragma once

#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/tqge/TqGeGTrsf2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/FeatureType.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <cstdint>
#include <memory>

class DocumentReader;
class DocumentWriter;
class Draw2dDocument;
class DrawingFeatureBase;
class FeatureAttribute;
class ResolvedFeature2dList;

// Copy flags: which parts of a feature Copy takes. 3 = base + geometry
// (attributes kept), 0xFFFF = everything.
constexpr std::uint16_t kCopyBase = 1;
constexpr std::uint16_t kCopyGeometry = 2;
constexpr std::uint16_t kCopyAttribute = 4;
constexpr std::uint16_t kCopyAll = 0xFFFF;

// Base of every feature. Number 0 of colour, line type and line width means
// "by layer"; colour number -1 (any negative) means the direct colour value,
// width number -1 the direct width. Setters that refuse a value keep the old
// one and answer 0; accepted values answer 1.
class VIVORU_API Feature2dBase {
public:
    virtual ~Feature2dBase();

    std::int32_t GetFeatureNo() const { return m_featureNo; }
    void SetFeatureNo(std::int32_t number) { m_featureNo = number; }
    FeatureType GetFeatureType() const { return static_cast<FeatureType>(m_kind); }
    RecordId GetRecordID() const { return m_recordId; }
    void SetRecordID(RecordId id) { m_recordId = id; }

    std::int16_t GetColorNo() const { return m_colorNo; }
    // Refuses numbers above 256.
    int SetColorNo(std::int16_t number);
    ColorRef GetColor() const { return m_color; }
    int SetColor(ColorRef color);
    std::int16_t GetLineTypeNo() const { return m_lineTypeNo; }
    // Refuses 0x7FFF, the "unset" marker.
    int SetLineTypeNo(std::int16_t number);
    std::int16_t GetLineWidthNo() const { return m_lineWidthNo; }
    // Refuses numbers above 15.
    int SetLineWidthNo(std::int16_t number);
    // Millimetres.
    double GetLineWidth() const { return m_extras ? m_extras->lineWidth : 0.0; }
    // Refuses a negative or non-finite width.
    int SetLineWidth(double width);
    RecordId GetLayerID() const { return m_layerId; }
    int SetLayerID(RecordId id);
    bool IsLayerIDEmpty() const { return m_layerId == 0; }
    void SetLayerIDEmpty() { m_layerId = 0; }
    bool IsLayerColorNo() const { return m_colorNo == 0; }
    bool IsLayerLineTypeNo() const { return m_lineTypeNo == 0; }
    bool IsLayerLineWidthNo() const { return m_lineWidthNo == 0; }

    // The attribute set, possibly null. Copies of a feature share the set; it
    // is never changed in place, so sharing is safe.
    const FeatureAttribute* GetAttribute() const {
        return m_extras ? m_extras->attribute.get() : nullptr;
    }
    const std::shared_ptr<const FeatureAttribute>& GetSharedAttribute() const;
    void SetAttribute(const FeatureAttribute& attribute);
    void SetAttribute(std::shared_ptr<const FeatureAttribute> attribute);
    void ClearAttribute() { SetAttribute(std::shared_ptr<const FeatureAttribute>()); }

    // Number, record id, colour number, colour, line type, line width number,
    // width and layer; not the kind, the geometry or the attributes.
    int CopyBase(const Feature2dBase* source);
    // kCopyBase: CopyBase; kCopyAttribute: the attributes; kCopyGeometry: the
    // kind's geometry, where the kinds are related (see each kind). Answers 1,
    // or 0 for a null source.
    virtual int Copy(const Feature2dBase* source, std::uint16_t flags);
    // Takes the source's attributes (shares its set, which is never changed
    // in place); a null source leaves them.
    void CopyAttribute(const Feature2dBase* source);
    // A new feature of the same kind with the parts flags name; the others
    // keep their defaults.
    virtual std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const = 0;
    std::unique_ptr<Feature2dBase> Clone() const { return CopyObject(kCopyAll); }

    virtual int IsCompound() const { return 0; }
    // The members a group or component stands for, in its own local
    // coordinates, each with the kind it came from; the document keeps them
    // (Draw2dDocument::GetResolveData). False, with members untouched, for
    // kinds that resolve into nothing (the default).
    virtual bool ResolveMembers(const Draw2dDocument& document,
                                ResolvedFeature2dList& members) const;
    // Same kind, base values, attributes and geometry within tolerance.
    virtual bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const;
    // The box in the feature's own (local) coordinates; false when it has none.
    virtual bool GetBox(TqGeBndBox2d& box) const = 0;
    // The characteristic points (ends, centres, vertices) snapping and grips use.
    virtual void GetFeaturePoints(TqArrayOfGePnt2d& points) const = 0;
    // Applies an affine map; sizeScale scales non-geometric sizes (marker
    // size, text height). False when the kind cannot take the map (a circle
    // scaled unevenly): the feature is then unchanged, and the caller turns it
    // into the kind that can (an ellipse).
    virtual bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) = 0;
    // The distance from point to the feature's curve when it is within
    // tolerance, else -1. Kinds without a curve answer -1.
    virtual double HitTest(const TqGePnt2d& point, double tolerance) const;

    // The kind's own payload in the document stream (the base values and
    // attributes are written by DocumentWriter::WriteFeature). Read throws
    // CQK2ArchiveException on values the kind's setters refuse, so a feature
    // read back is always one the setters could have built.
    virtual void Write(DocumentWriter& writer) const = 0;
    virtual void Read(DocumentReader& reader) = 0;

    // Hooks of the document's record changes; the defaults allow and do nothing.
    virtual int OnBeforeAddRecord(Draw2dDocument* document);
    virtual int OnBeforeUpdateRecord(Draw2dDocument* document, DrawingFeatureBase* drawing,
                                     RecordId id, const Feature2dBase* oldFeature, int flag);
    virtual void OnAfterAddRecord(Draw2dDocument* document, DrawingFeatureBase* drawing,
                                  RecordId id);
    virtual void OnAfterUpdateRecord(Draw2dDocument* document, DrawingFeatureBase* drawing,
                                     RecordId id);
    virtual void OnBeforeDeleteRecord(Draw2dDocument* document, DrawingFeatureBase* drawing,
                                      RecordId id);
    virtual void OnRestoreRecord(Draw2dDocument* document, DrawingFeatureBase* drawing,
                                 RecordId id);

protected:
    explicit Feature2dBase(FeatureType kind) : m_kind(static_cast<std::uint16_t>(kind)) {}
    // Copies the base values and shares the attribute set, as kinds' own
    // copies do.
    Feature2dBase(const Feature2dBase& other);
    Feature2dBase& operator=(const Feature2dBase& other);
    // The base part of IsEqual.
    bool IsBaseEqual(const Feature2dBase& other) const;

private:
    // What few features have: a direct width, an attribute set. Kept apart
    // so that the base of every feature packs into 40 bytes (a drawing holds
    // millions of lines).
    struct Extras {
        double lineWidth = 0.0;
        std::shared_ptr<const FeatureAttribute> attribute;
    };
    Extras& EnsureExtras();
    void DropExtrasIfEmpty();
    void StoreLineWidth(double width);

    std::int32_t m_featureNo = -1;
    std::uint16_t m_kind;
    std::int16_t m_colorNo = 0;
    ColorRef m_color = 0;
    std::int16_t m_lineTypeNo = 0;
    std::int16_t m_lineWidthNo = 0;
    RecordId m_recordId = kNoRecord;
    RecordId m_layerId = kNoRecord;
    std::unique_ptr<Extras> m_extras;
};
