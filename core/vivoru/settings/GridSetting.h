#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/ViVoruExport.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <cstdint>

class DocumentReader;
class DocumentWriter;

// How a grid is drawn; the grid dialog's type buttons are in this order.
enum GridDrawType : int {
    kGridDrawDot = 0,   // a dot at every grid point
    kGridDrawLine = 1,  // lines through the grid points
};
constexpr int kGridDrawTypeCount = 2;

// The grid of one drawing, as the user sets it. The first grid direction is
// turned from +X by angle 1, the second from +Y by angle 2, so angles (0, 0)
// give the square grid. Every count-th line is a major line, drawn in colour
// 1; the others use colour 2. Setters that refuse a value keep the old one
// and answer 0; accepted values answer 1.
class VIVORU_API GridSetting {
public:
    static constexpr int kMinGridCount = 2;
    static constexpr int kMaxGridCount = 100;
    static constexpr double kMaxStep = 1e15;
    static constexpr double kMaxAngle = 90.0;

    GridSetting() = default;
    GridSetting(const GridSetting&) = default;
    GridSetting& operator=(const GridSetting&) = default;
    virtual ~GridSetting();

    int IsShowGrid() const { return m_show ? 1 : 0; }
    void ShowGrid(int show) { m_show = show != 0; }

    ColorRef GetColorRef1() const { return m_color1; }
    void SetColorRef1(ColorRef color) { m_color1 = color; }
    ColorRef GetColorRef2() const { return m_color2; }
    void SetColorRef2(ColorRef color) { m_color2 = color; }

    std::int16_t GetNGridCount() const { return m_count; }
    // Refuses counts outside 2..100.
    int SetNGridCount(int count);

    int GetType() const { return m_type; }
    // Refuses anything but a GridDrawType.
    int SetType(int type);

    const TqGePnt2d& GetOrigin() const { return m_origin; }
    // Refuses coordinates that are not finite.
    int SetOrigin(double x, double y);
    int SetOrigin(const TqGePnt2d& origin) { return SetOrigin(origin.X(), origin.Y()); }

    void GetStep(double& stepX, double& stepY) const;
    double GetStepX() const { return m_stepX; }
    double GetStepY() const { return m_stepY; }
    // Refuses the pair unless both steps are finite, above 0 and at most 1e15.
    int SetStep(double stepX, double stepY);

    // Degrees.
    void GetAngle(double& angle1, double& angle2) const;
    double GetAngle1() const { return m_angle1; }
    double GetAngle2() const { return m_angle2; }
    // Refuses the pair unless both lie in -90..90 and the two directions they
    // give are not parallel (the grid would have no cells).
    int SetAngle(double angle1, double angle2);

    // 1: the grid fills the whole window; 0: only the range between the
    // minimum and the maximum point.
    int GetGridAllWindow() const { return m_allWindow ? 1 : 0; }
    void SetGridAllWindow(int allWindow) { m_allWindow = allWindow != 0; }
    // The range corners are set one after the other, so they are not checked
    // against each other here; the dialog checks minimum < maximum.
    const TqGePnt2d& GetMinGridPnt() const { return m_minPoint; }
    const TqGePnt2d& GetMaxGridPnt() const { return m_maxPoint; }
    // Refuse coordinates that are not finite.
    int SetMinGridPnt(double x, double y);
    int SetMinGridPnt(const TqGePnt2d& point) { return SetMinGridPnt(point.X(), point.Y()); }
    int SetMaxGridPnt(double x, double y);
    int SetMaxGridPnt(const TqGePnt2d& point) { return SetMaxGridPnt(point.X(), point.Y()); }

    // Every value in the document stream. Read refuses what the setters
    // refuse and keeps this setting unless it succeeds.
    void Write(DocumentWriter& writer) const;
    void Read(DocumentReader& reader);

    bool operator==(const GridSetting& other) const = default;

private:
    bool m_show = false;
    ColorRef m_color1 = 0x808080;
    ColorRef m_color2 = 0xC0C0C0;
    std::int16_t m_count = 5;
    int m_type = kGridDrawDot;
    TqGePnt2d m_origin;
    double m_stepX = 10.0;
    double m_stepY = 10.0;
    double m_angle1 = 0.0;
    double m_angle2 = 0.0;
    bool m_allWindow = true;
    TqGePnt2d m_minPoint;
    TqGePnt2d m_maxPoint{100.0, 100.0};
};
