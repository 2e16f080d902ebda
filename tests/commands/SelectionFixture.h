#pragma once

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/selection/SelectionManager.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

// A document whose selection is made pick by pick, for the tests that decide
// from the selection which commands can start.
namespace selectiontest {

// A feature of any kind, so that kinds the core cannot build yet (groups,
// texts, dimensions, images) can be selected.
class KindFeature : public Feature2dBase {
public:
    explicit KindFeature(int kind) : Feature2dBase(static_cast<FeatureType>(kind)) {}

    std::unique_ptr<Feature2dBase> CopyObject(std::uint16_t flags) const override {
        auto copy = std::make_unique<KindFeature>(GetFeatureType());
        copy->Copy(this, flags);
        return copy;
    }
    bool GetBox(TqGeBndBox2d&) const override { return false; }
    void GetFeaturePoints(TqArrayOfGePnt2d&) const override {}
    bool Transform(const TqGeGTrsf2d&, double) override { return true; }
    void Write(DocumentWriter&) const override {}
    void Read(DocumentReader&) override {}
};

// One pick gesture: its shape mode and the kinds of the features it found.
// Mode 0 selects the features without making a selection group.
struct Pick {
    int shapeMode;
    std::vector<int> kinds;
};

inline constexpr int kPoint = SelectionManager::kShapePoint;
inline constexpr int kRectangle = SelectionManager::kShapeRectangle;
inline constexpr int kLinePick = SelectionManager::kShapeLine;
inline constexpr int kPolylinePick = SelectionManager::kShapePolyline;
inline constexpr int kNoGroup = 0;

class SelectionFixture {
public:
    SelectionFixture() {
        m_layer = m_document.AddLayer(QStringLiteral("L"));
        m_document.SetCurrentLayerID(m_layer);
    }

    Draw2dDocument* Document() { return &m_document; }

    void Select(const Pick& pick) {
        std::vector<FeatureLayout> layouts;
        for (const int kind : pick.kinds) {
            KindFeature feature(kind);
            feature.SetLayerID(m_layer);
            const RecordId id = m_document.AddFeature(&feature);
            ASSERT_NE(id, kNoRecord);
            layouts.emplace_back(id, m_document.GetActiveLayoutID());
        }
        m_document.GetSelectionManager()->SelectFeatures(layouts, pick.shapeMode, {TqGePnt2d(1, 1)},
                                                         0, pick.shapeMode != kNoGroup ? 1 : 0);
    }
    void SelectEach(const std::vector<Pick>& picks) {
        for (const Pick& pick : picks) {
            Select(pick);
        }
    }

private:
    Draw2dDocument m_document;
    RecordId m_layer = kNoRecord;
};

}  // namespace selectiontest
