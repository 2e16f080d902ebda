#pragma once

// DXF files written and read by ezdxf (Debian's python3-ezdxf), a library
// independent of ours, for the tests that compare what goes in with what
// comes out.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <string>

#include <gtest/gtest.h>

namespace dxftest {

// Runs the script with the arguments; its output, or an empty array after
// a test failure.
inline QByteArray RunEzdxf(const QString& script, const QStringList& arguments) {
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 QStringList{QStringLiteral("-c"), script} + arguments);
    if (!python.waitForFinished(60000) || python.exitCode() != 0) {
        ADD_FAILURE() << "ezdxf failed: " << python.readAllStandardError().toStdString();
        return {};
    }
    return python.readAllStandardOutput();
}

// Writes a file with ezdxf: body runs with doc (a new drawing of version
// argv[2]), msp (its model space) and psp (its first paper layout); as
// binary DXF when asked.
inline bool WriteWithEzdxf(const QByteArray& body, const QString& path, const QString& version,
                           bool binary = false) {
    const QByteArray script =
        "import sys, math, ezdxf\n"
        "from ezdxf.math import Vec2\n"
        "doc = ezdxf.new(sys.argv[2], setup=True)\n"
        "msp = doc.modelspace()\n"
        "psp = doc.layout('Layout1')\n" +
        body + "\ndoc.saveas(sys.argv[1], fmt=sys.argv[3])\n";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(script), path, version,
                  binary ? QStringLiteral("bin") : QStringLiteral("asc")});
    const bool done = python.waitForFinished(60000) && python.exitCode() == 0;
    EXPECT_TRUE(done) << python.readAllStandardError().toStdString();
    return done;
}

// What ezdxf reads in a file: per layout in tab order (the model space
// first) its name and its entities, each as its type and the values that
// place it, sorted; the entity types of the named blocks inserted
// anywhere; the layers with their colour, lock, on state and line type
// (upper case, as names compare).
inline constexpr const char* kSummaryScript = R"PY(
import sys, json, ezdxf
def r(v): return round(float(v), 4)
def p(v): return [r(v[0]), r(v[1])]
def sig(e):
    t = e.dxftype(); d = e.dxf
    if t == 'LINE': return [p(d.start), p(d.end)]
    if t == 'CIRCLE': return [p(d.center), r(d.radius)]
    if t == 'ARC': return [p(d.center), r(d.radius), r(d.start_angle % 360), r(d.end_angle % 360)]
    if t == 'POINT': return [p(d.location)]
    if t == 'ELLIPSE': return [p(d.center), p(d.major_axis), r(d.ratio)]
    if t == 'LWPOLYLINE': return [p(v) for v in e.get_points('xy')] + [e.closed]
    if t == 'TEXT':
        aligned = d.get('halign', 0) or d.get('valign', 0)
        return [d.text, r(d.height), p(d.align_point if aligned else d.insert)]
    if t == 'MTEXT': return [e.text, r(d.char_height), p(d.insert)]
    if t in ('SOLID', 'TRACE', '3DFACE'): return [p(e[i]) for i in range(4)]
    if t == 'HATCH':
        points = []
        for path in e.paths:
            if hasattr(path, 'vertices'):
                points += [p(v) for v in path.vertices]
            else:
                points += [p(edge.start) for edge in path.edges if hasattr(edge, 'start')]
        lines = [[r(l.angle), p(l.base_point), p(l.offset), [r(x) for x in l.dash_length_items]]
                 for l in (e.pattern.lines if e.pattern else [])]
        return [bool(d.solid_fill), '' if d.solid_fill else d.pattern_name.upper(), len(e.paths),
                sorted(set(tuple(x) for x in points)), sorted(lines)]
    if t == 'LEADER': return [p(v) for v in e.vertices]
    if t == 'INSERT':
        return [d.name, p(d.insert), r(d.get('xscale', 1)), r(d.get('rotation', 0)),
                sorted([a.dxf.tag, a.dxf.text] for a in e.attribs)]
    if t == 'DIMENSION': return [d.dimtype & 15, p(d.get('defpoint2', (0, 0))), p(d.get('defpoint3', (0, 0)))]
    if t == 'VIEWPORT':
        centre, height = d.view_center_point, d.view_height
        if doc.dxfversion == 'AC1009' and r12_views:
            centre, height = r12_views.pop(0)
        return [p(d.center), r(d.width), r(d.height), p(centre), r(height)]
    return []
doc = ezdxf.readfile(sys.argv[1])
# ezdxf drops the view an R12 VIEWPORT keeps in its extended data (after
# MVIEW: twist, height, centre): read from the file, in file order.
r12_views = []
if doc.dxfversion == 'AC1009':
    raw = open(sys.argv[1], 'rb').read()
    if raw.startswith(b'AutoCAD Binary DXF'):
        from ezdxf.lldxf.tagger import binary_tags_loader
        tags = [(str(t.code), str(t.value)) for t in binary_tags_loader(raw)]
    else:
        lines = [line.strip() for line in raw.decode('cp932', errors='replace').splitlines()]
        tags = list(zip(lines[0::2], lines[1::2]))
    for i, (code, value) in enumerate(tags):
        if code == '1000' and value == 'MVIEW':
            reals = [float(v) for c, v in tags[i:i + 30] if c == '1040'][:4]
            r12_views.append(((reals[2], reals[3]), reals[1]))
layouts = []
for name in doc.layouts.names_in_taborder():
    layout = doc.layouts.get(name)
    entities = sorted([e.dxftype(), json.dumps(sig(e))] for e in layout)
    layouts.append([name, entities])
# A dimension's picture may draw its arrows by blocks of its own.
dimension_blocks = {b.block_record_handle for b in doc.blocks if b.name.upper().startswith('*D')}
used = {e.dxf.name.upper() for b in doc.blocks if not b.name.upper().startswith('*D')
        for e in b if e.dxftype() == 'INSERT'}
used |= {e.dxf.name.upper() for e in doc.entitydb.values() if e.dxftype() == 'INSERT'
         and not (e.dxf.owner in dimension_blocks)}
out = {'layouts': layouts,
       'blocks': {b.name: sorted(e.dxftype() for e in b) for b in doc.blocks
                  if not b.name.startswith('*') and b.name.upper() in used},
       'layers': {l.dxf.name: [abs(l.dxf.color), l.is_locked(), l.is_on(), l.dxf.linetype.upper()]
                  for l in doc.layers},
       'errors': [str(e.message) for e in doc.audit().errors]}
print(json.dumps(out))
)PY";

inline QJsonObject Summarize(const QString& path) {
    return QJsonDocument::fromJson(RunEzdxf(QString::fromUtf8(kSummaryScript), {path})).object();
}

// Compact JSON, for comparing and showing.
inline std::string Compact(const QJsonValue& value) {
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    return document.toJson(QJsonDocument::Compact).toStdString();
}

}  // namespace dxftest
