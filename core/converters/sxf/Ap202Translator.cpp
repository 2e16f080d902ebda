#include "core/converters/sxf/Ap202Translator.h"

#include "core/converters/sxf/Ap202Values.h"
#include "core/converters/sxf/SxfTables.h"

#include <QList>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

namespace {

// The pre-defined colour or line type code of a name, 0 for none.
template <typename Names, typename NameOf>
int Ap202PredefinedCode(const Names& names, const QByteArray& name, NameOf nameOf) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (name == nameOf(names[i])) {
            return static_cast<int>(i) + 1;
        }
    }
    return 0;
}

constexpr double kAp202SheetTolerance = 0.5;

// The base point of a text (1..9: bottom, middle, top line, each left,
// centre, right) from the literal's name, "$$SXF_" and its line and side;
// a literal named otherwise keeps its baseline alignment.
int Ap202TextBasePoint(const QByteArray& name, const QByteArray& alignment) {
    static constexpr std::array<const char*, 3> kLines = {"baseline", "middleline", "topline"};
    static constexpr std::array<const char*, 3> kSides = {"left", "centre", "right"};
    const QByteArray label = name.startsWith("$$SXF_") ? name.mid(6) : "baseline " + alignment;
    for (std::size_t line = 0; line < kLines.size(); ++line) {
        for (std::size_t side = 0; side < kSides.size(); ++side) {
            if (label == QByteArray(kLines[line]) + ' ' + kSides[side]) {
                return static_cast<int>(line * kSides.size() + side) + 1;
            }
        }
    }
    return 1;
}

// A text font named "name-ascent-descent" gives the share of the letter
// height above and below the baseline; any other font stands on it.
void Ap202FontMetrics(const QByteArray& name, double& ascent, double& descent) {
    ascent = 1.0;
    descent = 0.0;
    const qsizetype last = name.lastIndexOf('-');
    const qsizetype before = last > 0 ? name.lastIndexOf('-', last - 1) : -1;
    double up = 0.0;
    double down = 0.0;
    if (before >= 0 && Ap202Number(name.mid(before + 1, last - before - 1), up) &&
        Ap202Number(name.mid(last + 1), down) && up > 0.0 && down >= 0.0) {
        ascent = up;
        descent = down;
    }
}

}  // namespace

Ap202Translator::Result Ap202Translator::Translate(const QByteArray& data,
                                                   const std::function<bool(qsizetype)>& progress) {
    m_entities.clear();
    m_order.clear();
    m_names.clear();
    m_nameIndex.clear();
    m_records.clear();
    m_features.clear();
    m_errorOffset = 0;
    m_errorName.clear();
    bool tooMany = false;
    const Result parsed = m_parser.Parse(
        data,
        [&](const SxfRecord& record) {
            if (static_cast<qsizetype>(m_entities.size()) >= kMaxEntities) {
                tooMany = true;
                return false;
            }
            return Collect(record);
        },
        progress);
    if (parsed != SfcFeatureParser::kOk) {
        m_errorOffset = m_parser.GetErrorOffset();
        if (parsed == SfcFeatureParser::kRejected) {
            return tooMany ? SfcFeatureParser::kTooLarge : SfcFeatureParser::kMalformed;
        }
        return parsed;
    }
    // Dimensions, labels and balloons draw their parts themselves, in part
    // drawings too.
    if (!TranslateSheet() || !TranslateLayers() || !CollectCalloutParts() ||
        !TranslateShapesFirst()) {
        return SfcFeatureParser::kMalformed;
    }
    bool drawn = !m_records.empty();
    for (const long long id : m_order) {
        const Entity& entity = m_entities.at(id);
        // Over-riding styled items restyle another item; it is drawn once.
        const QByteArray& name = NameOf(entity);
        if (name != "styled_item" && !name.endsWith("+styled_item")) {
            continue;
        }
        drawn = true;
        // A callout's parts are drawn as the callout.
        if (m_calloutParts.count(id) != 0) {
            continue;
        }
        if (m_readFirst.count(id) == 0 && !TranslateStyledItem(id, entity)) {
            return SfcFeatureParser::kMalformed;
        }
    }
    // No sheet, no layer and nothing drawn: whatever the header says, this
    // is no SXF drawing.
    if (!drawn) {
        return SfcFeatureParser::kNotSfc;
    }
    m_records.insert(m_records.end(), std::make_move_iterator(m_features.begin()),
                     std::make_move_iterator(m_features.end()));
    m_features.clear();
    return SfcFeatureParser::kOk;
}

bool Ap202Translator::Collect(const SxfRecord& record) {
    auto name = m_nameIndex.find(record.name);
    if (name == m_nameIndex.end()) {
        if (static_cast<int>(m_names.size()) >= kMaxEntityNames) {
            m_errorName = record.name;
            return false;
        }
        name = m_nameIndex.emplace(record.name, static_cast<int>(m_names.size())).first;
        m_names.push_back(record.name);
    }
    Entity entity{name->second, record.arguments, record.offset};
    // Two instances of one number make every reference to it ambiguous.
    if (!m_entities.emplace(record.instanceId, std::move(entity)).second) {
        m_errorName = record.name;
        return false;
    }
    m_order.push_back(record.instanceId);
    return true;
}

const Ap202Translator::Entity* Ap202Translator::Find(const QByteArray& reference) const {
    if (reference.size() < 2 || reference.front() != '#') {
        return nullptr;
    }
    bool ok = false;
    const long long id = reference.mid(1).toLongLong(&ok);
    const auto found = ok ? m_entities.find(id) : m_entities.end();
    return found != m_entities.end() ? &found->second : nullptr;
}

const Ap202Translator::Entity* Ap202Translator::Find(const QByteArray& reference,
                                                     const char* name) const {
    const Entity* entity = Find(reference);
    return entity != nullptr && NameOf(*entity) == name ? entity : nullptr;
}

bool Ap202Translator::Fail(const Entity& entity) {
    m_errorOffset = entity.offset;
    m_errorName = NameOf(entity);
    return false;
}

bool Ap202Translator::Point(const QByteArray& reference, double& x, double& y) const {
    const Entity* point = Find(reference, "cartesian_point");
    if (point == nullptr || point->arguments.size() != 2) {
        return false;
    }
    const std::vector<QByteArray> xy = Ap202ListElements(point->arguments[1]);
    return (xy.size() == 2 || xy.size() == 3) && Ap202Number(xy[0], x) && Ap202Number(xy[1], y);
}

bool Ap202Translator::Placement(const QByteArray& reference, double& x, double& y,
                                double& angle) const {
    const Entity* placement = Find(reference, "axis2_placement_2d");
    if (placement == nullptr || placement->arguments.size() != 3 ||
        !Point(placement->arguments[1], x, y)) {
        return false;
    }
    angle = 0.0;
    if (placement->arguments[2] == "$") {
        return true;
    }
    const Entity* direction = Find(placement->arguments[2], "direction");
    if (direction == nullptr || direction->arguments.size() != 2) {
        return false;
    }
    const std::vector<QByteArray> ratios = Ap202ListElements(direction->arguments[1]);
    double dx = 0.0;
    double dy = 0.0;
    if (ratios.size() != 2 || !Ap202Number(ratios[0], dx) || !Ap202Number(ratios[1], dy) ||
        (dx == 0.0 && dy == 0.0)) {
        return false;
    }
    angle = std::atan2(dy, dx);
    return true;
}

bool Ap202Translator::TranslateSheet() {
    // One sheet per file: the first revision, its size from the presentation
    // size that names it.
    for (const long long id : m_order) {
        const Entity& sheet = m_entities.at(id);
        if (NameOf(sheet) != "drawing_sheet_revision") {
            continue;
        }
        if (sheet.arguments.empty()) {
            return Fail(sheet);
        }
        const QByteArray self = '#' + QByteArray::number(id);
        for (const long long sizeId : m_order) {
            const Entity& size = m_entities.at(sizeId);
            if (NameOf(size) != "presentation_size" || size.arguments.size() != 2 ||
                size.arguments[0] != self) {
                continue;
            }
            const Entity* box = Find(size.arguments[1], "planar_box");
            double width = 0.0;
            double height = 0.0;
            if (box == nullptr || box->arguments.size() != 4 ||
                !Ap202Number(box->arguments[1], width) || !Ap202Number(box->arguments[2], height)) {
                return Fail(size);
            }
            // A0..A4 by their sizes in either orientation, anything else free.
            int type = sxftables::kFreeSheetType;
            int orientation = width >= height ? 1 : 0;
            for (std::size_t i = 0; i < sxftables::kIsoSheetSizes.size(); ++i) {
                const double longSide = std::max(width, height);
                const double shortSide = std::min(width, height);
                if (std::abs(longSide - sxftables::kIsoSheetSizes[i][0]) < kAp202SheetTolerance &&
                    std::abs(shortSide - sxftables::kIsoSheetSizes[i][1]) < kAp202SheetTolerance) {
                    type = static_cast<int>(i);
                }
            }
            // The revision is named by its size ("A3_horizontal"); the
            // drawing's own name is its title's.
            QByteArray name;
            for (const long long titleId : m_order) {
                const Entity& title = m_entities.at(titleId);
                if (NameOf(title) == "draughting_title" && title.arguments.size() == 3) {
                    name = title.arguments[2];
                    break;
                }
            }
            SxfRecord record;
            record.name = "drawing_sheet_feature";
            record.offset = sheet.offset;
            record.arguments = {name, QByteArray::number(type), QByteArray::number(orientation),
                                Ap202NumberText(width), Ap202NumberText(height)};
            m_records.push_back(std::move(record));
            return true;
        }
        return true;
    }
    return true;
}

bool Ap202Translator::TranslateLayers() {
    m_layerOfItem.clear();
    // A layer listed by an invisibility is hidden.
    std::set<QByteArray> hidden;
    for (const long long id : m_order) {
        const Entity& invisibility = m_entities.at(id);
        if (NameOf(invisibility) == "invisibility" && invisibility.arguments.size() == 1) {
            for (const QByteArray& item : Ap202ListElements(invisibility.arguments[0])) {
                hidden.insert(item);
            }
        }
    }
    int layers = 0;
    for (const long long id : m_order) {
        const Entity& layer = m_entities.at(id);
        if (NameOf(layer) != "presentation_layer_assignment") {
            continue;
        }
        if (layer.arguments.size() != 3 || !layer.arguments[2].startsWith('(')) {
            return Fail(layer);
        }
        // Layers past the table's size keep their items on the current layer.
        if (layers >= sxftables::kMaxLayers) {
            continue;
        }
        ++layers;
        SxfRecord record;
        record.name = "layer_feature";
        record.offset = layer.offset;
        record.arguments = {layer.arguments[0],
                            hidden.contains('#' + QByteArray::number(id)) ? "0" : "1"};
        m_records.push_back(std::move(record));
        for (const QByteArray& item : Ap202ListElements(layer.arguments[2])) {
            bool ok = false;
            const long long itemId = item.startsWith('#') ? item.mid(1).toLongLong(&ok) : 0;
            if (ok) {
                m_layerOfItem.emplace(itemId, layers);
            }
        }
    }
    return true;
}

bool Ap202Translator::ColorCode(const QByteArray& reference, int& code) {
    const Entity* color = Find(reference);
    if (color == nullptr) {
        return false;
    }
    const long long id = reference.mid(1).toLongLong();
    if (const auto known = m_colorCodes.find(id); known != m_colorCodes.end()) {
        code = known->second;
        return true;
    }
    const auto colorName = [](const sxftables::NamedColor& named) { return named.name; };
    const QByteArray& kind = NameOf(*color);
    if (kind == "draughting_pre_defined_colour") {
        if (color->arguments.size() != 1) {
            return false;
        }
        code = Ap202PredefinedCode(sxftables::kPredefinedColors, color->arguments[0], colorName);
    } else if (kind == "colour_rgb") {
        double rgb[3] = {};
        if (color->arguments.size() != 4 || !Ap202Number(color->arguments[1], rgb[0]) ||
            !Ap202Number(color->arguments[2], rgb[1]) ||
            !Ap202Number(color->arguments[3], rgb[2])) {
            return false;
        }
        // The pre-defined colours past the eight the schema names are RGB
        // colours named "$$SXF_" and the SXF name.
        const QByteArray& name = color->arguments[0];
        code = name.startsWith("$$SXF_")
                   ? Ap202PredefinedCode(sxftables::kPredefinedColors, name.mid(6), colorName)
                   : 0;
        if (code == 0 && m_userColors < sxftables::kMaxUserColors) {
            SxfRecord record;
            record.name = "user_defined_colour_feature";
            record.offset = color->offset;
            for (const double part : rgb) {
                record.arguments.push_back(QByteArray::number(
                    static_cast<int>(std::lround(std::clamp(part, 0.0, 1.0) * 255.0))));
            }
            m_records.push_back(std::move(record));
            code = sxftables::kFirstUserColorCode + m_userColors++;
        }
    } else {
        return false;
    }
    m_colorCodes.emplace(id, code);
    return true;
}

bool Ap202Translator::LineTypeCode(const QByteArray& reference, int& code) {
    const Entity* font = Find(reference);
    if (font == nullptr) {
        return false;
    }
    const long long id = reference.mid(1).toLongLong();
    if (const auto known = m_lineTypeCodes.find(id); known != m_lineTypeCodes.end()) {
        code = known->second;
        return true;
    }
    const auto typeName = [](const char* name) { return name; };
    const QByteArray& kind = NameOf(*font);
    if (kind == "draughting_pre_defined_curve_font") {
        if (font->arguments.size() != 1) {
            return false;
        }
        code =
            Ap202PredefinedCode(sxftables::kPredefinedLineTypeNames, font->arguments[0], typeName);
    } else if (kind == "curve_style_font") {
        if (font->arguments.size() != 2) {
            return false;
        }
        // Pre-defined types the schema has no name for come as patterns
        // named "$$", the SXF name and "_".
        const QByteArray& name = font->arguments[0];
        code = name.startsWith("$$") && name.endsWith('_')
                   ? Ap202PredefinedCode(sxftables::kPredefinedLineTypeNames,
                                         name.mid(2, name.size() - 3), typeName)
                   : 0;
        if (code == 0 && m_userLineTypes < sxftables::kMaxUserLineTypes) {
            std::vector<double> pitches;
            const std::vector<QByteArray> patterns = Ap202ListElements(font->arguments[1]);
            for (const QByteArray& reference : patterns) {
                const Entity* pattern = Find(reference, "curve_style_font_pattern");
                double visible = 0.0;
                double invisible = 0.0;
                if (pattern == nullptr || pattern->arguments.size() != 2 ||
                    !Ap202Number(pattern->arguments[0], visible) ||
                    !Ap202Number(pattern->arguments[1], invisible)) {
                    return false;
                }
                pitches.push_back(visible);
                pitches.push_back(invisible);
            }
            // The builder reads 2 to 8 pitches; other patterns stay continuous.
            if (pitches.size() >= 2 && pitches.size() <= 8) {
                SxfRecord record;
                record.name = "user_defined_font_feature";
                record.offset = font->offset;
                record.arguments = {name, QByteArray::number(static_cast<int>(pitches.size())),
                                    Ap202NumberList(pitches)};
                m_records.push_back(std::move(record));
                code = sxftables::kFirstUserLineTypeCode + m_userLineTypes++;
            }
        }
    } else {
        return false;
    }
    m_lineTypeCodes.emplace(id, code);
    return true;
}

bool Ap202Translator::WidthCode(const QByteArray& reference, int& code) {
    const Entity* measure = Find(reference, "length_measure_with_unit");
    double width = 0.0;
    if (measure == nullptr || measure->arguments.size() != 2 ||
        !Ap202Number(measure->arguments[0], width) || width < 0.0) {
        return false;
    }
    const long long id = reference.mid(1).toLongLong();
    if (const auto known = m_widthCodes.find(id); known != m_widthCodes.end()) {
        code = known->second;
        return true;
    }
    code = 0;
    for (std::size_t i = 0; i < sxftables::kPredefinedWidths.size(); ++i) {
        if (std::abs(sxftables::kPredefinedWidths[i] - width) < 1e-9) {
            code = static_cast<int>(i) + 1;
        }
    }
    if (code == 0 && m_userWidths < sxftables::kMaxUserWidths) {
        SxfRecord record;
        record.name = "width_feature";
        record.offset = measure->offset;
        record.arguments = {Ap202NumberText(width)};
        m_records.push_back(std::move(record));
        code = sxftables::kPredefinedWidthCount + 1 + m_userWidths++;
    }
    m_widthCodes.emplace(id, code);
    return true;
}

bool Ap202Translator::FirstStyle(const QByteArray& styles,
                                 const std::function<bool(const QByteArray&)>& wanted,
                                 const Entity*& style) const {
    style = nullptr;
    for (const QByteArray& reference : Ap202ListElements(styles)) {
        const Entity* assignment = Find(reference, "presentation_style_assignment");
        if (assignment == nullptr || assignment->arguments.size() != 1) {
            return false;
        }
        for (const QByteArray& styleReference : Ap202ListElements(assignment->arguments[0])) {
            const Entity* found = Find(styleReference);
            if (found == nullptr) {
                return false;
            }
            if (wanted(NameOf(*found))) {
                style = found;
                return true;
            }
        }
    }
    return true;
}

bool Ap202Translator::CurveCodes(const QByteArray& styles, Codes& codes) {
    // The first curve style among the item's style assignments draws it.
    const Entity* style = nullptr;
    if (!FirstStyle(
            styles, [](const QByteArray& name) { return name == "curve_style"; }, style)) {
        return false;
    }
    return style == nullptr ||
           (style->arguments.size() == 4 && LineTypeCode(style->arguments[1], codes.lineType) &&
            WidthCode(style->arguments[2], codes.width) &&
            ColorCode(style->arguments[3], codes.color));
}

void Ap202Translator::AddFeature(const QByteArray& name, const Codes& codes,
                                 std::vector<QByteArray> values) {
    SxfRecord record;
    record.name = name;
    record.arguments = {QByteArray::number(codes.layer), QByteArray::number(codes.color),
                        QByteArray::number(codes.lineType), QByteArray::number(codes.width)};
    record.arguments.insert(record.arguments.end(), std::make_move_iterator(values.begin()),
                            std::make_move_iterator(values.end()));
    m_features.push_back(std::move(record));
}

bool Ap202Translator::TranslateStyledItem(long long id, const Entity& styled) {
    // A styled item, alone or as the last part of a complex instance, ends
    // with its styles and its item.
    const auto& args = styled.arguments;
    if (args.size() < 2) {
        return Fail(styled);
    }
    const Entity* item = Find(args.back());
    if (item == nullptr) {
        return Fail(styled);
    }
    Codes codes;
    const auto layer = m_layerOfItem.find(id);
    codes.layer = layer != m_layerOfItem.end() ? layer->second : 0;
    const QByteArray& kind = NameOf(*item);
    if (kind == "text_literal_with_extent") {
        return TranslateText(styled, *item, codes.layer);
    }
    if (IsShapeKind(kind)) {
        return TranslateShape(id, styled, *item, codes);
    }
    if (IsCalloutName(kind)) {
        return TranslateCallout(*item, codes.layer);
    }
    const bool curve = kind == "trimmed_curve" || kind == "circle" || kind == "ellipse" ||
                       kind == "polyline" || IsSplineKind(kind);
    if (!curve) {
        // Named for the load message; the builder passes it over.
        SxfRecord record;
        record.name = kind;
        record.offset = item->offset;
        m_features.push_back(std::move(record));
        return true;
    }
    if (!CurveCodes(args[args.size() - 2], codes)) {
        return Fail(styled);
    }
    return TranslateCurve(*item, codes);
}

bool Ap202Translator::TranslateCurve(const Entity& curve, const Codes& codes) {
    const Entity* item = &curve;
    const QByteArray& kind = NameOf(curve);
    if (IsSplineKind(kind)) {
        return TranslateSpline(curve, codes);
    }
    if (kind == "polyline") {
        std::vector<double> xs;
        std::vector<double> ys;
        if (item->arguments.size() != 2) {
            return Fail(*item);
        }
        for (const QByteArray& reference : Ap202ListElements(item->arguments[1])) {
            double x = 0.0;
            double y = 0.0;
            if (!Point(reference, x, y)) {
                return Fail(*item);
            }
            xs.push_back(x);
            ys.push_back(y);
        }
        AddFeature("polyline_feature", codes,
                   {QByteArray::number(static_cast<qsizetype>(xs.size())), Ap202NumberList(xs),
                    Ap202NumberList(ys)});
        m_features.back().offset = item->offset;
        return true;
    }
    const Entity* basis = item;
    if (kind == "trimmed_curve") {
        if (item->arguments.size() != 6) {
            return Fail(*item);
        }
        basis = Find(item->arguments[1]);
        // A curve trimmed from itself is a loop, not a curve.
        if (basis == nullptr || basis == item) {
            return Fail(*item);
        }
    }
    const QByteArray& basisKind = NameOf(*basis);
    if (basisKind == "line" && basis != item) {
        // The line's trims are its end points.
        const std::vector<QByteArray> trim1 = Ap202ListElements(item->arguments[2]);
        const std::vector<QByteArray> trim2 = Ap202ListElements(item->arguments[3]);
        double v[4] = {};
        const auto pointOf = [&](const std::vector<QByteArray>& trims, double& x, double& y) {
            return std::any_of(trims.begin(), trims.end(),
                               [&](const QByteArray& trim) { return Point(trim, x, y); });
        };
        if (!pointOf(trim1, v[0], v[1]) || !pointOf(trim2, v[2], v[3])) {
            return Fail(*item);
        }
        AddFeature("line_feature", codes,
                   {Ap202NumberText(v[0]), Ap202NumberText(v[1]), Ap202NumberText(v[2]),
                    Ap202NumberText(v[3])});
        m_features.back().offset = item->offset;
        return true;
    }
    if (basisKind == "ellipse") {
        return TranslateEllipse(*item, *basis, codes);
    }
    if (basisKind == "clothoid" && basis != item) {
        return TranslateClothoid(*item, *basis, codes);
    }
    if (basisKind != "circle") {
        SxfRecord record;
        record.name = basis == item ? kind : kind + '+' + basisKind;
        record.offset = item->offset;
        m_features.push_back(std::move(record));
        return true;
    }
    double cx = 0.0;
    double cy = 0.0;
    double axis = 0.0;
    double radius = 0.0;
    if (basis->arguments.size() != 3 || !Placement(basis->arguments[1], cx, cy, axis) ||
        !Ap202Number(basis->arguments[2], radius)) {
        return Fail(*basis);
    }
    std::vector<QByteArray> circle = {Ap202NumberText(cx), Ap202NumberText(cy),
                                      Ap202NumberText(radius)};
    if (basis == item) {
        AddFeature("circle_feature", codes, std::move(circle));
        m_features.back().offset = item->offset;
        return true;
    }
    // A parameter is the angle from the placement's axis.
    double start = 0.0;
    double end = 0.0;
    QByteArray direction;
    if (!TrimAngles(
            *item, axis,
            [&](double x, double y, double& radians) {
                radians = std::atan2(y - cy, x - cx);
                return true;
            },
            start, end, direction)) {
        return Fail(*item);
    }
    circle.insert(circle.end(), {direction, Ap202NumberText(start), Ap202NumberText(end)});
    AddFeature("arc_feature", codes, std::move(circle));
    m_features.back().offset = item->offset;
    return true;
}

int Ap202Translator::FontCode(long long id) {
    // Fonts are numbered as the texts first use them; the builder keeps no
    // font table, so past its size every text takes the first.
    const auto known = m_fontCodes.find(id);
    if (known != m_fontCodes.end()) {
        return known->second;
    }
    const int code = static_cast<int>(m_fontCodes.size()) < sxftables::kMaxTextFonts
                         ? static_cast<int>(m_fontCodes.size()) + 1
                         : 1;
    m_fontCodes.emplace(id, code);
    return code;
}

bool Ap202Translator::TextStyle(const QByteArray& styles, int& color, double& spacing,
                                double& slant) {
    // A text style alone, one of its subtypes, or the three as one complex
    // instance: the name and appearance first, then the box and the spacing
    // of the parts present.
    const Entity* style = nullptr;
    if (!FirstStyle(
            styles,
            [](const QByteArray& name) {
                return name.split('+').contains("text_style") ||
                       name.startsWith("text_style_with_");
            },
            style)) {
        return false;
    }
    if (style == nullptr) {
        return true;
    }
    const QList<QByteArray> parts = NameOf(*style).split('+');
    const auto& args = style->arguments;
    const bool box = parts.contains("text_style_with_box_characteristics");
    const bool spaced = parts.contains("text_style_with_spacing");
    if (args.size() != 2u + (box ? 1u : 0u) + (spaced ? 1u : 0u)) {
        return false;
    }
    const Entity* appearance = Find(args[1], "text_style_for_defined_font");
    if (appearance == nullptr || appearance->arguments.size() != 1 ||
        !ColorCode(appearance->arguments[0], color)) {
        return false;
    }
    if (box) {
        // Height, width, slant and rotation, each told by its type, in any
        // order; the height and width the extent holds. Untyped values are
        // taken in the order SXF writers give them.
        const std::vector<QByteArray> characteristics = Ap202ListElements(args[2]);
        double radians = 0.0;
        for (std::size_t i = 0; i < characteristics.size(); ++i) {
            const QByteArray type = Ap202TypeOf(characteristics[i]);
            const bool isSlant =
                type.isEmpty() ? characteristics.size() == 4 && i == 2 : type == "box_slant_angle";
            if (isSlant && !Ap202Number(characteristics[i], radians)) {
                return false;
            }
        }
        slant = radians * 180.0 / std::numbers::pi;
    }
    return !spaced || Ap202Number(args.back(), spacing);
}

bool Ap202Translator::TranslateText(const Entity& styled, const Entity& literal, int layer) {
    // Name, literal, placement, alignment, path, font and extent.
    const auto& args = literal.arguments;
    if (args.size() != 7) {
        return Fail(literal);
    }
    int color = 0;
    double spacing = 0.0;
    double slant = 0.0;
    if (!TextStyle(styled.arguments[styled.arguments.size() - 2], color, spacing, slant)) {
        return Fail(styled);
    }
    double x = 0.0;
    double y = 0.0;
    double angle = 0.0;
    const Entity* font = Find(args[5]);
    const Entity* extent = Find(args[6], "planar_extent");
    double width = 0.0;
    double height = 0.0;
    if (!Placement(args[2], x, y, angle) || font == nullptr || extent == nullptr ||
        extent->arguments.size() != 3 || !Ap202Number(extent->arguments[1], width) ||
        !Ap202Number(extent->arguments[2], height)) {
        return Fail(literal);
    }
    const int basePoint = Ap202TextBasePoint(args[0], args[3]);
    // The file places a text on its baseline, the record by its base point
    // on the box from the font's descent to its ascent. SXF writers put the
    // baseline of a middle or top line text below its base point by the
    // font's share of the height, and that of a bottom line text as far
    // above it as a middle one's lies below (half the height for a font of
    // no metrics); this undoes it.
    double ascent = 1.0;
    double descent = 0.0;
    Ap202FontMetrics(font->arguments.empty() ? QByteArray() : Ap202Text(font->arguments[0]), ascent,
                     descent);
    const double centre = height * (ascent - descent) / 2.0 / (ascent + descent);
    const double up = basePoint <= 3   ? -centre
                      : basePoint <= 6 ? centre
                                       : height * ascent / (ascent + descent);
    x -= up * std::sin(angle);
    y += up * std::cos(angle);
    const QByteArray path = args[4].toUpper();
    const int direction = path == "DOWN" || path == "UP" ? 2 : 1;
    SxfRecord record;
    record.name = "text_string_feature";
    record.offset = literal.offset;
    record.arguments = {QByteArray::number(layer),
                        QByteArray::number(color),
                        QByteArray::number(FontCode(args[5].mid(1).toLongLong())),
                        args[1],
                        Ap202NumberText(x),
                        Ap202NumberText(y),
                        Ap202NumberText(height),
                        Ap202NumberText(width),
                        Ap202NumberText(spacing),
                        Ap202NumberText(angle * 180.0 / std::numbers::pi),
                        Ap202NumberText(slant),
                        QByteArray::number(basePoint),
                        QByteArray::number(direction)};
    m_features.push_back(std::move(record));
    return true;
}

bool Ap202Translator::TranslateEllipse(const Entity& item, const Entity& ellipse,
                                       const Codes& codes) {
    double cx = 0.0;
    double cy = 0.0;
    double axis = 0.0;
    double rx = 0.0;
    double ry = 0.0;
    if (ellipse.arguments.size() != 4 || !Placement(ellipse.arguments[1], cx, cy, axis) ||
        !Ap202Number(ellipse.arguments[2], rx) || !Ap202Number(ellipse.arguments[3], ry)) {
        return Fail(ellipse);
    }
    const double rotation = axis * 180.0 / std::numbers::pi;
    std::vector<QByteArray> values = {Ap202NumberText(cx), Ap202NumberText(cy), Ap202NumberText(rx),
                                      Ap202NumberText(ry)};
    if (&item == &ellipse) {
        values.push_back(Ap202NumberText(rotation));
        AddFeature("ellipse_feature", codes, std::move(values));
        m_features.back().offset = item.offset;
        return true;
    }
    // The trims are the ellipse's own parameter, the angle in the circle it
    // is squeezed from, as the record holds its angles; a point is turned
    // into its parameter.
    double start = 0.0;
    double end = 0.0;
    QByteArray direction;
    if (!TrimAngles(
            item, 0.0,
            [&](double x, double y, double& radians) {
                const double dx = x - cx;
                const double dy = y - cy;
                const double along = dx * std::cos(axis) + dy * std::sin(axis);
                const double across = dy * std::cos(axis) - dx * std::sin(axis);
                radians = std::atan2(across / ry, along / rx);
                return rx > 0.0 && ry > 0.0;
            },
            start, end, direction)) {
        return Fail(item);
    }
    values.insert(values.end(), {direction, Ap202NumberText(rotation), Ap202NumberText(start),
                                 Ap202NumberText(end)});
    AddFeature("ellipse_arc_feature", codes, std::move(values));
    m_features.back().offset = item.offset;
    return true;
}

bool Ap202Translator::TrimAngles(const Entity& trimmed, double parameterOffset,
                                 const std::function<bool(double, double, double&)>& pointAngle,
                                 double& start, double& end, QByteArray& direction) const {
    // Each trim is a parameter, a point on the curve, or both; the first
    // that reads gives the angle, in degrees from 0 to 360.
    const auto angleOf = [&](const QByteArray& trims, double& degrees) {
        for (const QByteArray& trim : Ap202ListElements(trims)) {
            double x = 0.0;
            double y = 0.0;
            double radians = 0.0;
            if (trim.startsWith('#') ? !Point(trim, x, y) || !pointAngle(x, y, radians)
                                     : !Ap202Number(trim, radians)) {
                continue;
            }
            if (!trim.startsWith('#')) {
                radians += parameterOffset;
            }
            degrees =
                std::fmod(std::fmod(radians * 180.0 / std::numbers::pi, 360.0) + 360.0, 360.0);
            return true;
        }
        return false;
    };
    // Agreeing with the curve's sense runs counter-clockwise.
    const QByteArray& sense = trimmed.arguments[4];
    direction = sense == "T" ? "0" : "1";
    return angleOf(trimmed.arguments[2], start) && angleOf(trimmed.arguments[3], end) &&
           (sense == "T" || sense == "F");
}
