#pragma once

#include "core/vivoru/ViVoruExport.h"

class DocumentReader;
class DocumentWriter;

// The scale and angle (degrees) with which a hatch tiles a user pattern of
// the document's pattern table. Each hatch of hatch type 2 owns one; moving,
// rotating and scaling the hatch adjusts it so the pattern follows the hatch.
class VIVORU_API UserDefinedHatchFormat {
public:
    static constexpr double kMaxPatternScale = 1e15;

    double GetPatternScale() const { return m_scale; }
    // Refuses scales that are not finite or not in (0, 1e15).
    int SetPatternScale(double scale);
    double GetPatternAngle() const { return m_angle; }
    // Any finite angle, kept as given: rotating a hatch subtracts the
    // rotation, and the pattern is periodic anyway.
    int SetPatternAngle(double angle);

    bool operator==(const UserDefinedHatchFormat& other) const = default;

    void Write(DocumentWriter& writer) const;
    // Throws CQK2ArchiveException on a value a setter refuses.
    void Read(DocumentReader& reader);

private:
    double m_scale = 1.0;
    double m_angle = 0.0;
};
