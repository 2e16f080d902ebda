#include "core/converters/sxf/Ap202Translator.h"

#include "core/converters/sxf/Ap202Values.h"

#include <QList>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

// The AP202 chains of splines, clothoids, composite curves, hatches,
// symbols and part drawings, as other SXF programs write them:
// - a spline is a Bézier curve through its SXF points (degree 3, closed or
//   not); other writers give B-spline curves with knots, rational ones as
//   one complex instance;
// - a clothoid is a curve trimmed by arc lengths from its base, its name the
//   direction it turns;
// - a composite curve lists segments of those curves and is drawn by its
//   own curve style unless an invisibility names it;
// - a hatch is a fill area occurrence: its area lists the composite curves
//   of its boundary (the outer first, then islands), its fill area style a
//   colour, hatching families (the last first), tiles of a symbol, or a
//   pattern known by name;
// - a symbol is a defined symbol, externally defined (by name) or a
//   pre-defined marker, placed by a symbol target;
// - a part drawing is a subfigure representation named "$$SXF_" and its
//   kind, listing its styled items; a mapped item places it.

namespace {

int Ap202Flag(const QByteArray& value) {
    return value == "T" ? 1 : value == "F" ? 0 : -1;
}

// A mapped item alone or as a part of a complex instance (an annotation
// symbol placing a part drawing).
bool Ap202IsMappedItem(const QByteArray& kind) {
    return kind == "mapped_item" || (kind.contains('+') && kind.split('+').contains("mapped_item"));
}

long long Ap202IdOf(const QByteArray& reference) {
    bool ok = false;
    const long long id = reference.startsWith('#') ? reference.mid(1).toLongLong(&ok) : 0;
    return ok ? id : -1;
}

double Ap202Degrees(double radians) {
    return radians * 180.0 / std::numbers::pi;
}

// The kinds of part drawing by the prefix of their names.
constexpr std::array<const char*, 4> kAp202PartPrefixes = {"$$SXF_FM_", "$$SXF_FG_", "$$SXF_G_",
                                                           "$$SXF_P_"};

// The pre-defined point markers in the order of their codes.
constexpr std::array<const char*, 7> kAp202MarkerNames = {"asterisk", "circle",   "dot", "plus",
                                                          "square",   "triangle", "x"};

void Ap202PartName(const QByteArray& name, QByteArray& plain, int& kind) {
    for (std::size_t i = 0; i < kAp202PartPrefixes.size(); ++i) {
        if (name.startsWith(kAp202PartPrefixes[i])) {
            plain = name.mid(static_cast<qsizetype>(qstrlen(kAp202PartPrefixes[i])));
            kind = static_cast<int>(i) + 1;
            return;
        }
    }
    // A name of no kind is a part drawing of the first kind.
    plain = name;
    kind = 1;
}

// A rational or high degree B-spline by its points, weights and expanded
// knots, sampled along each of its spans (de Boor on homogeneous points).
bool Ap202SampleSpline(int degree, const std::vector<double>& xs, const std::vector<double>& ys,
                       const std::vector<double>& weights, const std::vector<double>& knots,
                       std::vector<double>& outX, std::vector<double>& outY) {
    const std::size_t n = xs.size();
    const auto p = static_cast<std::size_t>(degree);
    if (knots.size() != n + p + 1) {
        return false;
    }
    std::size_t spans = 0;
    for (std::size_t k = p; k < n; ++k) {
        spans += knots[k + 1] > knots[k] ? 1 : 0;
    }
    if (spans == 0) {
        return false;
    }
    constexpr std::size_t kMaxSamples = 4096;
    const std::size_t perSpan = std::clamp<std::size_t>(kMaxSamples / spans, 1, 16);
    std::vector<std::array<double, 3>> d(p + 1);
    const auto evaluate = [&](std::size_t span, double u) {
        for (std::size_t j = 0; j <= p; ++j) {
            const std::size_t i = span - p + j;
            d[j] = {xs[i] * weights[i], ys[i] * weights[i], weights[i]};
        }
        for (std::size_t r = 1; r <= p; ++r) {
            for (std::size_t j = p; j >= r; --j) {
                const std::size_t i = span - p + j;
                const double span0 = knots[i];
                const double span1 = knots[i + p + 1 - r];
                const double alpha = span1 > span0 ? (u - span0) / (span1 - span0) : 0.0;
                for (std::size_t c = 0; c < 3; ++c) {
                    d[j][c] = (1.0 - alpha) * d[j - 1][c] + alpha * d[j][c];
                }
            }
        }
        if (!(std::fabs(d[p][2]) > 1e-300)) {
            return false;
        }
        outX.push_back(d[p][0] / d[p][2]);
        outY.push_back(d[p][1] / d[p][2]);
        return std::isfinite(outX.back()) && std::isfinite(outY.back());
    };
    for (std::size_t k = p; k < n; ++k) {
        if (!(knots[k + 1] > knots[k])) {
            continue;
        }
        for (std::size_t s = outX.empty() ? 0 : 1; s <= perSpan; ++s) {
            const double u = knots[k] + (knots[k + 1] - knots[k]) * static_cast<double>(s) /
                                            static_cast<double>(perSpan);
            if (!evaluate(k, u)) {
                return false;
            }
        }
    }
    return true;
}

}  // namespace

bool Ap202Translator::IsSplineKind(const QByteArray& kind) {
    return kind == "bezier_curve" || kind == "b_spline_curve_with_knots" ||
           kind == "quasi_uniform_curve" ||
           (kind.contains('+') && kind.split('+').contains("b_spline_curve"));
}

bool Ap202Translator::IsShapeKind(const QByteArray& kind) {
    return kind == "composite_curve" || kind == "annotation_fill_area" ||
           kind == "defined_symbol" || Ap202IsMappedItem(kind);
}

bool Ap202Translator::TranslateSpline(const Entity& spline, const Codes& codes) {
    // Alone: name, degree, points, form, closed, self-intersecting, and for
    // knots their multiplicities, values and kind. As one complex instance
    // the parts come in their names' order: bounded curve, B-spline curve
    // (degree, points, form, closed, self-intersecting), with knots
    // (multiplicities, values, kind), curve, items, rational (weights),
    // representation item (name).
    const QByteArray& kind = NameOf(spline);
    const auto& args = spline.arguments;
    const bool complex = kind.contains('+');
    const QList<QByteArray> parts = kind.split('+');
    const bool knotted = kind == "b_spline_curve_with_knots" ||
                         (complex && parts.contains("b_spline_curve_with_knots"));
    const bool rational = complex && parts.contains("rational_b_spline_curve");
    const std::size_t first = complex ? 0 : 1;
    const std::size_t expected =
        first + 5 + (knotted ? 3 : 0) + (rational ? 1 : 0) + (complex ? 1 : 0);
    double degreeValue = 0.0;
    if (args.size() != expected || !Ap202Number(args[first], degreeValue) || degreeValue < 1.0 ||
        degreeValue > 25.0 || degreeValue != std::floor(degreeValue)) {
        return Fail(spline);
    }
    const int degree = static_cast<int>(degreeValue);
    std::vector<double> xs;
    std::vector<double> ys;
    for (const QByteArray& reference : Ap202ListElements(args[first + 1])) {
        double x = 0.0;
        double y = 0.0;
        if (static_cast<int>(xs.size()) >= kMaxSplinePoints || !Point(reference, x, y)) {
            return Fail(spline);
        }
        xs.push_back(x);
        ys.push_back(y);
    }
    const int closed = Ap202Flag(args[first + 3]);
    if (xs.size() < 2 || (knotted && static_cast<std::size_t>(degree) >= xs.size())) {
        return Fail(spline);
    }
    const QByteArray count = QByteArray::number(static_cast<qsizetype>(xs.size()));
    if (!knotted) {
        // SXF splines: the document's spline of these points, its knots even.
        AddFeature("spline_feature", codes,
                   // The record's code is 0 for closed, 1 for open.
                   {closed == 1 ? "0" : "1", count, Ap202NumberList(xs), Ap202NumberList(ys)});
        m_features.back().offset = spline.offset;
        return true;
    }
    const std::vector<QByteArray> multiplicityTexts = Ap202ListElements(args[first + 5]);
    const std::vector<QByteArray> knotTexts = Ap202ListElements(args[first + 6]);
    if (multiplicityTexts.size() != knotTexts.size() || knotTexts.size() < 2) {
        return Fail(spline);
    }
    std::vector<double> knots;
    std::vector<double> multiplicities;
    std::vector<double> expanded;
    for (std::size_t i = 0; i < knotTexts.size(); ++i) {
        double knot = 0.0;
        double multiplicity = 0.0;
        if (!Ap202Number(knotTexts[i], knot) || !Ap202Number(multiplicityTexts[i], multiplicity) ||
            multiplicity < 1.0 || multiplicity > degree + 1.0 ||
            multiplicity != std::floor(multiplicity) || (i > 0 && !(knot > knots.back())) ||
            expanded.size() + static_cast<std::size_t>(multiplicity) >
                xs.size() + static_cast<std::size_t>(degree) + 1) {
            return Fail(spline);
        }
        knots.push_back(knot);
        multiplicities.push_back(multiplicity);
        expanded.insert(expanded.end(), static_cast<std::size_t>(multiplicity), knot);
    }
    if (expanded.size() != xs.size() + static_cast<std::size_t>(degree) + 1) {
        return Fail(spline);
    }
    std::vector<double> weights(xs.size(), 1.0);
    if (rational) {
        const std::vector<QByteArray> weightTexts = Ap202ListElements(args[first + 8]);
        if (weightTexts.size() != xs.size()) {
            return Fail(spline);
        }
        for (std::size_t i = 0; i < weights.size(); ++i) {
            if (!Ap202Number(weightTexts[i], weights[i]) || !(weights[i] > 0.0)) {
                return Fail(spline);
            }
        }
    }
    const bool evenWeights = std::all_of(weights.begin(), weights.end(), [&](double w) {
        return std::fabs(w - weights[0]) < 1e-12;
    });
    if (degree <= 3 && evenWeights) {
        // The document's own B-spline: these points, degree and knots.
        AddFeature("b_spline_curve_feature", codes,
                   {QByteArray::number(degree), count, Ap202NumberList(xs), Ap202NumberList(ys),
                    QByteArray::number(static_cast<qsizetype>(knots.size())),
                    Ap202NumberList(knots), Ap202NumberList(multiplicities)});
        m_features.back().offset = spline.offset;
        return true;
    }
    // Weighted or of a higher degree, which the document's splines are not:
    // a polyline along it.
    std::vector<double> px;
    std::vector<double> py;
    if (!Ap202SampleSpline(degree, xs, ys, weights, expanded, px, py) || px.size() < 2) {
        return Fail(spline);
    }
    AddFeature("polyline_feature", codes,
               {QByteArray::number(static_cast<qsizetype>(px.size())), Ap202NumberList(px),
                Ap202NumberList(py)});
    m_features.back().offset = spline.offset;
    return true;
}

bool Ap202Translator::TranslateClothoid(const Entity& trimmed, const Entity& clothoid,
                                        const Codes& codes) {
    // Its name is the side it turns to (0 left), its placement the base and
    // the tangent there, then its parameter; the trims are arc lengths.
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    double a = 0.0;
    const QByteArray direction =
        Ap202Text(clothoid.arguments.empty() ? QByteArray() : clothoid.arguments[0]);
    if (clothoid.arguments.size() != 3 || !Placement(clothoid.arguments[1], x, y, angle) ||
        !Ap202Number(clothoid.arguments[2], a)) {
        return Fail(clothoid);
    }
    double lengths[2] = {};
    for (int i = 0; i < 2; ++i) {
        bool found = false;
        for (const QByteArray& trim : Ap202ListElements(trimmed.arguments[2 + i])) {
            if (!trim.startsWith('#') && Ap202Number(trim, lengths[i])) {
                found = true;
                break;
            }
        }
        if (!found) {
            return Fail(trimmed);
        }
    }
    AddFeature("clothoid_feature", codes,
               {Ap202NumberText(x), Ap202NumberText(y), Ap202NumberText(a),
                direction == "1" ? "1" : "0", Ap202NumberText(Ap202Degrees(angle)),
                Ap202NumberText(lengths[0]), Ap202NumberText(lengths[1])});
    m_features.back().offset = trimmed.offset;
    return true;
}

bool Ap202Translator::StyleCodes(const Entity& curveStyle, Codes& codes) {
    return NameOf(curveStyle) == "curve_style" && curveStyle.arguments.size() == 4 &&
           LineTypeCode(curveStyle.arguments[1], codes.lineType) &&
           WidthCode(curveStyle.arguments[2], codes.width) &&
           ColorCode(curveStyle.arguments[3], codes.color);
}

bool Ap202Translator::TranslateShapesFirst() {
    m_compositeNumbers.clear();
    m_invisible.clear();
    m_readFirst.clear();
    m_compositeCount = 0;
    // What an invisibility names is not drawn; the symbols of tiles are read
    // with their hatch; the styled items of part drawings with their part.
    std::vector<long long> parts;
    std::unordered_map<long long, bool> member;
    for (const long long id : m_order) {
        const Entity& entity = m_entities.at(id);
        const QByteArray& name = NameOf(entity);
        if (name == "invisibility") {
            if (entity.arguments.size() != 1) {
                return Fail(entity);
            }
            for (const QByteArray& item : Ap202ListElements(entity.arguments[0])) {
                m_invisible[Ap202IdOf(item)] = true;
            }
        } else if (name == "fill_area_style_tile_symbol_with_style") {
            if (entity.arguments.size() != 2) {
                return Fail(entity);
            }
            m_readFirst[Ap202IdOf(entity.arguments[1])] = true;
        } else if (name == "draughting_subfigure_representation") {
            if (entity.arguments.size() != 3) {
                return Fail(entity);
            }
            parts.push_back(id);
            for (const QByteArray& item : Ap202ListElements(entity.arguments[1])) {
                member[Ap202IdOf(item)] = true;
            }
        }
    }
    const auto isStyled = [&](const Entity& entity) {
        const QByteArray& name = NameOf(entity);
        return name == "styled_item" || name.endsWith("+styled_item");
    };
    const auto isComposite = [&](const Entity& styled) {
        const Entity* item = styled.arguments.empty() ? nullptr : Find(styled.arguments.back());
        return item != nullptr && NameOf(*item) == "composite_curve";
    };
    // A list of styled items, the composite curves first, so that the
    // hatches after them find their boundaries.
    const auto translateItems = [&](const std::vector<long long>& ids) {
        for (const bool composites : {true, false}) {
            for (const long long id : ids) {
                const auto found = m_entities.find(id);
                if (found == m_entities.end() || m_readFirst.count(id) != 0) {
                    continue;
                }
                // A part drawing lists its dimensions, labels and balloons
                // themselves, not styled; their layer is their curve's.
                if (IsCalloutName(NameOf(found->second))) {
                    if (!composites && !TranslateCallout(found->second, 0)) {
                        return false;
                    }
                    continue;
                }
                if (!isStyled(found->second) || m_calloutParts.count(id) != 0 ||
                    isComposite(found->second) != composites) {
                    continue;
                }
                m_readFirst[id] = true;
                if (!TranslateStyledItem(id, found->second)) {
                    return false;
                }
            }
        }
        return true;
    };
    // Each part drawing after those its items place: a walk with a stack of
    // its own, so that nesting in the file cannot deepen the call stack.
    std::unordered_map<long long, int> state;  // 1 on the stack, 2 read
    struct PartFrame {
        long long id;
        std::vector<long long> items;
        std::size_t next;  // the first item not yet looked at
    };
    const auto frameOf = [&](long long id) {
        PartFrame frame{id, {}, 0};
        for (const QByteArray& reference : Ap202ListElements(m_entities.at(id).arguments[1])) {
            frame.items.push_back(Ap202IdOf(reference));
        }
        state[id] = 1;
        return frame;
    };
    for (const long long root : parts) {
        if (state[root] == 2) {
            continue;
        }
        std::vector<PartFrame> stack;
        stack.push_back(frameOf(root));
        while (!stack.empty()) {
            PartFrame& frame = stack.back();
            const Entity& part = m_entities.at(frame.id);
            long long nestedId = -1;
            for (; frame.next < frame.items.size() && nestedId < 0; ++frame.next) {
                const auto found = m_entities.find(frame.items[frame.next]);
                if (found == m_entities.end() || !isStyled(found->second) ||
                    found->second.arguments.empty()) {
                    continue;
                }
                const Entity* symbol = Find(found->second.arguments.back());
                if (symbol == nullptr || !Ap202IsMappedItem(NameOf(*symbol))) {
                    continue;
                }
                if (!PartOf(*symbol, nestedId)) {
                    return Fail(*symbol);
                }
                if (state[nestedId] == 2) {
                    nestedId = -1;
                }
            }
            if (nestedId >= 0) {
                // A part drawing placing itself, directly or not, has no end.
                if (state[nestedId] == 1 || static_cast<int>(stack.size()) >= kMaxPartNesting) {
                    return Fail(part);
                }
                stack.push_back(frameOf(nestedId));
                continue;
            }
            if (!translateItems(frame.items)) {
                return false;
            }
            QByteArray plain;
            int kind = 1;
            Ap202PartName(Ap202Text(part.arguments[0]), plain, kind);
            SxfRecord record;
            record.name = "sfig_org_feature";
            record.offset = part.offset;
            record.arguments = {plain, QByteArray::number(kind)};
            m_features.push_back(std::move(record));
            state[frame.id] = 2;
            stack.pop_back();
        }
    }
    // The composite curves of the sheet.
    std::vector<long long> sheetComposites;
    for (const long long id : m_order) {
        const Entity& entity = m_entities.at(id);
        if (member.count(id) == 0 && isStyled(entity) && isComposite(entity)) {
            sheetComposites.push_back(id);
        }
    }
    if (!translateItems(sheetComposites)) {
        return false;
    }
    // Part drawings' items were read with them.
    for (const auto& [id, isMember] : member) {
        m_readFirst[id] = isMember;
    }
    return true;
}

bool Ap202Translator::PartOf(const Entity& symbol, long long& representation) const {
    // A mapped item's source (its first reference) maps a representation
    // from its origin.
    representation = -1;
    const auto source = std::find_if(symbol.arguments.begin(), symbol.arguments.end(),
                                     [](const QByteArray& value) { return value.startsWith('#'); });
    if (source == symbol.arguments.end()) {
        return false;
    }
    const Entity* map = Find(*source, "symbol_representation_map");
    if (map == nullptr) {
        map = Find(*source, "representation_map");
    }
    if (map == nullptr || map->arguments.size() != 2 ||
        Find(map->arguments[1], "draughting_subfigure_representation") == nullptr) {
        return false;
    }
    representation = Ap202IdOf(map->arguments[1]);
    return true;
}

bool Ap202Translator::TranslateShape(long long id, const Entity& styled, const Entity& item,
                                     Codes codes) {
    const QByteArray& kind = NameOf(item);
    if (kind == "composite_curve") {
        if (!CurveCodes(styled.arguments[styled.arguments.size() - 2], codes)) {
            return Fail(styled);
        }
        return TranslateComposite(Ap202IdOf(styled.arguments.back()), item, codes,
                                  m_invisible.count(id) == 0);
    }
    if (kind == "annotation_fill_area") {
        return TranslateFillArea(styled, item, codes.layer);
    }
    if (kind == "defined_symbol") {
        return TranslateSymbol(styled, item, codes.layer);
    }
    return TranslatePlacement(item, codes.layer);
}

bool Ap202Translator::TranslateComposite(long long id, const Entity& composite, const Codes& codes,
                                         bool shown) {
    // Name, segments (transition, same sense, curve) and whether it crosses
    // itself; its segments are read as curves, the composite record after
    // them takes them.
    if (m_compositeNumbers.count(id) != 0) {
        return true;
    }
    if (composite.arguments.size() != 3) {
        return Fail(composite);
    }
    const std::vector<QByteArray> segments = Ap202ListElements(composite.arguments[1]);
    if (segments.empty() || static_cast<int>(segments.size()) > kMaxSplinePoints) {
        return Fail(composite);
    }
    for (const QByteArray& reference : segments) {
        const Entity* segment = Find(reference, "composite_curve_segment");
        const Entity* curve = segment != nullptr && segment->arguments.size() == 3
                                  ? Find(segment->arguments[2])
                                  : nullptr;
        if (curve == nullptr) {
            return Fail(composite);
        }
        const QByteArray& kind = NameOf(*curve);
        if (kind != "trimmed_curve" && kind != "polyline" && kind != "circle" &&
            kind != "ellipse" && !IsSplineKind(kind)) {
            return Fail(*curve);
        }
        if (!TranslateCurve(*curve, codes)) {
            return false;
        }
    }
    SxfRecord record;
    record.name = "composite_curve_org_feature";
    record.offset = composite.offset;
    record.arguments = {QByteArray::number(codes.color), QByteArray::number(codes.lineType),
                        QByteArray::number(codes.width), shown ? "1" : "0"};
    m_features.push_back(std::move(record));
    m_compositeNumbers.emplace(id, ++m_compositeCount);
    return true;
}

bool Ap202Translator::CompositeNumber(const QByteArray& reference, int layer, int& number) {
    // Composite curves are numbered as read; one no styled item draws is
    // read here, hidden, on the hatch's layer.
    const long long id = Ap202IdOf(reference);
    const Entity* composite = Find(reference, "composite_curve");
    if (composite == nullptr) {
        return false;
    }
    const auto known = m_compositeNumbers.find(id);
    if (known != m_compositeNumbers.end()) {
        number = known->second;
        return true;
    }
    Codes codes;
    codes.layer = layer;
    if (!TranslateComposite(id, *composite, codes, false)) {
        return false;
    }
    number = m_compositeNumbers.at(id);
    return true;
}

bool Ap202Translator::FillBoundary(const Entity& area, int layer, std::vector<QByteArray>& values) {
    // Name and boundaries: the outer composite curve, then its islands.
    if (area.arguments.size() != 2) {
        return false;
    }
    const std::vector<QByteArray> boundaries = Ap202ListElements(area.arguments[1]);
    if (boundaries.empty() || static_cast<int>(boundaries.size()) > kMaxSplinePoints) {
        return false;
    }
    std::vector<double> numbers;
    for (const QByteArray& reference : boundaries) {
        int number = 0;
        if (!CompositeNumber(reference, layer, number)) {
            return false;
        }
        numbers.push_back(number);
    }
    const std::vector<double> islands(numbers.begin() + 1, numbers.end());
    values = {QByteArray::number(static_cast<int>(numbers.front())),
              QByteArray::number(static_cast<qsizetype>(islands.size())), Ap202NumberList(islands)};
    return true;
}

bool Ap202Translator::TranslateFillArea(const Entity& styled, const Entity& area, int layer) {
    const Entity* style = nullptr;
    if (!FirstStyle(
            styled.arguments[styled.arguments.size() - 2],
            [](const QByteArray& name) { return name == "fill_area_style"; }, style) ||
        style == nullptr || style->arguments.size() != 2) {
        return Fail(styled);
    }
    const std::vector<QByteArray> fills = Ap202ListElements(style->arguments[1]);
    std::vector<const Entity*> fillStyles;
    for (const QByteArray& reference : fills) {
        const Entity* fill = Find(reference);
        if (fill == nullptr || fillStyles.size() >= 64) {
            return Fail(*style);
        }
        fillStyles.push_back(fill);
    }
    if (fillStyles.empty()) {
        return Fail(*style);
    }
    const QByteArray& kind = NameOf(*fillStyles.front());
    SxfRecord record;
    record.offset = area.offset;
    record.arguments = {QByteArray::number(layer)};
    auto& args = record.arguments;
    if (kind == "fill_area_style_colour") {
        const Entity& fill = *fillStyles.front();
        int color = 0;
        if (fill.arguments.size() != 2 || !ColorCode(fill.arguments[1], color)) {
            return Fail(fill);
        }
        record.name = "fill_area_style_colour_feature";
        args.push_back(QByteArray::number(color));
    } else if (kind == "fill_area_style_hatching") {
        // SXF writers list the families last first.
        record.name = "fill_area_style_hatching_feature";
        std::vector<QByteArray> families;
        for (auto fill = fillStyles.rbegin(); fill != fillStyles.rend(); ++fill) {
            // Name, curve style, repeat (a vector of the spacing), the
            // pattern's start, a point of reference and the lines' angle.
            const auto& hatching = (*fill)->arguments;
            const Entity* curveStyle = hatching.size() == 6 ? Find(hatching[1]) : nullptr;
            const Entity* repeat =
                hatching.size() == 6 ? Find(hatching[2], "one_direction_repeat_factor") : nullptr;
            const Entity* vector = repeat != nullptr && repeat->arguments.size() == 2
                                       ? Find(repeat->arguments[1], "vector")
                                       : nullptr;
            Codes codes;
            double x = 0.0;
            double y = 0.0;
            double spacing = 0.0;
            double angle = 0.0;
            if (NameOf(**fill) != "fill_area_style_hatching" || curveStyle == nullptr ||
                !StyleCodes(*curveStyle, codes) || vector == nullptr ||
                vector->arguments.size() != 3 || !Ap202Number(vector->arguments[2], spacing) ||
                !Point(hatching[3], x, y) || !Ap202Number(hatching[5], angle) ||
                families.size() >= 4) {
                return Fail(**fill);
            }
            families.push_back(Ap202NumberList(
                {static_cast<double>(codes.color), static_cast<double>(codes.lineType),
                 static_cast<double>(codes.width), x, y, spacing, Ap202Degrees(angle)}));
        }
        args.push_back(QByteArray::number(static_cast<qsizetype>(families.size())));
        args.insert(args.end(), families.begin(), families.end());
    } else if (kind == "externally_defined_hatch_style") {
        // Its name, the source and a name of its own.
        const Entity& fill = *fillStyles.front();
        if (fill.arguments.size() != 3) {
            return Fail(fill);
        }
        record.name = "externally_defined_hatch_feature";
        args.push_back(Ap202Text(fill.arguments[0]));
    } else if (kind == "fill_area_style_tiles") {
        // Name, the two repeats (the second vector first, as SXF writers
        // give them), the tile (a symbol styled on its own) and a scale.
        const Entity& fill = *fillStyles.front();
        const auto& tiles = fill.arguments;
        const Entity* repeats =
            tiles.size() == 4 ? Find(tiles[1], "two_direction_repeat_factor") : nullptr;
        const std::vector<QByteArray> tileList =
            tiles.size() == 4 ? Ap202ListElements(tiles[2]) : std::vector<QByteArray>();
        const Entity* tile = tileList.size() == 1
                                 ? Find(tileList[0], "fill_area_style_tile_symbol_with_style")
                                 : nullptr;
        const Entity* tileStyled = tile != nullptr ? Find(tile->arguments[1]) : nullptr;
        const Entity* symbol = tileStyled != nullptr && !tileStyled->arguments.empty()
                                   ? Find(tileStyled->arguments.back(), "defined_symbol")
                                   : nullptr;
        if (repeats == nullptr || repeats->arguments.size() != 3 || symbol == nullptr ||
            symbol->arguments.size() != 3 || tileStyled->arguments.size() < 2) {
            return Fail(fill);
        }
        double vectors[2][2] = {};
        for (int i = 0; i < 2; ++i) {
            const Entity* vector = Find(repeats->arguments[2 - i], "vector");
            const Entity* direction = vector != nullptr && vector->arguments.size() == 3
                                          ? Find(vector->arguments[1], "direction")
                                          : nullptr;
            const std::vector<QByteArray> ratios =
                direction != nullptr && direction->arguments.size() == 2
                    ? Ap202ListElements(direction->arguments[1])
                    : std::vector<QByteArray>();
            double dx = 0.0;
            double dy = 0.0;
            if (ratios.size() != 2 || !Ap202Number(ratios[0], dx) || !Ap202Number(ratios[1], dy) ||
                !Ap202Number(vector->arguments[2], vectors[i][0])) {
                return Fail(*repeats);
            }
            vectors[i][1] = Ap202Degrees(std::atan2(dy, dx));
        }
        SymbolAt at;
        if (!DefinedSymbol(*tileStyled, *symbol, at) ||
            NameOf(*at.named) != "externally_defined_symbol") {
            return Fail(*symbol);
        }
        record.name = "fill_area_style_tiles_feature";
        args.insert(
            args.end(),
            {Ap202Text(at.named->arguments[0]), QByteArray::number(at.color), Ap202NumberText(at.x),
             Ap202NumberText(at.y), Ap202NumberText(vectors[0][0]), Ap202NumberText(vectors[0][1]),
             Ap202NumberText(vectors[1][0]), Ap202NumberText(vectors[1][1]),
             Ap202NumberText(at.xScale), Ap202NumberText(at.yScale), Ap202NumberText(at.angle)});
    } else {
        // A fill of a kind SXF does not write: named for the load message.
        record.name = kind;
        record.arguments.clear();
        m_features.push_back(std::move(record));
        return true;
    }
    std::vector<QByteArray> boundary;
    if (!FillBoundary(area, layer, boundary)) {
        return Fail(area);
    }
    args.insert(args.end(), boundary.begin(), boundary.end());
    m_features.push_back(std::move(record));
    return true;
}

bool Ap202Translator::SymbolTarget(const QByteArray& reference, double& x, double& y, double& angle,
                                   double& xScale, double& yScale) const {
    // Name, placement and the two scales.
    const Entity* target = Find(reference, "symbol_target");
    double radians = 0.0;
    if (target == nullptr || target->arguments.size() != 4 ||
        !Placement(target->arguments[1], x, y, radians) ||
        !Ap202Number(target->arguments[2], xScale) || !Ap202Number(target->arguments[3], yScale)) {
        return false;
    }
    angle = Ap202Degrees(radians);
    return true;
}

bool Ap202Translator::SymbolColor(const QByteArray& styles, int& color, bool& colored) {
    // A symbol style names its colour, or none ($): the symbol's own.
    const Entity* style = nullptr;
    color = 0;
    colored = false;
    if (!FirstStyle(
            styles, [](const QByteArray& name) { return name == "symbol_style"; }, style)) {
        return false;
    }
    if (style == nullptr || style->arguments.size() != 2 || style->arguments[1] == "$") {
        return style == nullptr || style->arguments.size() == 2;
    }
    const Entity* symbolColour = Find(style->arguments[1], "symbol_colour");
    if (symbolColour == nullptr || symbolColour->arguments.size() != 1 ||
        !ColorCode(symbolColour->arguments[0], color)) {
        return false;
    }
    colored = true;
    return true;
}

bool Ap202Translator::DefinedSymbol(const Entity& styled, const Entity& symbol, SymbolAt& at) {
    // Name, the symbol (known by name, or a pre-defined one) and its
    // target; the colour from the styled item's symbol style.
    at.named = symbol.arguments.size() == 3 ? Find(symbol.arguments[1]) : nullptr;
    return at.named != nullptr && !at.named->arguments.empty() && styled.arguments.size() >= 2 &&
           SymbolTarget(symbol.arguments[2], at.x, at.y, at.angle, at.xScale, at.yScale) &&
           SymbolColor(styled.arguments[styled.arguments.size() - 2], at.color, at.colored);
}

bool Ap202Translator::TranslateSymbol(const Entity& styled, const Entity& symbol, int layer) {
    SymbolAt at;
    if (!DefinedSymbol(styled, symbol, at)) {
        return Fail(symbol);
    }
    const QByteArray& kind = NameOf(*at.named);
    if (kind == "pre_defined_terminator_symbol") {
        // An arrow head: read with the dimension or label it ends.
        return true;
    }
    SxfRecord record;
    record.offset = symbol.offset;
    if (kind == "externally_defined_symbol") {
        record.name = "externally_defined_symbol_feature";
        record.arguments = {QByteArray::number(layer),    at.colored ? "1" : "0",
                            QByteArray::number(at.color), Ap202Text(at.named->arguments[0]),
                            Ap202NumberText(at.x),        Ap202NumberText(at.y),
                            Ap202NumberText(at.angle),    Ap202NumberText(at.xScale)};
    } else if (kind == "pre_defined_point_marker_symbol") {
        const QByteArray name = Ap202Text(at.named->arguments[0]);
        const auto found = std::find(kAp202MarkerNames.begin(), kAp202MarkerNames.end(), name);
        const int marker = found != kAp202MarkerNames.end()
                               ? static_cast<int>(found - kAp202MarkerNames.begin()) + 1
                               : 1;
        record.name = "point_marker_feature";
        record.arguments = {QByteArray::number(layer),  QByteArray::number(at.color),
                            Ap202NumberText(at.x),      Ap202NumberText(at.y),
                            QByteArray::number(marker), Ap202NumberText(at.angle),
                            Ap202NumberText(at.xScale)};
    } else {
        record.name = kind;
    }
    m_features.push_back(std::move(record));
    return true;
}

bool Ap202Translator::TranslatePlacement(const Entity& symbol, int layer) {
    // The mapped item's source and target; the part's name is its
    // representation's.
    long long part = -1;
    const auto target = std::find_if(symbol.arguments.rbegin(), symbol.arguments.rend(),
                                     [](const QByteArray& value) { return value.startsWith('#'); });
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    double xScale = 0.0;
    double yScale = 0.0;
    if (!PartOf(symbol, part) || target == symbol.arguments.rend() ||
        !SymbolTarget(*target, x, y, angle, xScale, yScale)) {
        return Fail(symbol);
    }
    QByteArray plain;
    int kind = 1;
    Ap202PartName(Ap202Text(m_entities.at(part).arguments[0]), plain, kind);
    SxfRecord record;
    record.name = "sfig_locate_feature";
    record.offset = symbol.offset;
    record.arguments = {QByteArray::number(layer), plain,
                        Ap202NumberText(x),        Ap202NumberText(y),
                        Ap202NumberText(angle),    Ap202NumberText(xScale),
                        Ap202NumberText(yScale)};
    m_features.push_back(std::move(record));
    return true;
}
