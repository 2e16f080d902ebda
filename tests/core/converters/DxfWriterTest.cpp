/*
 * Writes documents built in memory as DXF and checks the result with readers that share no code
 * with the writer: ezdxf in a Python process, dxflib through a counting adapter, and in one case
 * the project's own reader. The fixture holds a document with two layers and runs each of its
 * tests twice, for AutoCAD 2000 and for R12, whose expectations differ because R12 lacks many
 * entity kinds. A test adds features, calls Write, which takes the version from the test
 * parameter, and then compares the JSON report of the file with the values it put in. Progress,
 * cancelling, file permissions, image paths and the colour index table are covered towards the
 * end.
 */
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/AciColor.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/converters/dxf/DxfWriter.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/AngularDimension2dFeature.h"
#include "core/vivoru/features/Arc2dFeature.h"
#include "core/vivoru/features/BSplineCurve2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/DiameterDimension2dFeature.h"
#include "core/vivoru/features/Ellipse2dFeature.h"
#include "core/vivoru/features/EllipseArc2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/InfiniteLine2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/ParallelDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/features/SemiInfiniteLine2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/PartDrawingLayout.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"

#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include "DxfEzdxf.h"
#include "DxfTestFeatures.h"
#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <map>
#include <string>

namespace {

// Summarises a DXF file as JSON through ezdxf, a reader independent of ours.
constexpr const char* kInspectScript = R"PY(
import json, sys, ezdxf
from ezdxf.lldxf.encoding import decode_dxf_unicode
doc = ezdxf.readfile(sys.argv[1])
auditor = doc.audit()
out = {"version": doc.dxfversion, "errors": [str(e.message) for e in auditor.errors],
       "codepage": doc.header.get("$DWGCODEPAGE", ""), "entities": {}, "layers": {},
       "linetypes": {}, "texts": [], "mtexts": [], "arcs": [], "blocks": {}, "attribs": [],
       "ellipses": [], "splines": [], "polylines": [], "lines": [], "hatches": []}
def count(entities, into):
    for e in entities:
        into[e.dxftype()] = into.get(e.dxftype(), 0) + 1
count(doc.modelspace(), out["entities"])
for e in doc.modelspace():
    out["attribs"].append([e.dxftype(), e.dxf.layer, e.dxf.get("color", 256),
                           e.dxf.get("true_color", -1), e.dxf.get("linetype", "BYLAYER"),
                           e.dxf.get("lineweight", -1)])
    if e.dxftype() == "TEXT":
        out["texts"].append({"text": decode_dxf_unicode(e.dxf.text), "height": e.dxf.height,
                             "rotation": e.dxf.get("rotation", 0.0), "halign": e.dxf.get("halign", 0),
                             "valign": e.dxf.get("valign", 0), "style": e.dxf.get("style", ""),
                             "width": e.dxf.get("width", 1.0),
                             "y": (e.dxf.align_point if e.dxf.hasattr("align_point") else e.dxf.insert)[1]})
    elif e.dxftype() == "MTEXT":
        out["mtexts"].append({"text": e.text, "attach": e.dxf.attachment_point, "height": e.dxf.char_height})
    elif e.dxftype() == "ELLIPSE":
        out["ellipses"].append({"center": list(e.dxf.center)[:2], "major": list(e.dxf.major_axis)[:2],
            "ratio": e.dxf.ratio, "start": list(e.start_point)[:2], "end": list(e.end_point)[:2]})
    elif e.dxftype() == "SPLINE":
        tool = e.construction_tool()
        out["splines"].append(list(tool.point(tool.max_t / 2))[:2])
    elif e.dxftype() in ("POLYLINE", "LWPOLYLINE"):
        points = [list(p)[:2] for p in (e.points() if e.dxftype() == "POLYLINE" else e.vertices_in_wcs())]
        out["polylines"].append({"closed": e.is_closed, "first": points[0], "last": points[-1], "count": len(points)})
    elif e.dxftype() == "LINE":
        out["lines"].append(list(e.dxf.start)[:2] + list(e.dxf.end)[:2])
    elif e.dxftype() == "HATCH":
        out["hatches"].append({"solid": bool(e.dxf.solid_fill), "loops": len(e.paths),
                               "color": e.dxf.color})
    elif e.dxftype() == "ARC":
        out["arcs"].append([e.dxf.start_angle, e.dxf.end_angle])
for layer in doc.layers:
    out["layers"][layer.dxf.name] = {"color": layer.dxf.color, "on": layer.is_on(),
        "true_color": layer.dxf.get("true_color", -1), "linetype": layer.dxf.linetype,
        "locked": layer.is_locked()}
for lt in doc.linetypes:
    tags = lt.pattern_tags.tags if lt.pattern_tags else []
    out["linetypes"][lt.dxf.name] = [t.value for t in tags if t.code == 49]
for block in doc.blocks:
    if not block.name.startswith("*"):
        out["blocks"][block.name] = {}
        count(block, out["blocks"][block.name])
print(json.dumps(out))
)PY";

// Runs the script on the file and hands back its JSON. ASSERT cannot be used in a function that
// returns a value, so a failed or overlong run (60 seconds) records a failure and gives an empty
// object, in which later lookups find 0 or empty values.
QJsonObject Inspect(const QString& path) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kInspectScript), path});
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

// What dxflib's own reader makes of a file.
class Tally : public DL_CreationAdapter {
public:
    // The adapter's other callbacks do nothing, so kinds without an override here are passed over
    // silently.
    void addLayer(const DL_LayerData& data) override { layers.push_back(data.name); }
    void addLine(const DL_LineData&) override { ++kinds["LINE"]; }
    void addArc(const DL_ArcData&) override { ++kinds["ARC"]; }
    void addCircle(const DL_CircleData&) override { ++kinds["CIRCLE"]; }
    void addEllipse(const DL_EllipseData&) override { ++kinds["ELLIPSE"]; }
    void addPoint(const DL_PointData&) override { ++kinds["POINT"]; }
    void addXLine(const DL_XLineData&) override { ++kinds["XLINE"]; }
    void addRay(const DL_RayData&) override { ++kinds["RAY"]; }
    // Called once for a whole polyline; its vertices arrive through another callback and are not
    // counted.
    void addPolyline(const DL_PolylineData&) override { ++kinds["POLYLINE"]; }
    void addSpline(const DL_SplineData&) override { ++kinds["SPLINE"]; }
    void addText(const DL_TextData&) override { ++kinds["TEXT"]; }
    void addMText(const DL_MTextData&) override { ++kinds["MTEXT"]; }
    // Looking up a kind that never came creates it with 0, so a missing kind shows up as a wrong
    // count and not as an error.
    std::map<std::string, int> kinds;
    std::vector<std::string> layers;
};

// Counts model space only, not what blocks hold. A kind missing from the report reads as 0, which
// lets tests ask for absence with the same call.
int Count(const QJsonObject& report, const char* kind) {
    return report[QStringLiteral("entities")].toObject()[QLatin1String(kind)].toInt();
}

// Sets the layer on the caller's own object before adding it, so the object keeps that layer
// afterwards. Returns the record ID from AddFeature.
template <typename Feature>
RecordId Add(Draw2dDocument& document, Feature& feature, RecordId layer, RecordId drawing) {
    feature.SetLayerID(layer);
    return document.AddFeature(&feature, drawing, 1);
}

// Later expectations depend on these numbers: the width factor 0.8 is looked for in the file, and
// height 5 plus spacing 1 make the pitch of 6 between the lines of a text. The alignment goes in
// as the document numbers it, 4 for middle centre and 6 for top left.
Text2dFeature MakeText(const QString& string, const TqGePnt2d& point, int alignment, double angle) {
    Text2dFeature text;
    TextSetting setting;
    setting.SetFontName(QStringLiteral("IPAGothic"));
    setting.SetTextHeight(5.0);
    setting.SetWidthFactor(0.8);
    setting.SetLineSpacing(1.0);
    setting.SetAlignment(alignment);
    EXPECT_EQ(text.SetTextSetting(setting), 1);
    text.SetText(string);
    text.SetPoint(point);
    text.SetAngle(angle);
    return text;
}

// One feature of each kind on two layers, a multi-line text and a dimension.
class DxfWriterTest : public ::testing::TestWithParam<int> {
protected:
    // The second layer is both hidden and named with a colon and a space, so one layer checks the
    // off state and the replacing of characters a DXF name may not hold.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        m_paper = m_document.GetActiveDrawingID();
        m_walls = m_document.AddLayer(QStringLiteral("Walls"));
        m_notes = m_document.AddLayer(QStringLiteral("Notes: draft"));
        m_document.SetLayerColorNo(m_walls, 2);     // red
        m_document.SetLayerLineTypeNo(m_walls, 2);  // "Dashed"
        m_document.SetLayerColorNo(m_notes, 1);     // black
        m_document.SetLayerHide(m_notes, 1);
    }

    void AddEveryKind() {
        Line2dFeature line;
        line.SetPoint({0, 0}, {100, 50});
        // A number of -1 turns from the table entry to the feature's own value, so the colour set
        // next counts. The width below works the same way, and its 0.5 mm is expected in the file
        // as 50 hundredths.
        line.SetColorNo(-1);
        line.SetColor(0);  // direct black
        line.SetLineTypeNo(3);
        line.SetLineWidthNo(-1);
        line.SetLineWidth(0.5);
        Add(m_document, line, m_walls, m_paper);
        InfiniteLine2dFeature xline({10, 10}, TqGeDir2d(1, 1));
        Add(m_document, xline, m_walls, m_paper);
        SemiInfiniteLine2dFeature ray({10, 10}, TqGeDir2d(0, 1));
        Add(m_document, ray, m_walls, m_paper);
        PointMarker2dFeature point({5, 5});
        Add(m_document, point, m_walls, m_paper);
        Circle2dFeature circle({50, 50}, 10);
        circle.SetColorNo(4);  // blue
        Add(m_document, circle, m_walls, m_paper);
        Arc2dFeature arc;
        arc.SetCenterPoint({20, 20});
        arc.SetRadius(5);
        arc.SetAngle(30, 120);
        arc.SetDirection(kArcClockwise);
        Add(m_document, arc, m_walls, m_paper);
        Ellipse2dFeature ellipse;
        ellipse.SetCenterPoint({70, 20});
        ellipse.SetRadius(10, 4);
        ellipse.SetAngle(30);
        Add(m_document, ellipse, m_walls, m_paper);
        EllipseArc2dFeature ellipseArc;
        ellipseArc.SetCenterPoint({70, 60});
        // Clockwise, and its minor radius the longer one: DXF wants neither.
        ASSERT_EQ(ellipseArc.SetMajorRadius(4), 1);
        ASSERT_EQ(ellipseArc.SetMinorRadius(10), 1);
        ellipseArc.SetStartEndAngle(0, 90);
        ellipseArc.SetDirection(kArcClockwise);
        // The ends are taken from the feature itself, in its clockwise order, so the checks on the
        // file need no ellipse arithmetic of their own.
        m_ellipseArcEnds = {ellipseArc.GetStartPoint(), ellipseArc.GetEndPoint()};
        Add(m_document, ellipseArc, m_walls, m_paper);
        Polyline2dFeature polyline;
        TqArrayOfGePnt2d square;
        // The first point is repeated at the end to close the square.
        for (const TqGePnt2d& p : {TqGePnt2d(0, 0), TqGePnt2d(10, 0), TqGePnt2d(10, 10),
                                   TqGePnt2d(0, 10), TqGePnt2d(0, 0)}) {
            square.Add(p);
        }
        polyline.SetPointArray(square);
        Add(m_document, polyline, m_walls, m_paper);
        BSplineCurve2dFeature spline;
        TqArrayOfGePnt2d poles;
        // The poles are point-symmetric about (15, 0), so the curve passes through it halfway. As
        // a cubic, x is (0 + 3*10 + 3*20 + 30) / 8 = 15 and y is (0 + 3*20 - 3*20 + 0) / 8 = 0.
        for (const TqGePnt2d& p :
             {TqGePnt2d(0, 0), TqGePnt2d(10, 20), TqGePnt2d(20, -20), TqGePnt2d(30, 0)}) {
            poles.Add(p);
        }
        spline.SetPointArray(poles);
        Add(m_document, spline, m_walls, m_paper);
        // Two of these characters end in the byte of a backslash in Shift-JIS, and the last one
        // does not exist there at all, so one string covers plain, awkward and escaped characters.
        Text2dFeature japanese = MakeText(QStringLiteral("図面 ソ表 é"), {40, 40}, 4, 30.0);
        Add(m_document, japanese, m_notes, m_paper);
        // The line break makes this one an MTEXT in AutoCAD 2000 and a TEXT for each line in R12.
        Text2dFeature lines = MakeText(QStringLiteral("one\ntwo"), {0, 100}, 6, 0.0);
        Add(m_document, lines, m_notes, m_paper);
        LinearDimension2dFeature dimension;
        ASSERT_EQ(dimension.SetGeometry({0, 0}, {30, 0}, 10, 90, 0), 1);
        Add(m_document, dimension, m_walls, m_paper);
    }

    QString Path(const char* name) const { return m_dir.filePath(QLatin1String(name)); }

    // Refreshes the options from the document before every write and sets the version last. Tests
    // set other fields of m_setting before calling this and count on them to last through the
    // refresh; those that choose a DrawingID call DxfWriter themselves.
    int Write(const QString& path, NotifyProgressFunction progress = nullptr,
              void* data = nullptr) {
        m_setting.InitTqToDwgOptions(&m_document);
        m_setting.DwgSaveVer = GetParam();
        return DxfWriter(m_document, m_setting, progress, data).Write(path);
    }

    // Parameter 1 is R12 and 0 is AutoCAD 2000, the same numbers DwgSaveVer takes.
    bool IsR12() const { return GetParam() == 1; }

    QTemporaryDir m_dir;
    Draw2dDocument m_document;
    ACadConvSetting m_setting;
    RecordId m_paper = kNoRecord;
    RecordId m_walls = kNoRecord;
    RecordId m_notes = kNoRecord;
    // Start and end of the clockwise elliptic arc, filled by AddEveryKind.
    std::pair<TqGePnt2d, TqGePnt2d> m_ellipseArcEnds;
};

// A value missing from the report turns into an empty array and so is near nothing, rather than
// passing for the origin.
bool Near(const QJsonValue& point, const TqGePnt2d& expected) {
    const QJsonArray xy = point.toArray();
    return xy.size() == 2 && std::fabs(xy[0].toDouble() - expected.X()) < 1e-6 &&
           std::fabs(xy[1].toDouble() - expected.Y()) < 1e-6;
}

// Checks one file in three ways: the entities and tables as ezdxf sees them, the raw bytes of the
// Japanese text, and the counts dxflib arrives at.
TEST_P(DxfWriterTest, EveryKindReadsBackInEzdxfAndDxflib) {
    AddEveryKind();
    const QString path = Path("plan.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    // The folder belongs to this test alone, so the listing also shows any temporary file the
    // writer might leave beside the target.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plan.dxf")})
        << "no partial file is left";
    const QJsonObject report = Inspect(path);
    ASSERT_FALSE(report.isEmpty());
    EXPECT_EQ(report[QStringLiteral("version")].toString(),
              IsR12() ? QStringLiteral("AC1009") : QStringLiteral("AC1015"));
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty())
        << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();
    EXPECT_EQ(report[QStringLiteral("codepage")].toString(), QStringLiteral("ANSI_932"));

    // R12 breaks the dimension up into lines and texts of its own;
    // AutoCAD 2000 keeps it a DIMENSION drawn by its block.
    EXPECT_EQ(Count(report, "CIRCLE"), 1);
    EXPECT_EQ(Count(report, "POINT"), 1);
    // Only a lower bound, because the pieces of a broken-up dimension are lines as well.
    EXPECT_GE(Count(report, "LINE"), IsR12() ? 2 : 1);
    EXPECT_EQ(Count(report, "DIMENSION"), IsR12() ? 0 : 1);
    if (IsR12()) {
        for (const char* absent : {"XLINE", "RAY", "ELLIPSE", "SPLINE", "MTEXT", "LWPOLYLINE"}) {
            EXPECT_EQ(Count(report, absent), 0) << absent;
        }
        // Square, ellipse, elliptic arc and spline.
        EXPECT_GE(Count(report, "POLYLINE"), 4);
        EXPECT_GE(Count(report, "LINE"), 4) << "the endless lines as long lines";
    } else {
        EXPECT_EQ(Count(report, "XLINE"), 1);
        EXPECT_EQ(Count(report, "RAY"), 1);
        // The full ellipse and the elliptic arc; DXF has a single entity for both.
        EXPECT_EQ(Count(report, "ELLIPSE"), 2);
        EXPECT_EQ(Count(report, "SPLINE"), 1);
        EXPECT_EQ(Count(report, "MTEXT"), 1);
        EXPECT_GE(Count(report, "LWPOLYLINE"), 1);
    }

    // Curves run counter-clockwise in DXF: the clockwise elliptic arc starts
    // at its end. The spline's middle lies where the curve's does.
    const auto [arcStart, arcEnd] = m_ellipseArcEnds;
    if (IsR12()) {
        // Two polylines are recognised by their ends alone. The elliptic arc runs from its old end
        // to its old start, and the spline from its first pole (0, 0) to its last (30, 0). The
        // closed square also starts at (0, 0) but does not end at (30, 0), so it cannot be
        // mistaken for the spline.
        int matched = 0;
        for (const QJsonValue& value : report[QStringLiteral("polylines")].toArray()) {
            const QJsonObject polyline = value.toObject();
            if (Near(polyline[QStringLiteral("first")], arcEnd) &&
                Near(polyline[QStringLiteral("last")], arcStart)) {
                EXPECT_FALSE(polyline[QStringLiteral("closed")].toBool());
                ++matched;
            }
            if (Near(polyline[QStringLiteral("first")], {0, 0}) &&
                Near(polyline[QStringLiteral("last")], {30, 0})) {
                ++matched;
            }
        }
        EXPECT_EQ(matched, 2) << "the elliptic arc and the spline as polylines";
    } else {
        int matched = 0;
        for (const QJsonValue& value : report[QStringLiteral("ellipses")].toArray()) {
            const QJsonObject ellipse = value.toObject();
            // The centre tells the elliptic arc from the full ellipse, which lies at (70, 20).
            if (Near(ellipse[QStringLiteral("center")], {70, 60})) {
                EXPECT_TRUE(Near(ellipse[QStringLiteral("start")], arcEnd));
                EXPECT_TRUE(Near(ellipse[QStringLiteral("end")], arcStart));
                // DXF states the minor radius as a share of the major one, at most 1. The arc was
                // given 4 as major and 10 as minor, so the writer has to swap them: 4 / 10 = 0.4.
                EXPECT_NEAR(ellipse[QStringLiteral("ratio")].toDouble(), 0.4, 1e-9);
                ++matched;
            }
        }
        EXPECT_EQ(matched, 1);
        const QJsonArray splines = report[QStringLiteral("splines")].toArray();
        ASSERT_EQ(splines.size(), 1);
        EXPECT_TRUE(Near(splines[0], {15, 0}));
    }

    // A clockwise arc from 30 to 120 degrees is the counter-clockwise one
    // from 120 to 30.
    const QJsonArray arcs = report[QStringLiteral("arcs")].toArray();
    ASSERT_GE(arcs.size(), 1);
    // Nothing but the order of the two angles changes, so they are compared exactly.
    EXPECT_DOUBLE_EQ(arcs[0].toArray()[0].toDouble(), 120.0);
    EXPECT_DOUBLE_EQ(arcs[0].toArray()[1].toDouble(), 30.0);

    const QJsonObject layers = report[QStringLiteral("layers")].toObject();
    const QJsonObject walls = layers[QStringLiteral("Walls")].toObject();
    // The layer's colour number 2, red, is index 1 in AutoCAD's table.
    EXPECT_EQ(walls[QStringLiteral("color")].toInt(), 1);
    EXPECT_EQ(walls[QStringLiteral("linetype")].toString(), QStringLiteral("Dashed"));
    // The script reports -1 when there is no true colour, which is what R12 must give as it has no
    // group for one.
    EXPECT_EQ(walls[QStringLiteral("true_color")].toInt(), IsR12() ? -1 : 0xFF0000);
    // AutoCAD 2000 allows a space in a name, so only the colon is replaced there. R12 does not,
    // and both turn into underscores.
    const QJsonObject notes =
        layers[IsR12() ? QStringLiteral("Notes__draft") : QStringLiteral("Notes_ draft")]
            .toObject();
    ASSERT_FALSE(notes.isEmpty()) << "':' cannot stand in a layer name";
    EXPECT_FALSE(notes[QStringLiteral("on")].toBool());
    EXPECT_EQ(notes[QStringLiteral("color")].toInt(), -AciColor::kForeground)
        << "black as ACI 7, negative as the layer is off";
    EXPECT_TRUE(layers.contains(QStringLiteral("0")));
    // The script keeps only the dash lengths, where a positive number is a drawn dash and a
    // negative one a gap: 4 drawn, then 1.5 left open.
    const QJsonArray dashes =
        report[QStringLiteral("linetypes")].toObject()[QStringLiteral("Dashed")].toArray();
    ASSERT_EQ(dashes.size(), 2);
    EXPECT_DOUBLE_EQ(dashes[0].toDouble(), 4.0);
    EXPECT_DOUBLE_EQ(dashes[1].toDouble(), -1.5);

    // The line: direct black as ACI 7, its own line type and weight; the
    // circle its blue; the others by layer.
    bool sawLine = false;
    // Each row holds type, layer, colour, true colour, line type and line weight, in that order.
    for (const QJsonValue& value : report[QStringLiteral("attribs")].toArray()) {
        const QJsonArray a = value.toArray();
        // The line type picks out the line added by hand from those the dimension and, in R12, the
        // endless lines are turned into. The flag keeps the checks to the first match.
        if (a[0].toString() == QLatin1String("LINE") &&
            a[4].toString() ==
                (IsR12() ? QLatin1String("Dashed_fine") : QLatin1String("Dashed fine")) &&
            !sawLine) {
            sawLine = true;
            EXPECT_EQ(a[1].toString(), QStringLiteral("Walls"));
            EXPECT_EQ(a[2].toInt(), AciColor::kForeground);
            EXPECT_EQ(a[3].toInt(), -1) << "no true colour to override the 7";
            if (!IsR12()) {
                // DXF counts line weights in hundredths of a millimetre. R12 has no such group, so
                // it is not asked.
                EXPECT_EQ(a[5].toInt(), 50);
            }
        }
        if (a[0].toString() == QLatin1String("CIRCLE")) {
            // The document's number 4 for blue is index 5 in DXF.
            EXPECT_EQ(a[2].toInt(), 5) << "ACI blue";
            EXPECT_EQ(a[4].toString(), QStringLiteral("BYLAYER"));
        }
        if (a[0].toString() == QLatin1String("POINT")) {
            // 256 stands for the layer's colour, and is also what the script fills in when the
            // entity names none.
            EXPECT_EQ(a[2].toInt(), 256);
        }
    }
    EXPECT_TRUE(sawLine) << "the line keeps its line type in both versions";

    // The Japanese text: Shift-JIS for what it holds, an escape for the rest,
    // middle-centre at 30 degrees.
    bool sawJapanese = false;
    QStringList lineTexts;
    std::map<QString, double> lineTops;
    for (const QJsonValue& value : report[QStringLiteral("texts")].toArray()) {
        const QJsonObject text = value.toObject();
        // The script has already decoded the escape, so the string compares whole. How it stands
        // in the file is checked on the bytes further down.
        if (text[QStringLiteral("text")].toString() == QStringLiteral("図面 ソ表 é")) {
            sawJapanese = true;
            // The setting's height of 5 is that of the text as the document measures it, so the
            // file must give the smaller share that the capitals take of it. Any text from
            // MakeText has the same setting and can supply the expected value.
            EXPECT_NEAR(text[QStringLiteral("height")].toDouble(),
                        dxftest::CapitalHeight(
                            MakeText(QStringLiteral("x"), {0, 0}, 0, 0).GetTextSetting()),
                        1e-9)
                << "the capitals' height";
            EXPECT_DOUBLE_EQ(text[QStringLiteral("rotation")].toDouble(), 30.0);
            EXPECT_DOUBLE_EQ(text[QStringLiteral("width")].toDouble(), 0.8);
            // Alignment 4 becomes centre across (1) and middle up and down (2).
            EXPECT_EQ(text[QStringLiteral("halign")].toInt(), 1);
            EXPECT_EQ(text[QStringLiteral("valign")].toInt(), 2);
        } else {
            lineTexts << text[QStringLiteral("text")].toString();
            // 3 is top alignment. Only such texts record a y, which is all the R12 check of the
            // two lines needs.
            if (text[QStringLiteral("valign")].toInt() == 3) {
                lineTops[lineTexts.back()] = text[QStringLiteral("y")].toDouble();
            }
        }
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The first four bytes are two ordinary characters. The two after the space both end in 5c, a
    // backslash, which must be neither doubled nor taken for the start of an escape, while the
    // last character has to become one.
    EXPECT_TRUE(bytes.contains("\x90\x7d\x96\xca \x83\x5c\x95\x5c \\U+00E9")) << "Shift-JIS";
    EXPECT_TRUE(sawJapanese) << lineTexts.join(QLatin1Char('|')).toStdString();
    if (IsR12()) {
        // Top-left at y 100: each line hangs from its top, one pitch (height
        // and spacing) below the one before.
        EXPECT_DOUBLE_EQ(lineTops[QStringLiteral("one")], 100.0);
        // One pitch below the first line: 100 - (5 + 1) = 94.
        EXPECT_DOUBLE_EQ(lineTops[QStringLiteral("two")], 94.0);
    } else {
        // AutoCAD 2000 keeps both lines in one MTEXT, where \P parts them.
        const QJsonObject mtext = report[QStringLiteral("mtexts")].toArray()[0].toObject();
        EXPECT_EQ(mtext[QStringLiteral("text")].toString(), QStringLiteral("one\\Ptwo"));
        EXPECT_EQ(mtext[QStringLiteral("attach")].toInt(), 1) << "top left";
    }

    // A second reader guards against a file that only ezdxf is lenient enough to accept.
    Tally tally;
    DL_Dxf dxf;
    ASSERT_TRUE(dxf.in(QFile::encodeName(path).toStdString(), &tally));
    const std::map<std::string, int> expected =
        IsR12()
            ? std::map<std::string, int>{{"CIRCLE", 1}, {"POINT", 1}}
            : std::map<std::string, int>{{"CIRCLE", 1},  {"POINT", 1},  {"XLINE", 1}, {"RAY", 1},
                                         {"ELLIPSE", 2}, {"SPLINE", 1}, {"MTEXT", 1}};
    // Only kinds the dimension adds nothing to are compared exactly. In R12 the rest are lines and
    // polylines, so circle and point are what remains.
    for (const auto& [kind, count] : expected) {
        EXPECT_EQ(tally.kinds[kind], count) << kind;
    }
    // dxflib also hands out what the dimension's block holds.
    EXPECT_GE(tally.kinds["LINE"], Count(report, "LINE"));
    EXPECT_GE(tally.kinds["TEXT"], Count(report, "TEXT"));
    if (IsR12()) {
        // With the dimension broken up in R12 no block holds any lines or texts, so here both
        // readers have to agree exactly.
        EXPECT_EQ(tally.kinds["LINE"], Count(report, "LINE"));
        EXPECT_EQ(tally.kinds["TEXT"], Count(report, "TEXT"));
    }
    EXPECT_NE(std::find(tally.layers.begin(), tally.layers.end(), "Walls"), tally.layers.end());
}

constexpr char kDimensionScript[] = R"PY(
import ezdxf, json, sys
doc = ezdxf.readfile(sys.argv[1])
out = {"errors": [str(e.message) for e in doc.audit().errors], "dimensions": []}
for e in doc.modelspace().query("DIMENSION"):
    block = doc.blocks.get(e.dxf.geometry)
    out["dimensions"].append({"type": e.dimtype & 7, "block": e.dxf.geometry,
        "pieces": len(block) if block is not None else -1,
        "lines": len(block.query("LINE")) if block is not None else 0,
        # Angles are stored in radians.
        "measurement": e.dxf.get("actual_measurement", -1.0) * (57.29577951308232
                                                                if (e.dimtype & 7) == 5 else 1),
        # ezdxf measures an aligned dimension along its (absent) angle.
        "ezdxf": (e.dxf.defpoint3 - e.dxf.defpoint2).magnitude if (e.dimtype & 7) == 1
                 else e.get_measurement(),
        "text": e.dxf.get("text", "")})
print(json.dumps(out))
)PY";

// Covers three outcomes: R12 has no DIMENSION at all, AutoCAD 2000 has one for each feature with a
// block that draws it, and ResolveDimensionWrite breaks them up in AutoCAD 2000 too.
TEST_P(DxfWriterTest, DimensionsStayDimensionsDrawnByTheirBlocksUnlessBrokenUp) {
    for (const auto& feature : dxftest::DimensionOfEachKind()) {
        Add(m_document, *feature, m_walls, m_paper);
    }
    const QString path = Path("dims.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kDimensionScript), path});
    ASSERT_TRUE(python.waitForFinished(60000));
    ASSERT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
    const QJsonObject report = QJsonDocument::fromJson(python.readAllStandardOutput()).object();
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty())
        << QJsonDocument(report[QStringLiteral("errors")].toArray()).toJson().toStdString();
    const QJsonArray dimensions = report[QStringLiteral("dimensions")].toArray();
    if (IsR12()) {
        EXPECT_TRUE(dimensions.isEmpty()) << "R12 breaks them up";
        return;
    }
    // type, measured value, text.
    const struct {
        // The low three bits of the DXF dimension type: 0 linear, 1 aligned, 3 diameter, 4 radius,
        // 5 angular by three points. The rows follow the order in which the features were added.
        int type;
        double value;
        const char* text;
    } expected[] = {{0, 30, ""}, {1, 50, ""}, {4, 10, ""}, {3, 24, "PIPE"}, {5, 90, ""}};
    ASSERT_EQ(dimensions.size(), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const QJsonObject dimension = dimensions[i].toObject();
        EXPECT_EQ(dimension[QStringLiteral("type")].toInt(), expected[i].type);
        // Two values are held against the same number: the one ezdxf works out from the definition
        // points, and further down the one the writer stored. A reader that redraws the dimension
        // uses the first, so they must not drift apart.
        EXPECT_NEAR(dimension[QStringLiteral("ezdxf")].toDouble(), expected[i].value, 1e-6)
            << "the definition points measure the value";
        EXPECT_NEAR(dimension[QStringLiteral("measurement")].toDouble(), expected[i].value, 1e-6);
        // An empty text lets the reader show the measured value; anything else replaces it.
        EXPECT_EQ(dimension[QStringLiteral("text")].toString(), QLatin1String(expected[i].text));
        // Names starting with *D are the anonymous blocks DXF keeps for dimensions.
        EXPECT_TRUE(dimension[QStringLiteral("block")].toString().startsWith(u"*D"));
        EXPECT_GT(dimension[QStringLiteral("pieces")].toInt(), 1) << "its block draws it";
    }

    // Only AutoCAD 2000 gets this far, and m_setting still has its version from the Write above.
    // The same path is written over.
    m_setting.ResolveDimensionWrite = 1;
    ASSERT_EQ(DxfWriter(m_document, m_setting).Write(path), AcadConvert::kDone);
    QProcess again;
    again.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral("-c"), QString::fromUtf8(kDimensionScript), path});
    ASSERT_TRUE(again.waitForFinished(60000));
    EXPECT_TRUE(QJsonDocument::fromJson(again.readAllStandardOutput())
                    .object()[QStringLiteral("dimensions")]
                    .toArray()
                    .isEmpty())
        << "broken up when the setting says";
}

// The text is horizontal, so the MS Gothic switch applies to it whenever it is on.
TEST_P(DxfWriterTest, TextHeightsFollowTheFactorOnlyWhenAskedAndMsGothicTakesHorizontalTexts) {
    Text2dFeature text = MakeText(QStringLiteral("A"), {0, 0}, 0, 0.0);
    Add(m_document, text, m_walls, m_paper);
    // The factor counts only if adjust is on, automatic is off and the factor is positive. The
    // second row meets all three, and 5 * 2 gives 10; each other row breaks one condition and
    // stays at 5.
    struct Case {
        int adjust;
        int automatic;
        double factor;
        int gothic;
        double height;
        const char* font;
    } cases[] = {
        {0, 0, 2.0, 0, 5.0, "IPAGothic"},
        {1, 0, 2.0, 1, 10.0, "MS Gothic"},
        {1, 1, 2.0, 0, 5.0, "IPAGothic"},
        {1, 0, -1.0, 0, 5.0, "IPAGothic"},  // no usable factor
    };
    for (const Case& c : cases) {
        // All four fields are set in every round, as m_setting carries over from one case to the
        // next.
        m_setting.AdjustmentTextHightWrite = c.adjust;
        m_setting.AdjustmentTextHightFacterAutoWrite = c.automatic;
        m_setting.TextHiFacterWrite = c.factor;
        m_setting.UseMsGothicForHorizonText = c.gothic;
        const QString path = Path("text.dxf");
        ASSERT_EQ(Write(path), AcadConvert::kDone);
        const QJsonObject report = Inspect(path);
        const QJsonObject written = report[QStringLiteral("texts")].toArray()[0].toObject();
        // DXF heights are the capitals' (of the font shown here).
        EXPECT_NEAR(written[QStringLiteral("height")].toDouble(),
                    c.height / 5.0 * dxftest::CapitalHeight(text.GetTextSetting()), 1e-9)
            << c.font;
        // R12 takes no spaces in a style name either, so MS Gothic becomes MS_Gothic.
        EXPECT_EQ(
            written[QStringLiteral("style")].toString(),
            IsR12() ? QString::fromLatin1(c.font).replace(' ', '_') : QString::fromLatin1(c.font));
    }
}

// Both versions have to show that something is there. AutoCAD 2000 has a HATCH for it, while R12
// has none and so gets the outline even though the feature hides it.
TEST_P(DxfWriterTest, ASolidHatchFillsInAutoCad2000AndLeavesItsOutlineInR12) {
    // A 10 x 10 square with a circular island; the boundary not shown.
    Hatch2dFeature hatch = dxftest::SolidSquareWithIsland();
    hatch.SetRegionDisplayMode(0);
    Add(m_document, hatch, m_walls, m_paper);

    const QString path = Path("hatch.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    const QJsonObject report = Inspect(path);
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty());
    if (IsR12()) {
        EXPECT_EQ(Count(report, "HATCH"), 0);
        EXPECT_EQ(Count(report, "CIRCLE"), 1) << "the outline stands for the fill";
        // The square, next to the circle of the island.
        EXPECT_EQ(Count(report, "POLYLINE"), 1);
    } else {
        ASSERT_EQ(Count(report, "HATCH"), 1);
        EXPECT_EQ(Count(report, "CIRCLE") + Count(report, "LWPOLYLINE"), 0)
            << "the hidden boundary stays hidden";
        const QJsonObject written = report[QStringLiteral("hatches")].toArray()[0].toObject();
        EXPECT_TRUE(written[QStringLiteral("solid")].toBool());
        // The square and its island. Losing the second loop would fill the hole.
        EXPECT_EQ(written[QStringLiteral("loops")].toInt(), 2);
        EXPECT_EQ(written[QStringLiteral("color")].toInt(), 5);
    }
}

// A built-in pattern goes out as a pattern hatch with lines other readers
// draw, under the name that reads back as the same pattern.
TEST_P(DxfWriterTest, BuiltInPatternsGoOutAsPatternHatchesThatReadBackAsThemselves) {
    // One square for each pattern type, so the sorted list of names further down must have eight
    // entries.
    const int types[] = {0, 1, 2, 3, 4, 5, 39, 21};
    for (std::size_t i = 0; i < std::size(types); ++i) {
        Hatch2dFeature hatch = dxftest::SolidSquareWithIsland();
        hatch.SetHatchType(Hatch2dFeature::kHatchTypeStandard);
        hatch.SetPatternType(types[i]);
        // The first three numbers make the new x and the last three the new y, so this moves
        // square i by 20 * i. The squares are 10 wide and therefore never touch; the eighth starts
        // 140 to the right.
        TqGeGTrsf2d shift(1, 0, 20.0 * static_cast<double>(i), 0, 1, 0);
        ASSERT_TRUE(hatch.Transform(shift));
        Add(m_document, hatch, m_walls, m_paper);
    }
    const QString path = Path("patterns.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    if (IsR12()) {
        EXPECT_EQ(Count(Inspect(path), "HATCH"), 0);
        return;
    }
    // The first layout is model space, given as its name and then its entities. Each entity is its
    // kind and a signature.
    const QJsonArray layouts = dxftest::Summarize(path)[QStringLiteral("layouts")].toArray();
    ASSERT_FALSE(layouts.isEmpty());
    QStringList names;
    for (const QJsonValue& entity : layouts[0].toArray()[1].toArray()) {
        if (entity.toArray()[0].toString() != QStringLiteral("HATCH")) {
            continue;
        }
        // The signature is JSON inside a string and has to be parsed a second time. Its items used
        // here are 0 for solid, 1 for the pattern name and 4 for the pattern lines.
        const QJsonArray sig =
            QJsonDocument::fromJson(entity.toArray()[1].toString().toUtf8()).array();
        EXPECT_FALSE(sig[0].toBool()) << "not solid";
        EXPECT_FALSE(sig[4].toArray().isEmpty()) << "pattern lines";
        names << sig[1].toString();
    }
    // Sorting frees the comparison from the order of entities in the file and still shows how
    // often each name occurs.
    names.sort();
    // A look no file pattern stands for goes out as ANSI31's lines.
    EXPECT_EQ(names.join(QLatin1Char(' ')),
              QStringLiteral("ANSI31 ANSI31 ANSI31 ANSI31 ANSI31 ANSI37 ANSI37 BRICK"));

    // Read back, each is a pattern hatch again, as the file draws it.
    Draw2dDocument read;
    ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
    ASSERT_EQ(DxfReader(read, setting).Read(path), AcadConvert::kDone);
    int hatches = 0;
    for (const Feature2dBase* feature : dxftest::Features(read)) {
        if (feature->GetFeatureType() == kFeatureHatch) {
            ++hatches;
            // The features belong to the document just read, and the cast holds because the type
            // was checked first.
            EXPECT_NE(static_cast<const Hatch2dFeature*>(feature)->GetHatchType(),
                      Hatch2dFeature::kHatchTypeSolid);
        }
    }
    // Every square has to come back, since a hatch dropped by the reader would slip past the check
    // inside the loop.
    EXPECT_EQ(hatches, static_cast<int>(std::size(types)));
}

// A user line pattern goes out with its definition, one pattern line per
// family of the pattern, at the hatch's pattern scale.
TEST_P(DxfWriterTest, AUserLinePatternGoesOutAsItsPatternDefinition) {
    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Brickwork"));
    // Two families of parallel lines, 4 apart along x and 8 apart upright. The distances differ so
    // that a mix-up between the families would show.
    const struct {
        double angle;
        double space;
    } families[] = {{0.0, 4.0}, {90.0, 8.0}};
    for (const auto& family : families) {
        LineHatchPatternLineItem item;
        item.SetAngle(family.angle);
        item.SetSpace(family.space);
        pattern.AddLineItem(item);
    }
    // The hatch refers to its pattern by ID, so the pattern has to be in the document before the
    // hatch is set up.
    const RecordId patternId = m_document.AddHatchPattern(pattern);
    ASSERT_NE(patternId, kNoRecord);
    Hatch2dFeature hatch = dxftest::SolidSquareWithIsland();
    ASSERT_EQ(hatch.SetHatchType(Hatch2dFeature::kHatchTypeUser), 1);
    ASSERT_EQ(hatch.SetPatternID(static_cast<int>(patternId)), 1);
    // Doubles the distances in the file: 4 becomes 8, and 8 becomes 16.
    hatch.GetUserDefinedHatchFormat()->SetPatternScale(2.0);
    Add(m_document, hatch, m_walls, m_paper);
    const QString path = Path("user-pattern.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    if (IsR12()) {
        EXPECT_EQ(Count(Inspect(path), "HATCH"), 0) << "R12 has no hatches: lines instead";
        return;
    }
    const QJsonArray layouts = dxftest::Summarize(path)[QStringLiteral("layouts")].toArray();
    ASSERT_FALSE(layouts.isEmpty());
    int hatches = 0;
    for (const QJsonValue& entity : layouts[0].toArray()[1].toArray()) {
        if (entity.toArray()[0].toString() != QStringLiteral("HATCH")) {
            continue;
        }
        ++hatches;
        const QJsonArray sig =
            QJsonDocument::fromJson(entity.toArray()[1].toString().toUtf8()).array();
        EXPECT_FALSE(sig[0].toBool());
        // The name goes out in capitals, as the standard pattern names do.
        EXPECT_EQ(sig[1].toString(), QStringLiteral("BRICKWORK"));
        const QJsonArray lines = sig[4].toArray();
        ASSERT_EQ(lines.size(), 2);
        // Sorted by angle: 0 with offset 8 across, 90 with offset 16 across.
        EXPECT_NEAR(lines[0].toArray()[0].toDouble(), 0.0, 1e-6);
        EXPECT_NEAR(lines[1].toArray()[0].toDouble(), 90.0, 1e-6);
        const QJsonArray offset0 = lines[0].toArray()[2].toArray();
        const QJsonArray offset1 = lines[1].toArray()[2].toArray();
        // The length of the offset is the distance from one line to the next, whichever way it
        // points: up or down for the flat lines, sideways for the upright ones.
        EXPECT_NEAR(std::hypot(offset0[0].toDouble(), offset0[1].toDouble()), 8.0, 1e-6);
        EXPECT_NEAR(std::hypot(offset1[0].toDouble(), offset1[1].toDouble()), 16.0, 1e-6);
    }
    EXPECT_EQ(hatches, 1);
}

// The text stays a TEXT in both versions, and only the line with its arrow differs.
TEST_P(DxfWriterTest, ALeadGoesOutAsALeaderOrItsLinesAndItsText) {
    TqArrayOfGePnt2d points;
    points.Add({0, 0});
    points.Add({10, 10});
    std::unique_ptr<Lead2dFeature> lead = FeatureCreator::CreateLeadFeature(
        nullptr, QStringLiteral("ABC"), points, 0, TqGePnt2d(), nullptr);
    ASSERT_NE(lead, nullptr);
    Add(m_document, *lead, m_walls, m_paper);
    const QString path = Path("lead.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    const QJsonObject report = Inspect(path);
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty());
    const QJsonArray texts = report[QStringLiteral("texts")].toArray();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].toObject()[QStringLiteral("text")].toString(), QStringLiteral("ABC"));
    // AutoCAD 2000 draws the leader; R12 gets its lines.
    if (IsR12()) {
        EXPECT_GE(Count(report, "LINE") + Count(report, "POLYLINE"), 1);
    } else {
        EXPECT_EQ(Count(report, "LEADER"), 1);
        // Loose lines next to the LEADER would draw it twice.
        EXPECT_EQ(Count(report, "LINE") + Count(report, "LWPOLYLINE"), 0);
    }
    EXPECT_EQ(Count(report, "POINT"), 0) << "construction points stay out";
    for (const QJsonValue& value : report[QStringLiteral("attribs")].toArray()) {
        // Everything the lead is taken apart into has to follow it onto its layer.
        EXPECT_EQ(value.toArray()[1].toString(), QStringLiteral("Walls"));
    }
}

// Long texts are stored in pieces, and a cut in the middle of a two-byte character would spoil it
// and those after it.
TEST_P(DxfWriterTest, LongJapaneseLinesComeBackWhole) {
    // 'ソ' ends in the byte of a backslash; an odd start shifts the pairs.
    const QString line = QStringLiteral("a") + QString(300, QChar(0x30BD));
    Text2dFeature text = MakeText(line + QStringLiteral("\n") + line, {0, 0}, 0, 0.0);
    Add(m_document, text, m_walls, m_paper);
    const QString path = Path("long.dxf");
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    const QJsonObject report = Inspect(path);
    if (IsR12()) {
        const QJsonArray texts = report[QStringLiteral("texts")].toArray();
        // R12 has a TEXT for each line. The second is compared, as it also shows that nothing of
        // the first ran over into it.
        ASSERT_EQ(texts.size(), 2);
        EXPECT_EQ(texts[1].toObject()[QStringLiteral("text")].toString(), line);
    } else {
        const QJsonArray mtexts = report[QStringLiteral("mtexts")].toArray();
        ASSERT_EQ(mtexts.size(), 1);
        EXPECT_EQ(mtexts[0].toObject()[QStringLiteral("text")].toString(),
                  line + QStringLiteral("\\P") + line);
    }
}

// Three writes to one path: the active drawing alone, all papers together, and a drawing chosen by
// its ID.
TEST_P(DxfWriterTest, TheActiveDrawingAloneOrTheOtherPapersAsLayoutsAndR12Blocks) {
    // The asterisk may not stand in a layout or block name and has to come out as an underscore.
    const RecordId second = m_document.AddPaperFeature(QStringLiteral("Detail*1"));
    Line2dFeature line;
    line.SetPoint({0, 0}, {1, 1});
    Add(m_document, line, m_walls, m_paper);
    Circle2dFeature circle({0, 0}, 3);
    Add(m_document, circle, m_walls, second);
    // The same object is added again and gives a second record, so the paper has two circles to
    // count.
    Add(m_document, circle, m_walls, second);

    const QString path = Path("drawings.dxf");
    // 1 writes a single drawing, 0 the other papers as well.
    m_setting.QKDrawingSaveType = 1;
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    QJsonObject report = Inspect(path);
    EXPECT_EQ(Count(report, "LINE"), 1);
    EXPECT_EQ(Count(report, "CIRCLE"), 0);
    EXPECT_TRUE(report[QStringLiteral("blocks")].toObject().isEmpty());
    EXPECT_EQ(dxftest::Summarize(path)[QStringLiteral("layouts")].toArray().size(), 2)
        << "the model and the empty paper space every file has";

    m_setting.QKDrawingSaveType = 0;
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    report = Inspect(path);
    EXPECT_TRUE(report[QStringLiteral("errors")].toArray().isEmpty());
    EXPECT_EQ(Count(report, "LINE"), 1);
    if (IsR12()) {
        // R12 files have no named layouts to hold the second paper, so it goes into a block of its
        // name.
        const QJsonObject block =
            report[QStringLiteral("blocks")].toObject()[QStringLiteral("Detail_1")].toObject();
        EXPECT_EQ(block[QStringLiteral("CIRCLE")].toInt(), 2);
    } else {
        // A paper of its own: a layout, named as a layout may be.
        EXPECT_TRUE(report[QStringLiteral("blocks")].toObject().isEmpty());
        const QJsonArray layouts = dxftest::Summarize(path)[QStringLiteral("layouts")].toArray();
        ASSERT_EQ(layouts.size(), 2);
        EXPECT_EQ(layouts[1].toArray()[0].toString(), QStringLiteral("Detail_1"));
        // Both circles, on the sheet they were drawn on.
        EXPECT_EQ(layouts[1].toArray()[1].toArray().size(), 2);
    }

    // The drawing named by the setting goes into model space.
    m_setting.InitTqToDwgOptions(&m_document);
    m_setting.DrawingID = second;
    m_setting.QKDrawingSaveType = 1;
    m_setting.DwgSaveVer = GetParam();
    ASSERT_EQ(DxfWriter(m_document, m_setting).Write(path), AcadConvert::kDone);
    report = Inspect(path);
    // The second paper's circles have taken the place of the first one's line, which shows that
    // the ID and not the active drawing decides.
    EXPECT_EQ(Count(report, "CIRCLE"), 2);
    EXPECT_EQ(Count(report, "LINE"), 0);
}

// A viewport has one scale for both directions. The evenly scaled part can be shown through one,
// while the stretched drawing has to be put on the sheet as geometry of its own.
TEST_P(DxfWriterTest, APaperShowingAPartDrawingIsItsSheetWithAViewportOntoTheModel) {
    // The model at twice its size through a clipped layout; another part
    // drawing stretched twice as wide as high.
    const RecordId part = m_document.AddPartDrawingFeature(QStringLiteral("Part"));
    Line2dFeature line;
    line.SetPoint({0, 0}, {1, 0});
    Add(m_document, line, m_walls, part);
    const RecordId detail = m_document.AddPartDrawingFeature(QStringLiteral("Detail"));
    Circle2dFeature circle({0, 0}, 5);
    Add(m_document, circle, m_walls, detail);
    Line2dFeature frame;
    frame.SetPoint({0, 200}, {400, 200});
    Add(m_document, frame, m_walls, m_paper);
    // Places a drawing on the paper. AddPartLayout returns only an ID, so the layout is copied,
    // changed and handed back through SetPartLayout; without that last call the changes would stay
    // in the copy.
    const auto lay = [&](RecordId drawing, const TqGePnt2d& origin, double sx, double sy,
                         bool clipped) {
        const RecordId id = m_document.AddPartLayout(m_paper, drawing, QStringLiteral("View"));
        ASSERT_GT(id, 0);
        PartDrawingLayout layout = *m_document.GetPartLayoutByID(id);
        layout.SetOrigin(origin);
        ASSERT_EQ(layout.SetScale(sx, 1, 1, sy, 1), 1);
        if (clipped) {
            // The clip is in the part's own coordinates, before scaling: 20 by 10 there is 40 by
            // 20 on the paper.
            ASSERT_EQ(layout.SetRectangleRegion({-10, -5}, {10, 5}), 1);
        }
        ASSERT_EQ(m_document.SetPartLayout(layout), 1);
    };
    lay(part, {100, 50}, 2, 2, true);
    lay(detail, {300, 50}, 2, 1, false);

    const QString path = Path("layout.dxf");
    // Writing from the paper's tab or from the part's has to give the same file, so the round is
    // repeated with the same expectations.
    for (const RecordId tab : {m_paper, part}) {
        m_setting.InitTqToDwgOptions(&m_document);
        m_setting.DrawingID = tab;
        m_setting.DwgSaveVer = GetParam();
        ASSERT_EQ(DxfWriter(m_document, m_setting).Write(path), AcadConvert::kDone);
        const QJsonArray layouts = dxftest::Summarize(path)[QStringLiteral("layouts")].toArray();
        ASSERT_EQ(layouts.size(), 2);
        // The model in its own coordinates, once.
        EXPECT_EQ(dxftest::Compact(layouts[0].toArray()[1]),
                  R"([["LINE","[[0.0, 0.0], [1.0, 0.0]]"]])");
        // The sheet: its own line, the viewport framing (-10, -5)..(10, 5)
        // at 2:1, and the stretched circle as an ellipse 20 wide and 10 high
        // (R12: a polyline).
        const QJsonArray sheet = layouts[1].toArray()[1].toArray();
        // The map keeps one entity of each kind. With exactly three entities on the sheet and
        // three kinds looked up, none can hide behind another.
        std::map<QString, QString> byKind;
        for (const QJsonValue& entity : sheet) {
            byKind[entity.toArray()[0].toString()] = entity.toArray()[1].toString();
        }
        ASSERT_EQ(sheet.size(), 3) << dxftest::Compact(sheet);
        EXPECT_EQ(byKind.count(IsR12() ? QStringLiteral("POLYLINE") : QStringLiteral("ELLIPSE")),
                  1u);
        if (!IsR12()) {
            // Centre, major axis and ratio. The circle of radius 5 becomes 10 across by 5 up, and
            // 5 / 10 = 0.5.
            EXPECT_EQ(byKind[QStringLiteral("ELLIPSE")], "[[300.0, 50.0], [10.0, 0.0], 0.5]");
        }
        EXPECT_EQ(byKind[QStringLiteral("LINE")], "[[0.0, 200.0], [400.0, 200.0]]");
        // Centre on the paper, width, height, the point looked at in the model, and the height
        // seen there. A sheet height of 20 over a model height of 10 is the scale of 2.
        EXPECT_EQ(byKind[QStringLiteral("VIEWPORT")],
                  "[[100.0, 50.0], 40.0, 20.0, [0.0, 0.0], 10.0]");
    }
}

// Counts the calls by stage. Steps start from 1 when compared, so a cancelAt of -1 is never
// reached and the write runs to its end.
struct ProgressLog {
    int steps = 0;
    int begins = 0;
    int ends = 0;
    int cancelAt = -1;
};

// Returning 0 asks the writer to stop, 1 to go on. Only a step can cancel here; the begin and end
// calls are merely counted.
std::int32_t LogProgress(NotifyProgressInfo* info, void* data) {
    auto* log = static_cast<ProgressLog*>(data);
    if (info->m_stage == NotifyProgressInfo::kStageBegin) {
        ++log->begins;
    } else if (info->m_stage == NotifyProgressInfo::kStageEnd) {
        ++log->ends;
    } else if (info->m_stage == NotifyProgressInfo::kStageStep) {
        ++log->steps;
        return log->steps == log->cancelAt ? 0 : 1;
    }
    return 1;
}

// The file is written in full once, and then cancelled writes are aimed at the same path and at a
// new one.
TEST_P(DxfWriterTest, ProgressStepsByThePercentAndACancelKeepsTheOldFile) {
    // Enough features to tell a call for each percent from a call for each feature: 500 features
    // should give about 100 steps, one for every five.
    for (int i = 0; i < 500; ++i) {
        Line2dFeature line;
        line.SetPoint({0.0, double(i)}, {10.0, double(i)});
        m_document.AddFeature(&line, m_paper, 0);
    }
    const QString path = Path("lines.dxf");
    ProgressLog log;
    ASSERT_EQ(Write(path, LogProgress, &log), AcadConvert::kDone);
    EXPECT_EQ(log.begins, 1);
    EXPECT_EQ(log.ends, 1);
    EXPECT_GE(log.steps, 90);
    EXPECT_LE(log.steps, 110);
    const qint64 size = QFileInfo(path).size();

    ProgressLog cancelling;
    // About halfway, when part of the output has already been produced.
    cancelling.cancelAt = 50;
    EXPECT_EQ(Write(path, LogProgress, &cancelling), AcadConvert::kCancelled);
    // A cancelled write still reports its end, so a progress display gets the chance to close.
    EXPECT_EQ(cancelling.ends, 1);
    EXPECT_EQ(QFileInfo(path).size(), size) << "the file written before is kept";
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("lines.dxf")})
        << "no partial file is left";

    const QString fresh = Path("fresh.dxf");
    // The counter stands at 50 from the run before. Without the reset the next step would be 51,
    // and the write would never be cancelled.
    cancelling.steps = 0;
    EXPECT_EQ(Write(fresh, LogProgress, &cancelling), AcadConvert::kCancelled);
    EXPECT_FALSE(QFileInfo::exists(fresh));

    // Folders that are missing are not created; the write fails instead.
    EXPECT_EQ(Write(Path("missing/folder/plan.dxf")), AcadConvert::kWriteFailed);
    m_setting.QKDrawingSaveType = 1;
    m_setting.DrawingID = 999999;
    // An ID that no drawing has is refused with a code of its own, different from a failed write.
    EXPECT_EQ(DxfWriter(m_document, m_setting).Write(path), AcadConvert::kNoDocument);
}

// Two promises about permissions: a new file gets what the umask leaves, and writing over a file
// keeps the mode it had.
TEST_P(DxfWriterTest, ANewFileTakesTheUsersDefaultModeAnOldOneKeepsItsOwn) {
    // A user layer may bear the name other programs give their point layer.
    m_document.AddLayer(QStringLiteral("Defpoints"));
    Line2dFeature line;
    line.SetPoint({0.0, 0.0}, {10.0, 0.0});
    m_document.AddFeature(&line, m_paper, 0);
    // Gives the permission bits without the file type. If the file is missing the answer is 0,
    // which matches neither expected mode.
    const auto mode = [](const QString& path) {
        struct stat status {};
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777
                                                                         : 0u;
    };
    // The umask belongs to the whole process, so it is put back right after the write and before
    // any ASSERT could leave the test. With 022, the usual 0666 for a new file becomes 0644.
    const mode_t previous = ::umask(022);
    const QString path = Path("shared.dxf");
    const int written = Write(path);
    ::umask(previous);
    ASSERT_EQ(written, AcadConvert::kDone);
    EXPECT_EQ(mode(path), 0644u);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    // In DXF each value has a line to itself, so the line breaks make sure this is the whole name
    // and not part of a longer one.
    EXPECT_TRUE(text.contains("\nDefpoints\n"));
    EXPECT_FALSE(text.contains("Defpoints_"));
    file.close();

    // 0640 is not what a new file got above, so finding it again means the mode was carried over
    // and not made afresh.
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0640), 0);
    ASSERT_EQ(Write(path), AcadConvert::kDone);
    EXPECT_EQ(mode(path), 0640u);
}

// Runs every test of the fixture for both versions and names the runs after them, as a bare 0 or 1
// would say little in a report.
INSTANTIATE_TEST_SUITE_P(Versions, DxfWriterTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("AutoCad2000")
                                                    : std::string("R12");
                         });

// The path is the DXF's own without its extension, then an underscore, the index and the extension
// of the kind: plan.dxf with 3 and BMP gives plan_3.bmp. Indexes start at 1, so 0 is refused, as
// is a kind that is not known.
TEST(DxfImageFileTest, PathsByKindAndIndexAndNoImagesToCount) {
    struct Case {
        int index;
        int kind;
        const char* expected;  // null: refused
    } cases[] = {
        {1, AcadConvert::kImagePng, "/tmp/out/plan_1.png"},
        {3, AcadConvert::kImageBmp, "/tmp/out/plan_3.bmp"},
        {2, AcadConvert::kImageJpeg, "/tmp/out/plan_2.jpg"},
        {1, AcadConvert::kImageTiff, "/tmp/out/plan_1.tif"},
        {0, AcadConvert::kImagePng, nullptr},
        {1, 24, nullptr},
    };
    for (const Case& c : cases) {
        QString path;
        EXPECT_EQ(
            DxfWriter::GetImageFilePath(QStringLiteral("/tmp/out/plan.dxf"), c.index, c.kind, path),
            c.expected != nullptr)
            << c.index << " " << c.kind;
        // For a refused case only the return value is checked, not what is left in the path.
        if (c.expected != nullptr) {
            EXPECT_EQ(path, QString::fromLatin1(c.expected));
        }
    }
    // A document with a line but no image has no image files to count, and a name that no drawing
    // bears gives 0 as well.
    Draw2dDocument document;
    Line2dFeature line;
    line.SetPoint({0, 0}, {1, 1});
    document.AddFeature(&line);
    EXPECT_EQ(DxfWriter::CountImageFiles(document, QString()), 0);
    EXPECT_EQ(DxfWriter::CountImageFiles(document, QStringLiteral("no such drawing")), 0);
}

// Colours are compared after the round trip, not indexes, because some entries of the table share
// a colour: 1 and 10 are both pure red, and Nearest can return only one of them.
TEST(AciColorTest, EveryIndexedColourMapsBackToItsColourAndGreysStayGrey) {
    for (int index = 1; index <= 255; ++index) {
        EXPECT_EQ(AciColor::ToRgb(AciColor::Nearest(AciColor::ToRgb(index))),
                  AciColor::ToRgb(index))
            << index;
    }
    EXPECT_EQ(AciColor::Nearest(0xFF0000), 1);
    EXPECT_EQ(AciColor::Nearest(0xFFFFFF), 7);
    EXPECT_EQ(AciColor::Nearest(0x000000), 250) << "the darkest grey, not a dark red";
    // One step off pure red in each channel has to settle on red itself.
    EXPECT_EQ(AciColor::Nearest(0xFE0101), 1);
    // 0 and 256 mean by block and by layer and have no colour of their own, so both give 0.
    EXPECT_EQ(AciColor::ToRgb(0), 0u);
    EXPECT_EQ(AciColor::ToRgb(256), 0u);
}

}  // namespace
