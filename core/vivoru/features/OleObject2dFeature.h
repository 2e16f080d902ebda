#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/features/Image2dFeature.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstdint>
#include <memory>

// A file of another program kept inside the drawing: its bytes as they were
// read, its name and MIME type, and a presentation picture (the file itself
// for pictures, a first page or an icon otherwise) shown in an upright
// rectangle whose lower-left corner is the point. The natural size is the
// size in millimetres the object has of its own (its picture's at 96 dpi
// unless told), the reference of the scales in percent. The object opens
// with the desktop's handler for its type. Copies share the bytes and the
// picture.
class VIVORU_API OleObject2dFeature : public Feature2dBase {
public:
    OleObject2dFeature() : Feature2dBase(kFeatureOleObject) {}
    OleObject2dFeature(const OleObject2dFeature&) = default;
    OleObject2dFeature& operator=(const OleObject2dFeature&) = default;
    ~OleObject2dFeature() override;

    // The embedded file; the name is the one it had (for opening it under a
    // name its handler knows).
    void SetContent(const QByteArray& bytes, const QString& fileName, const QString& mimeType);
    const QByteArray& GetContentData() const;
    const QString& GetFileName() const;
    const QString& GetMimeType() const;
    // The picture it shows; refuses a null image.
    int SetPicture(const QImage& picture);
    // The picture as a feature placed in the object's rectangle, for drawing
    // and exporting it as a picture.
    const Image2dFeature& GetPictureFeature() const { return m_picture; }
    bool HasPicture() const { return m_picture.HasImage(); }

    const TqGePnt2d& GetPoint() const { return m_point; }
    int SetPoint(const TqGePnt2d& point);
    double GetWidth() const { return m_width; }
    // Sizes refuse values that are not above 0 or not finite.
    int SetWidth(double width);
    double GetHeight() const { return m_height; }
    int SetHeight(double height);
    double GetNaturalWidth() const { return m_naturalWidth; }
    int SetNaturalWidth(double width);
    double GetNaturalHeight() const { return m_naturalHeight; }
    int SetNaturalHeight(double height);
    // 0 none, 1 a filled background in the colour number's colour.
    int GetBackgroundMode() const { return m_backgroundMode; }
    int SetBackgroundMode(int mode);
    std::int16_t GetBackColorNo() const { return m_backColorNo; }
    // 1..256, or 0x7FFF for none.
    int SetBackColorNo(std::int16_t number);
    // Kept for the file format: every object the program makes has 0, 1
    // and 8.
    std::int32_t GetReservedValue() const { return m_reservedValue; }
    void SetReservedValue(std::int32_t value) { m_reservedValue = value; }
    std::uint8_t GetItemFlag() const { return m_itemFlag; }
    void SetItemFlag(std::uint8_t flag) { m_itemFlag = flag; }
    std::uint16_t GetItemNumber() const { return m_itemNumber; }
    void SetItemNumber(std::uint16_t number) { m_itemNumber = number; }

    // The rectangle closed: lower left, lower right, upper right, upper
    // left, lower left.
    void GetBounds(TqArrayOfGePnt2d& points) const;

    int Copy(const Feature2dBase* source, std::uint16_t flags) override;
    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags = kCopyAll) const override;
    bool IsEqual(const Feature2dBase& other, double tolerance = 1e-7) const override;
    bool GetBox(TqGeBndBox2d& box) const override;
    // The four corners, then the centre.
    void GetFeaturePoints(TqArrayOfGePnt2d& points) const override;
    // As a picture: near the frame the distance to it, inside the tolerance.
    double HitTest(const TqGePnt2d& point, double tolerance) const override;
    // Maps that keep the rectangle's sides along the axes they ran along
    // (moves, scales, mirrors): the rectangle becomes the mapped one and the
    // picture stays upright; turns and shears answer false.
    bool Transform(const TqGeGTrsf2d& transform, double sizeScale = 1.0) override;
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;

private:
    struct Content;
    // The picture feature follows the rectangle.
    void PlacePicture();

    std::shared_ptr<const Content> m_content;
    Image2dFeature m_picture;
    TqGePnt2d m_point;
    double m_width = 10.0;
    double m_height = 10.0;
    double m_naturalWidth = 10.0;
    double m_naturalHeight = 10.0;
    std::int32_t m_reservedValue = 0;
    std::uint8_t m_itemFlag = 1;
    std::uint16_t m_itemNumber = 8;
    std::uint8_t m_backgroundMode = 0;
    std::int16_t m_backColorNo = 0x7FFF;
};
