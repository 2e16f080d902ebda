#include "core/converters/sxf/Ap202Translator.h"
#include "core/converters/sxf/Ap202Values.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

// Dimensions, labels and balloons. In the AP202 form a dimension is a
// draughting callout (linear, angular, radius, diameter or curve
// dimension) whose contents are styled items: its dimension curve (a line,
// or an arc for angles and arc lengths), up to two projection curves named
// "$$SXF_prj_1" and "_2", its value text and up to two terminators named
// "$$SXF_arw_1" and "_2", each a defined symbol placed and scaled on its
// tip, pointing its way. A label is a leader directed callout of a leader
// curve, its arrow and text; a balloon adds its circle. Each becomes the
// record the SFC form holds for it. The contents are no drawing of their
// own, so the styled item loop passes them over.

namespace {

constexpr std::size_t kAp202MaxCalloutContents = 64;

enum class Ap202CalloutKind {
    kNone,
    kValue,
    kLinear,
    kAngular,
    kRadius,
    kDiameter,
    kCurve,
    kLeader
};

Ap202CalloutKind Ap202CalloutKindOf(const QByteArray& name) {
    static constexpr std::array<std::pair<const char*, Ap202CalloutKind>, 7> kKinds = {{
        {"linear_dimension", Ap202CalloutKind::kLinear},
        {"angular_dimension", Ap202CalloutKind::kAngular},
        {"radius_dimension", Ap202CalloutKind::kRadius},
        {"diameter_dimension", Ap202CalloutKind::kDiameter},
        {"curve_dimension", Ap202CalloutKind::kCurve},
        {"leader_directed_callout", Ap202CalloutKind::kLeader},
        // It holds the value text a dimension lists too.
        {"structured_dimension_callout", Ap202CalloutKind::kValue},
    }};
    const QList<QByteArray> parts = name.split('+');
    for (const auto& [part, kind] : kKinds) {
        if (parts.contains(part)) {
            return kind;
        }
    }
    return Ap202CalloutKind::kNone;
}

bool Ap202HasPart(const QByteArray& name, const char* part) {
    return name.split('+').contains(part);
}

bool Ap202IsTerminatorName(const QByteArray& name) {
    return Ap202HasPart(name, "terminator_symbol") ||
           Ap202HasPart(name, "dimension_curve_terminator") ||
           Ap202HasPart(name, "leader_terminator");
}

// A styled item alone, one of its annotation subtypes, or a complex
// instance of them ends with its styles and its item.
bool Ap202IsStyledName(const QByteArray& name) {
    static constexpr std::array<const char*, 8> kStyled = {"styled_item",
                                                           "annotation_occurrence",
                                                           "annotation_curve_occurrence",
                                                           "annotation_text_occurrence",
                                                           "draughting_annotation_occurrence",
                                                           "dimension_curve",
                                                           "projection_curve",
                                                           "leader_curve"};
    const QList<QByteArray> parts = name.split('+');
    for (const char* styled : kStyled) {
        if (parts.contains(styled)) {
            return true;
        }
    }
    return false;
}

// The list of a callout's name and contents, either first in a complex
// instance; none for anything else.
std::vector<QByteArray> Ap202CalloutContents(const std::vector<QByteArray>& args) {
    if (args.size() != 2) {
        return {};
    }
    std::vector<QByteArray> contents;
    const QByteArray& list =
        args[1].startsWith("(#") || !args[0].startsWith("(#") ? args[1] : args[0];
    // A list of references only, so a plain split serves.
    if (list.size() < 2 || list.front() != '(' || list.back() != ')') {
        return {};
    }
    for (const QByteArray& element : list.mid(1, list.size() - 2).split(',')) {
        contents.push_back(element.trimmed());
        if (contents.size() > kAp202MaxCalloutContents) {
            return {};
        }
    }
    return contents;
}

int Ap202TerminatorCode(const QByteArray& name) {
    // The exchange rules' arrow codes 1..11, in order.
    static constexpr std::array<const char*, 11> kTerminators = {
        "blanked arrow", "blanked box",  "blanked dot",   "dimension origin",
        "filled box",    "filled arrow", "filled dot",    "integral symbol",
        "open arrow",    "slash",        "unfilled arrow"};
    for (std::size_t i = 0; i < kTerminators.size(); ++i) {
        if (name.trimmed().toLower() == kTerminators[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    // Another symbol at a dimension's end is drawn as the usual arrow.
    return 6;
}

// Which of two numbered parts ("$$SXF_arw_1", "$$SXF_prj_2") an entity
// names: 0, 1, or -1 for neither.
int Ap202CalloutSlot(const std::vector<QByteArray>& args, const QByteArray& prefix) {
    for (const QByteArray& arg : args) {
        if (arg == prefix + '1') {
            return 0;
        }
        if (arg == prefix + '2') {
            return 1;
        }
    }
    return -1;
}

struct Ap202Point {
    double x = 0.0;
    double y = 0.0;
};

double Ap202Distance(const Ap202Point& a, const Ap202Point& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

bool Ap202Translator::IsCalloutName(const QByteArray& name) {
    return Ap202CalloutKindOf(name) != Ap202CalloutKind::kNone;
}

bool Ap202Translator::CollectCalloutParts() {
    m_calloutParts.clear();
    m_translatedCallouts.clear();
    for (const long long id : m_order) {
        const Entity& callout = m_entities.at(id);
        if (!IsCalloutName(NameOf(callout))) {
            continue;
        }
        const std::vector<QByteArray> contents = Ap202CalloutContents(callout.arguments);
        if (contents.empty()) {
            return Fail(callout);
        }
        for (const QByteArray& reference : contents) {
            const Entity* part = Find(reference);
            if (part == nullptr) {
                return Fail(callout);
            }
            // A callout among its own parts, or over one, would hide it.
            const Entity* item = part->arguments.empty() ? nullptr : Find(part->arguments.back());
            if (IsCalloutName(NameOf(*part)) || (item != nullptr && IsCalloutName(NameOf(*item)))) {
                return Fail(*part);
            }
            m_calloutParts.insert(reference.mid(1).toLongLong());
        }
    }
    return true;
}

bool Ap202Translator::CalloutArrowOf(const Entity& terminator, CalloutArrow& arrow) const {
    // The terminator's item is its defined symbol: a pre-defined terminator
    // on a target placed at the tip, its x axis the way it points.
    const Entity* symbol = nullptr;
    for (const QByteArray& arg : terminator.arguments) {
        symbol = symbol != nullptr ? symbol : Find(arg, "defined_symbol");
    }
    if (symbol == nullptr || symbol->arguments.size() != 3 ||
        Find(symbol->arguments[1]) == nullptr) {
        return false;
    }
    const Entity* definition = Find(symbol->arguments[1], "pre_defined_terminator_symbol");
    arrow.code = definition != nullptr && definition->arguments.size() == 1
                     ? Ap202TerminatorCode(definition->arguments[0])
                     : 6;
    const Entity* target = Find(symbol->arguments[2], "symbol_target");
    if (target == nullptr || target->arguments.size() != 4 ||
        !Placement(target->arguments[1], arrow.x, arrow.y, arrow.angle) ||
        !Ap202Number(target->arguments[2], arrow.scale)) {
        return false;
    }
    arrow.present = true;
    return true;
}

bool Ap202Translator::TranslateCallout(const Entity& callout, int layer) {
    const Ap202CalloutKind kind = Ap202CalloutKindOf(NameOf(callout));
    if (kind == Ap202CalloutKind::kValue || kind == Ap202CalloutKind::kNone ||
        !m_translatedCallouts.insert(&callout).second) {
        return true;
    }
    const std::vector<QByteArray> contents = Ap202CalloutContents(callout.arguments);
    if (contents.empty()) {
        return Fail(callout);
    }
    // The parts as the records the styled item translation gives them.
    std::optional<SxfRecord> curve;
    std::optional<SxfRecord> text;
    std::optional<SxfRecord> circle;
    std::array<std::optional<SxfRecord>, 2> projections;
    std::array<Ap202Point, 2> origins;
    std::array<CalloutArrow, 2> arrows;
    for (const QByteArray& reference : contents) {
        const Entity* part = Find(reference);
        if (part == nullptr) {
            return Fail(callout);
        }
        const QByteArray& name = NameOf(*part);
        if (Ap202IsTerminatorName(name)) {
            CalloutArrow arrow;
            if (!CalloutArrowOf(*part, arrow)) {
                return Fail(*part);
            }
            int slot = Ap202CalloutSlot(part->arguments, "$$SXF_arw_");
            slot = slot >= 0 ? slot : (arrows[0].present ? 1 : 0);
            if (!arrows[slot].present) {
                arrows[slot] = arrow;
            }
            continue;
        }
        // A part that is a callout again would lead back here.
        const Entity* item = part->arguments.empty() ? nullptr : Find(part->arguments.back());
        if (!Ap202IsStyledName(name) || part->arguments.size() < 2 || item == nullptr ||
            IsCalloutName(NameOf(*item))) {
            return Fail(*part);
        }
        const std::size_t before = m_features.size();
        if (!TranslateStyledItem(reference.mid(1).toLongLong(), *part)) {
            return false;
        }
        if (m_features.size() != before + 1) {
            return Fail(*part);
        }
        SxfRecord record = std::move(m_features.back());
        m_features.pop_back();
        if (Ap202HasPart(name, "projection_curve")) {
            // Its line runs through the measured point; the trims are what
            // is drawn of it.
            const Entity* trimmed = Find(part->arguments.back(), "trimmed_curve");
            const Entity* line = trimmed != nullptr && trimmed->arguments.size() == 6
                                     ? Find(trimmed->arguments[1], "line")
                                     : nullptr;
            Ap202Point origin;
            if (record.name != "line_feature" || line == nullptr || line->arguments.size() != 3 ||
                !Point(line->arguments[1], origin.x, origin.y)) {
                return Fail(*part);
            }
            int slot = Ap202CalloutSlot(part->arguments, "$$SXF_prj_");
            slot = slot >= 0 ? slot : (projections[0] ? 1 : 0);
            if (!projections[slot]) {
                projections[slot] = std::move(record);
                origins[slot] = origin;
            }
        } else if (record.name == "text_string_feature") {
            if (!text) {
                text = std::move(record);
            }
        } else if (record.name == "circle_feature") {
            if (!circle) {
                circle = std::move(record);
            }
        } else if (!curve && (record.name == "line_feature" || record.name == "arc_feature" ||
                              record.name == "polyline_feature")) {
            curve = std::move(record);
        }
    }

    // Each kind stands on its curve: a line, an arc, or a leader.
    const bool linear = kind == Ap202CalloutKind::kLinear || kind == Ap202CalloutKind::kRadius ||
                        kind == Ap202CalloutKind::kDiameter;
    const bool angular = kind == Ap202CalloutKind::kAngular || kind == Ap202CalloutKind::kCurve;
    if (!curve || (linear && curve->name != "line_feature") ||
        (angular && curve->name != "arc_feature") ||
        (kind == Ap202CalloutKind::kLeader && curve->name == "arc_feature")) {
        return Fail(callout);
    }
    const std::vector<QByteArray>& c = curve->arguments;
    std::vector<QByteArray> values(c.begin(), c.begin() + 4);
    if (values[0] == "0") {
        values[0] = QByteArray::number(layer);
    }
    const auto number = [](const QByteArray& text) {
        double value = 0.0;
        Ap202Number(text, value);
        return value;
    };
    // Whether an arrow points out of the dimension, along outward, or in.
    const auto arrowFields = [&](const CalloutArrow& arrow, double outX, double outY) {
        if (!arrow.present) {
            return std::vector<QByteArray>{"0", "0", "0", "0", "0"};
        }
        const bool out = std::cos(arrow.angle) * outX + std::sin(arrow.angle) * outY >= 0.0;
        return std::vector<QByteArray>{QByteArray::number(arrow.code), out ? "1" : "2",
                                       Ap202NumberText(arrow.x), Ap202NumberText(arrow.y),
                                       Ap202NumberText(arrow.scale)};
    };
    const auto append = [&](const std::vector<QByteArray>& more) {
        values.insert(values.end(), more.begin(), more.end());
    };
    const auto appendProjections = [&]() {
        for (std::size_t i = 0; i < projections.size(); ++i) {
            if (!projections[i]) {
                append({"0", "0", "0", "0", "0", "0", "0"});
                continue;
            }
            const auto& p = projections[i]->arguments;
            append({"1", Ap202NumberText(origins[i].x), Ap202NumberText(origins[i].y), p[4], p[5],
                    p[6], p[7]});
        }
    };
    // The value: shown or not, then the text's font, string and layout.
    const auto appendValue = [&]() {
        if (!text) {
            append({"0", "0", "", "0", "0", "0", "0", "0", "0", "0", "1", "1"});
            return;
        }
        const auto& t = text->arguments;
        values.push_back(t[3].isEmpty() ? "0" : "1");
        values.insert(values.end(), t.begin() + 2, t.end());
    };

    SxfRecord record;
    record.offset = callout.offset;
    if (linear) {
        const Ap202Point start{number(c[4]), number(c[5])};
        const Ap202Point end{number(c[6]), number(c[7])};
        append({c[4], c[5], c[6], c[7]});
        const double dx = end.x - start.x;
        const double dy = end.y - start.y;
        // Out of a span is away from its nearer end; a radius points out
        // along its line from the centre.
        const auto spanArrow = [&](const CalloutArrow& arrow) {
            const Ap202Point tip{arrow.x, arrow.y};
            const bool nearStart = Ap202Distance(tip, start) <= Ap202Distance(tip, end);
            return arrowFields(arrow, nearStart ? -dx : dx, nearStart ? -dy : dy);
        };
        if (kind == Ap202CalloutKind::kLinear) {
            record.name = "linear_dim_feature";
            appendProjections();
            append(spanArrow(arrows[0]));
            append(spanArrow(arrows[1]));
        } else if (kind == Ap202CalloutKind::kDiameter) {
            record.name = "diameter_dim_feature";
            append(spanArrow(arrows[0]));
            append(spanArrow(arrows[1]));
        } else {
            record.name = "radius_dim_feature";
            append(arrowFields(arrows[0].present ? arrows[0] : arrows[1], dx, dy));
        }
        appendValue();
    } else if (angular) {
        record.name =
            kind == Ap202CalloutKind::kCurve ? "curve_dim_feature" : "angular_dim_feature";
        // The record's arc runs counter-clockwise from its start angle.
        const bool clockwise = c[7] == "1";
        const QByteArray& from = clockwise ? c[9] : c[8];
        const QByteArray& to = clockwise ? c[8] : c[9];
        append({c[4], c[5], c[6], from, to});
        appendProjections();
        const Ap202Point centre{number(c[4]), number(c[5])};
        const double radius = number(c[6]);
        const auto onArc = [&](double degrees) {
            const double radians = degrees * std::numbers::pi / 180.0;
            return Ap202Point{centre.x + radius * std::cos(radians),
                              centre.y + radius * std::sin(radians)};
        };
        const Ap202Point first = onArc(number(from));
        const Ap202Point last = onArc(number(to));
        // Out of the arc runs clockwise at its start, counter-clockwise at
        // its end.
        const auto arcArrow = [&](const CalloutArrow& arrow) {
            const Ap202Point tip{arrow.x, arrow.y};
            const double vx = tip.x - centre.x;
            const double vy = tip.y - centre.y;
            return Ap202Distance(tip, first) <= Ap202Distance(tip, last)
                       ? arrowFields(arrow, vy, -vx)
                       : arrowFields(arrow, -vy, vx);
        };
        append(arcArrow(arrows[0]));
        append(arcArrow(arrows[1]));
        appendValue();
    } else {
        // The leader's points, the arrow at the first; a file may run them
        // from the text end.
        std::vector<QByteArray> xs;
        std::vector<QByteArray> ys;
        if (curve->name == "line_feature") {
            xs = {c[4], c[6]};
            ys = {c[5], c[7]};
        } else {
            const auto split = [](const QByteArray& list) {
                return list.size() >= 2 ? list.mid(1, list.size() - 2).split(',')
                                        : QList<QByteArray>();
            };
            const QList<QByteArray> px = split(c[5]);
            const QList<QByteArray> py = split(c[6]);
            xs.assign(px.begin(), px.end());
            ys.assign(py.begin(), py.end());
        }
        if (xs.size() < 2 || xs.size() != ys.size()) {
            return Fail(callout);
        }
        const CalloutArrow& arrow = arrows[0].present ? arrows[0] : arrows[1];
        const Ap202Point tip{arrow.x, arrow.y};
        if (arrow.present && Ap202Distance(tip, {number(xs.back()), number(ys.back())}) <
                                 Ap202Distance(tip, {number(xs.front()), number(ys.front())})) {
            std::reverse(xs.begin(), xs.end());
            std::reverse(ys.begin(), ys.end());
        }
        const auto list = [](const std::vector<QByteArray>& items) -> QByteArray {
            QByteArray joined = "(";
            for (std::size_t i = 0; i < items.size(); ++i) {
                joined += (i > 0 ? "," : "") + items[i];
            }
            return joined + ')';
        };
        record.name = circle ? "balloon_feature" : "label_feature";
        append({QByteArray::number(static_cast<qsizetype>(xs.size())), list(xs), list(ys)});
        if (circle) {
            const auto& o = circle->arguments;
            append({o[4], o[5], o[6]});
        }
        append({arrow.present ? QByteArray::number(arrow.code) : QByteArray("0"),
                arrow.present ? Ap202NumberText(arrow.scale) : QByteArray("0")});
        appendValue();
    }
    record.arguments = std::move(values);
    m_features.push_back(std::move(record));
    return true;
}
