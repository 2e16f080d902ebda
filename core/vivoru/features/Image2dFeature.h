#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/tqge/TqGeVec2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"

#include <QByteArray>
#include <QImage>

#include <array>
#include <memory>

// A raster picture placed in a rectangle of the drawing. The picture's file
// bytes are kept as they were loaded (PNG, JPEG, BMP, ...), so saving and
// exporting never re-encode them. The rectangle is width x height along the
// angle (degrees); the base point lies on it as a text's base point lies on
// its block: alignment 0..8, x at the left, middle or right for 0/3/6,
// 1/4/7 and 2/5/8, y at the bottom, middle or top for 0-2, 3-5 and 6-8. A
// mirrored image shows its picture upside down in the rectangle, which with
// the angle covers every reflection. Contrast and brightness are those of
// ImageSetting (0..1, 0.5 the picture as it is).
class VIVORU_API Image2dFeature : public Feature2dBase {
public:
    Image2dFeature() : Feature2dBase(kFeatureImage) {}
    Image2dFeature(const Image2dFeature&) = default;
    Image2dFeature& operator=(const Image2dFeature&) = default;
    ~Image2dFeature() override;

    // Takes a picture file's bytes; refuses bytes Qt cannot decode.
    int SetImageData(const QByteArray& bytes);
    // Takes a picture made in code, kept as PNG; refuses a null image.
    int SetImage(const QImage& image);
    // Empty when the feature holds no picture.
    const QByteArray& GetImageData() const;
    // The picture as decoded; null when there is none.
    const QImage& GetImage() const;
    // The picture with contrast and brightness applied, as it is drawn;
    // a whole adjusted copy, made on the first call.
    const QImage& GetDisplayImage() const;
    // The picture halved level times (0: the picture), smaller halves made
    // once and shared by copies, for drawing far zoomed out; no colour
    // adjustment. Null without a picture.
    QImage GetReducedImage(int level) const;
    bool HasImage() const { return m_picture != nullptr; }
    // Lets go of the picture; copies keep theirs.
    void DeleteImage();

    const TqGePnt2d& GetPoint() const { return m_point; }
    int SetPoint(const TqGePnt2d& point);
    int GetAlignment() const { return m_alignment; }
    int SetAlignment(int alignment);
    double GetWidth() const { return m_width; }
    // Width and height refuse values that are not above 0 or not finite.
    int SetWidth(double width);
    double GetHeight() const { return m_height; }
    int SetHeight(double height);
    double GetAngle() const { return m_angle; }
    int SetAngle(double degrees);
    bool IsMirrored() const { return m_mirrored; }
    void SetMirrored(bool mirrored) { m_mirrored = mirrored; }
    float GetContrast() const { return m_contrast; }
    // Contrast and brightness refuse values outside 0..1.
    int SetContrast(float contrast);
    float GetBrightness() const { return m_brightness; }
    int SetBrightness(float brightness);

    // The rectangle's corners: lower left, lower right, upper right, upper
    // left along its own axes.
    std::array<TqGePnt2d, 4> GetCorners() const;
    // The local point pixel (0, 0)'s top left corner lands on and the local
    // vectors one pixel step right and one down cover: how the picture is
    // drawn, whatever its angle and mirroring. False without a picture.
    bool GetPixelFrame(TqGePnt2d& origin, TqGeVec2d& right, TqGeVec2d& down) const;

    // kCopyGeometry takes the picture, placement and colour values.
    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The four corners, then the base point.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // Near the frame: the distance to it; inside the picture: the tolerance,
    // so a line drawn over a picture is picked before it.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    // Maps that keep right angles (moves, turns, mirrors, even or uneven
    // scales along the picture's axes); a shear answers false.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    struct Picture;
    void UpdateDisplayImage();
    void MakeDisplayImage() const;

    std::shared_ptr<const Picture> m_picture;
    // Shares the decoded picture while contrast and brightness are neutral.
    mutable std::shared_ptr<const QImage> m_display;
    TqGePnt2d m_point;
    int m_alignment = 0;
    double m_width = 1.0;
    double m_height = 1.0;
    double m_angle = 0.0;
    bool m_mirrored = false;
    float m_contrast = 0.5f;
    float m_brightness = 0.5f;
};
