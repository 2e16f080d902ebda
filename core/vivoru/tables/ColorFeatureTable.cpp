#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"
#include "core/vivoru/tools/TqLanguage.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Our choice of the 16 fixed colours; their names are the language's
// (TqLanguage). Black comes first because drawings are made on white paper;
// the light grey (15) and white (8) serve as backdrop colours in previews.
constexpr ColorRef kStandardColors[] = {
    ColorFeature::MakeColorRef(0, 0, 0),       ColorFeature::MakeColorRef(255, 0, 0),
    ColorFeature::MakeColorRef(0, 255, 0),     ColorFeature::MakeColorRef(0, 0, 255),
    ColorFeature::MakeColorRef(255, 255, 0),   ColorFeature::MakeColorRef(255, 0, 255),
    ColorFeature::MakeColorRef(0, 255, 255),   ColorFeature::MakeColorRef(255, 255, 255),
    ColorFeature::MakeColorRef(128, 0, 0),     ColorFeature::MakeColorRef(0, 128, 0),
    ColorFeature::MakeColorRef(0, 0, 128),     ColorFeature::MakeColorRef(128, 128, 0),
    ColorFeature::MakeColorRef(128, 0, 128),   ColorFeature::MakeColorRef(0, 128, 128),
    ColorFeature::MakeColorRef(192, 192, 192), ColorFeature::MakeColorRef(128, 128, 128),
};
static_assert(std::size(kStandardColors) == ColorFeatureTable::kLastFixedColorNo);

// The user colours are laid out for the colour table dialog, which shows them
// in columns of ten: each column is one hue (24 hues, 15 degrees apart), and
// runs from dark to light. Computed here rather than with QColor so that the
// table never changes with the Qt version.
constexpr int kUserHueCount = 24;
constexpr int kUserShadeCount = 10;
static_assert(kUserHueCount * kUserShadeCount ==
              ColorFeatureTable::kColorCount - ColorFeatureTable::kLastFixedColorNo);

ColorRef MakeColorFromHsl(double hueDegrees, double saturation, double lightness) {
    const double chroma = (1.0 - std::fabs(2.0 * lightness - 1.0)) * saturation;
    const double sector = hueDegrees / 60.0;
    const double second = chroma * (1.0 - std::fabs(std::fmod(sector, 2.0) - 1.0));
    // (red, green, blue) before the lightness offset, one row per 60-degree sector.
    const double channels[6][3] = {{chroma, second, 0.0}, {second, chroma, 0.0},
                                   {0.0, chroma, second}, {0.0, second, chroma},
                                   {second, 0.0, chroma}, {chroma, 0.0, second}};
    const double* rgb = channels[static_cast<int>(sector) % 6];
    const double offset = lightness - chroma / 2.0;
    const auto toByte = [offset](double channel) {
        return std::clamp(static_cast<int>(std::lround((channel + offset) * 255.0)), 0, 255);
    };
    return ColorFeature::MakeColorRef(toByte(rgb[0]), toByte(rgb[1]), toByte(rgb[2]));
}

}  // namespace

void ColorFeatureTable::InitializeColors() {
    m_colors.clear();
    m_colors.reserve(kColorCount);
    std::int16_t number = kFirstColorNo;
    for (const ColorRef standard : kStandardColors) {
        m_colors.emplace_back(number, standard,
                              TqLanguage::GetString(TqLanguage::kColorNameBase + number));
        ++number;
    }
    for (int hue = 0; hue < kUserHueCount; ++hue) {
        for (int shade = 0; shade < kUserShadeCount; ++shade) {
            const double lightness = 0.15 + 0.7 * shade / (kUserShadeCount - 1);
            m_colors.emplace_back(number++, MakeColorFromHsl(hue * 15.0, 0.9, lightness),
                                  QString());
        }
    }
}

bool ColorFeatureTable::IsExistColorNo(int number) const {
    return number >= kFirstColorNo && number <= GetColorSize();
}

const ColorFeature* ColorFeatureTable::GetColor(int number) const {
    return IsExistColorNo(number) ? &m_colors[number - 1] : nullptr;
}

bool ColorFeatureTable::GetColor(int number, ColorRef& color, QString& name) const {
    const ColorFeature* entry = GetColor(number);
    if (entry == nullptr) {
        return false;
    }
    color = entry->GetColorRef();
    name = entry->GetColorName();
    return true;
}

ColorRef ColorFeatureTable::GetColorRef(int number) const {
    const ColorFeature* entry = GetColor(number);
    return entry != nullptr ? entry->GetColorRef() : kInvalidColorRef;
}

QString ColorFeatureTable::GetColorName(int number) const {
    const ColorFeature* entry = GetColor(number);
    return entry != nullptr ? entry->GetColorName() : QString();
}

std::int16_t ColorFeatureTable::FindColorNumberByRef(ColorRef color) const {
    const ColorRef rgb = color & ColorFeature::kRgbMask;
    for (const ColorFeature& entry : m_colors) {
        if (entry.GetColorRef() == rgb) {
            return entry.GetColorNo();
        }
    }
    return -1;
}

int ColorFeatureTable::SetColor(int number, ColorRef color) {
    ColorFeature* entry = FindUserColor(number);
    if (entry == nullptr) {
        return 0;
    }
    entry->SetColorRef(color);
    return 1;
}

int ColorFeatureTable::SetColorName(int number, const QString& name) {
    ColorFeature* entry = FindUserColor(number);
    if (entry == nullptr) {
        return 0;
    }
    entry->SetColorName(name);
    return 1;
}

ColorFeature* ColorFeatureTable::FindUserColor(int number) {
    if (IsFixedColorNo(number) || !IsExistColorNo(number)) {
        return nullptr;
    }
    return &m_colors[number - 1];
}

void ColorFeatureTable::Write(DocumentWriter& writer) const {
    writer.WriteCount(m_colors.size());
    for (const ColorFeature& entry : m_colors) {
        writer.WriteUInt32(entry.GetColorRef());
        writer.WriteString(entry.GetColorName());
    }
}

// Numbers are the positions, so only the values and names are stored.
void ColorFeatureTable::Read(DocumentReader& reader) {
    const std::size_t count = reader.ReadCount(8, kColorCount);
    reader.Require(count == 0 || count == kColorCount);
    std::vector<ColorFeature> colors;
    for (std::size_t i = 0; i < count; ++i) {
        const ColorRef color = reader.ReadUInt32();
        reader.Require((color & ~ColorFeature::kRgbMask) == 0);
        colors.emplace_back(static_cast<std::int16_t>(i + 1), color, reader.ReadString());
    }
    m_colors = std::move(colors);
}
