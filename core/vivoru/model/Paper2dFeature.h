#pragma once

#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/DrawingFeatureBase.h"

#include <QString>

// Paper size types: ISO A0 to A4, and a free size.
enum PaperSizeType : int {
    kPaperA0 = 0,
    kPaperA1 = 1,
    kPaperA2 = 2,
    kPaperA3 = 3,
    kPaperA4 = 4,
    kPaperFree = 5,
};

enum PaperOrientation : int {
    kPaperPortrait = 0,
    kPaperLandscape = 1,
};

// A paper: the sheet part drawings are laid out on. Its own features lie in
// paper coordinates (millimetres), shown through its own layout, whose name
// follows the paper's.
class VIVORU_API Paper2dFeature : public DrawingFeatureBase {
public:
    // A3 landscape.
    Paper2dFeature();
    Paper2dFeature(const Paper2dFeature&) = default;
    Paper2dFeature& operator=(const Paper2dFeature&) = default;

    std::unique_ptr<DrawingFeatureBase> CopyObject() const override;
    void SetDrawingName(const QString& name) override;
    // Adds the size, size type, orientation and print scale; Read refuses
    // what their setters refuse.
    void Write(DocumentWriter& writer) const override;
    void Read(DocumentReader& reader) override;
    bool IsEqual(const DrawingFeatureBase& other) const override;

    // Millimetres, as laid out (landscape: width > height).
    void GetPaperSize(double& width, double& height) const;
    double GetPaperWidth() const { return m_width; }
    double GetPaperHeight() const { return m_height; }
    // Refuses sizes that are not finite or not above 1e-7. The size type
    // becomes the standard one of that size (either way round), else free;
    // a size that is not square sets the orientation.
    int SetPaperSize(double width, double height);
    int GetPaperSizeType() const { return m_sizeType; }
    // A standard type takes its size in the current orientation; free keeps
    // the size. Refuses values outside PaperSizeType.
    int SetPaperSizeType(int type);
    int GetPaperOrientation() const { return m_orientation; }
    // Turns the sheet (swaps width and height) when the orientation changes.
    // Refuses values outside PaperOrientation.
    int SetPaperOrientation(int orientation);
    double GetPrintScale() const { return m_printScale; }
    // Refuses scales that are not finite or not above 1e-7.
    int SetPrintScale(double scale);

    // Adds the paper's own layout (identity, paper id == drawing id == this
    // paper's id, named as the paper). Refuses (-1) while the paper has no id,
    // when it has its own layout already or for a layout id not positive or
    // taken. Answers the layout's index.
    int AddSelfPartLayout(RecordId layoutId, int orderPosition = -1);
    // baseName when no layout has it, else "baseName (n)" with the smallest
    // free n >= 2; names compare case-insensitively. An empty base is "Layout".
    QString GetNewPartLayoutName(const QString& baseName) const;

private:
    double m_width = 420.0;
    double m_height = 297.0;
    int m_sizeType = kPaperA3;
    int m_orientation = kPaperLandscape;
    double m_printScale = 1.0;
};
