// Writes the file fuzzer's seeds into the folder given: small drawings made
// and saved by the program's own document, so that they stay files of the
// current format. run.sh adds them to the fuzzer's corpus on every run.

#include "app/CQK2Doc.h"
#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Balloon2dFeature.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Lead2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/RadiusDimension2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/TextSetting.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/LineHatchPatternLineItem.h"
#include "platform/CompoundFile.h"
#include "platform/MessageBox.h"
#include "tests/fuzz/FuzzEnvironment.h"

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <cstdio>
#include <functional>
#include <limits>
#include <optional>

namespace {

void AddLine(Draw2dDocument& document, RecordId drawing, double x) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(x, 0.0), TqGePnt2d(x + 10.0, 5.0));
    line.SetLayerID(document.GetCurrentLayerID());
    document.AddFeature(&line, drawing, 1);
}

// A text in two languages, a lead, a balloon, dimensions and a line-pattern
// hatch with an island: every table and setting an annotation refers to.
void AddAnnotations(Draw2dDocument& document) {
    const RecordId paper = document.GetActiveDrawingID();
    const RecordId layer = document.GetCurrentLayerID();
    const auto add = [&](std::unique_ptr<Feature2dBase> feature) {
        if (feature != nullptr) {
            feature->SetLayerID(layer);
            document.AddFeature(feature.get(), paper, 1);
        }
    };
    TextSetting textSetting;
    add(FeatureCreator::CreateTextFeature(QStringLiteral("Note\r\n注記"), TqGePnt2d(10, 80), 15,
                                          &textSetting));
    add(FeatureCreator::CreateLeadFeature(nullptr, QStringLiteral("C1"), {{40, 80}, {50, 90}}, 0,
                                          TqGePnt2d(), nullptr));
    add(FeatureCreator::CreateBalloonFeature(nullptr, QStringLiteral("1\\|2"),
                                             {{60, 80}, {70, 90}}, nullptr));
    DimensionSetting dimensionSetting;
    dimensionSetting.SetToleranceType(2);
    dimensionSetting.SetTolerance1(0.1);
    dimensionSetting.SetTolerance2(-0.05);
    add(FeatureCreator::CreateLinearDimensionFeature({0, 0}, {50, 0}, 10, 270, 0, 0, QString(), 0,
                                                     {0, 0}, 0, &dimensionSetting, 1, 0));
    auto circle = std::make_unique<Circle2dFeature>(TqGePnt2d(80, 40), 10);
    add(FeatureCreator::CreateRadiusDimensionFeature({90, 40}, {80, 40}, 0, QString(), 0, {0, 0},
                                                     &dimensionSetting, 0));
    add(std::move(circle));

    LineHatchPattern pattern;
    pattern.SetPatternName(QStringLiteral("Seed cross"));
    LineHatchPatternLineItem item;
    item.SetSpace(2.0);
    pattern.AddLineItem(item);
    item.SetAngle(90.0);
    pattern.AddLineItem(item);
    const RecordId patternId = document.AddHatchPattern(pattern);
    auto hatch = FeatureCreator::CreateHatchFeature({{10, 20}, {40, 20}, {40, 50}, {10, 50}},
                                                    nullptr, nullptr, 0, nullptr);
    if (hatch != nullptr) {
        auto islandHatch = FeatureCreator::CreateHatchFeature({{20, 30}, {30, 30}, {30, 40}},
                                                              nullptr, nullptr, 0, nullptr);
        if (islandHatch != nullptr) {
            hatch->AddInnerRegions(*islandHatch->GetOuterRegion());
        }
        hatch->SetHatchType(2);
        hatch->SetPatternID(static_cast<int>(patternId));
    }
    add(std::move(hatch));
}

bool WriteSeed(const QString& path, const std::function<void(Draw2dDocument&)>& build) {
    CQK2Doc document;
    if (!document.OnNewDocument()) {
        return false;
    }
    build(*document.GetDraw2dDocument());
    return document.DoSave(path, true);
}

// Drawings whose one line starts at a number no drawing may hold, written
// over the marker's bytes in the drawing stream: the program never writes
// them, but other files do.
bool WriteOutsideModelSeeds(const QString& folder) {
    constexpr double kMarker = 1234.5678125;
    const QString good = folder + QStringLiteral("/marker.vmcd");
    if (!WriteSeed(good, [](Draw2dDocument& document) {
            AddLine(document, document.GetActiveDrawingID(), kMarker);
        })) {
        return false;
    }
    std::optional<QByteArray> stream;
    if (auto file =
            platform::CompoundFile::Open(good, platform::CompoundFile::Mode::ReadOnly, nullptr)) {
        stream = file->ReadStream(CQK2Doc::kDocumentStreamName);
    }
    QFile::remove(good);
    const QByteArray marker(reinterpret_cast<const char*>(&kMarker), sizeof kMarker);
    if (!stream || !stream->contains(marker)) {
        return false;
    }
    const struct {
        const char* name;
        double value;
    } numbers[] = {{"nan", std::numeric_limits<double>::quiet_NaN()},
                   {"inf", -std::numeric_limits<double>::infinity()},
                   {"huge", 1e308},
                   {"float-overflow", 1e50},
                   {"subnormal", std::numeric_limits<double>::denorm_min()}};
    for (const auto& number : numbers) {
        QByteArray changed = *stream;
        changed.replace(
            marker, QByteArray(reinterpret_cast<const char*>(&number.value), sizeof number.value));
        auto file = platform::CompoundFile::Create(
            folder + QStringLiteral("/outside-%1.vmcd").arg(QLatin1String(number.name)), nullptr);
        if (!file || !file->WriteStream(CQK2Doc::kDocumentStreamName, changed) ||
            !file->Commit(nullptr)) {
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s folder\n", argv[0]);
        return 2;
    }
    // The program's settings are read while a drawing is made: a private set.
    const QString scratch = fuzzenv::PreparePrivateFolders("kestrad-fuzz-seeds");
    if (scratch.isEmpty()) {
        std::fprintf(stderr, "%s: no scratch folder\n", argv[0]);
        return 1;
    }
    QApplication application(argc, argv);
    const platform::ScopedMessageBoxHook boxes(
        [](const platform::MessageBoxRequest& request) { return request.DefaultAnswer(); });
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(folder);
    // A new drawing as the program makes it, with a few lines on its paper,
    // one with lines on a part drawing, which the paper shows through a
    // layout, one with annotations of every family, and drawings holding
    // numbers outside the model.
    const bool written =
        WriteSeed(folder + QStringLiteral("/lines.vmcd"),
                  [](Draw2dDocument& document) {
                      const RecordId paper = document.GetActiveDrawingID();
                      for (const double x : {0.0, 20.0, 40.0}) {
                          AddLine(document, paper, x);
                      }
                  }) &&
        WriteSeed(folder + QStringLiteral("/layout.vmcd"),
                  [](Draw2dDocument& document) {
                      const RecordId paper = document.GetDrawingFeatureByIndex(0)->GetDrawingID();
                      const RecordId part = document.GetDrawingFeatureByIndex(1)->GetDrawingID();
                      AddLine(document, part, 0.0);
                      AddLine(document, part, 15.0);
                      document.AddPartLayout(paper, part, QStringLiteral("Detail"));
                  }) &&
        WriteSeed(folder + QStringLiteral("/annotations.vmcd"), AddAnnotations) &&
        WriteOutsideModelSeeds(folder);
    QDir(scratch).removeRecursively();
    if (!written) {
        std::fprintf(stderr, "%s: the seeds could not be written to %s\n", argv[0], argv[1]);
        return 1;
    }
    return 0;
}
