#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <cstdint>

class DocumentReader;
class DocumentWriter;

enum PaperOrientType : int {
    kPaperOrientPortrait = 0,
    kPaperOrientLandscape = 1,
};

// The page setup dialog's scale radios, in their order.
enum PlotScaleMode : int {
    kPlotScaleFit = 0,     // the range fitted to the paper
    kPlotScaleFactor = 1,  // the scale factor
};

enum PlotRangeMode : int {
    kPlotRangePaper = 0,       // the whole paper; papers only
    kPlotRangeDrawing = 1,     // everything the drawing shows
    kPlotRangePrintRange = 2,  // the drawing's print range
};

enum PlotConvertColorMode : int {
    kPlotColorAsDrawn = 0,
    kPlotColorConverted = 1,  // printed in black
};

// How a document is printed. The paper type is the numeric paper code the
// program stores (a Windows paper-size code, 9 = A4); the plot library maps it
// to a page size. Setters refuse values out of range, keep the old value and
// answer 0.
class VIVORU_API PlotSetting {
public:
    static constexpr std::int16_t kDefaultPaperType = 9;
    static constexpr double kMaxOffset = 1e15;
    static constexpr double kMaxScale = 1e15;

    std::int16_t GetPaperType() const { return m_paperType; }
    // Codes start at 1.
    int SetPaperType(std::int16_t paperType);
    PaperOrientType GetOrientType() const { return m_orientType; }
    int SetOrientType(int orientType);
    // Millimetres on the paper.
    void GetOffset(double& x, double& y) const;
    double GetOffsetX() const { return m_offsetX; }
    double GetOffsetY() const { return m_offsetY; }
    // Refuses the pair unless both are finite and below 1e15 in size.
    int SetOffset(double x, double y);
    PlotScaleMode GetScaleMode() const { return m_scaleMode; }
    int SetScaleMode(int scaleMode);
    // A factor (1 = full size), used in scale mode 1.
    double GetScale() const { return m_scale; }
    // 0 < scale < 1e15.
    int SetScale(double scale);
    PlotRangeMode GetRangeMode() const { return m_rangeMode; }
    int SetRangeMode(int rangeMode);
    PlotConvertColorMode GetConvertColorMode() const { return m_convertColorMode; }
    int SetConvertColorMode(int convertColorMode);
    int IsLineWidthPrintable() const { return m_lineWidthPrintable ? 1 : 0; }
    void SetLineWidthPrintable(int printable) { m_lineWidthPrintable = printable != 0; }
    int IsPointMarkerPrintable() const { return m_pointMarkerPrintable ? 1 : 0; }
    void SetPointMarkerPrintable(int printable) { m_pointMarkerPrintable = printable != 0; }

    bool operator==(const PlotSetting& other) const = default;

    void Write(DocumentWriter& writer) const;
    // Throws CQK2ArchiveException on a value a setter refuses.
    void Read(DocumentReader& reader);

private:
    std::int16_t m_paperType = kDefaultPaperType;
    PaperOrientType m_orientType = kPaperOrientPortrait;
    double m_offsetX = 0.0;
    double m_offsetY = 0.0;
    PlotScaleMode m_scaleMode = kPlotScaleFit;
    double m_scale = 1.0;
    PlotRangeMode m_rangeMode = kPlotRangePaper;
    PlotConvertColorMode m_convertColorMode = kPlotColorAsDrawn;
    bool m_lineWidthPrintable = true;
    bool m_pointMarkerPrintable = true;
};
