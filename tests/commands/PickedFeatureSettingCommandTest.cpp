#include "commands/framework/FeatureSettingEdit.h"
#include "commands/modify/CopyFeatureSetting2dCommand.h"
#include "commands/modify/PickedFeatureSettings.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/create/FeatureSettingConverter.h"
#include "core/vivoru/features/Circle2dFeature.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Text2dFeature.h"
#include "core/vivoru/features/Tolerance2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/GeneralFeatureSetting.h"
#include "core/vivoru/settings/GeneralFeatureSettingStyles.h"
#include "core/vivoru/settings/TextSetting.h"
#include "platform/MessageBox.h"
#include "tests/commands/PaperCommandFixture.h"

#include <gtest/gtest.h>

#include <QImage>

#include <functional>

namespace managertest {
namespace {

constexpr int kGeneralKind = 0;
constexpr int kTextKind = 2;
constexpr int kDimensionKind = 5;

// The main frame whose feature-setting dialog records what it was opened on
// and edits it as the test scripts, answering OK or Cancel.
class SettingDialogFrame : public Frame {
public:
    int RunFeatureSettingDialog(Draw2dDocument*, FeatureSettingEdit& edit) override {
        ++opened;
        startKind = edit.startPageKind;
        selectedMode = edit.selectedFeatureMode;
        layerId = edit.layerId;
        for (int i = 0; i < FeatureSettingEdit::kKindCount; ++i) {
            shown[i] = edit.settings[i] != nullptr ? edit.settings[i]->CopyObject() : nullptr;
            styled[i] = edit.styles[i] != nullptr;
        }
        if (answer != platform::kIdCancel && change) {
            change(edit);
        }
        return answer;
    }
    int GetLastSettingPageKind() const override { return lastPageKind; }

    std::function<void(FeatureSettingEdit&)> change;
    int answer = platform::kIdOk;
    int opened = 0;
    int startKind = -1;
    bool selectedMode = false;
    RecordId layerId = -2;
    int lastPageKind = 0;
    std::array<std::unique_ptr<FeatureSettingBase>, FeatureSettingEdit::kKindCount> shown;
    std::array<bool, FeatureSettingEdit::kKindCount> styled{};
};

class PickedFeatureSettingCommandTest : public PaperCommandTest {
protected:
    PickedFeatureSettingCommandTest() { manager.SetNotifyTarget(&dialogFrame); }
    ~PickedFeatureSettingCommandTest() override { manager.SetNotifyTarget(&frame); }

    // A text of the height at (x, y) in drawing (the paper by default).
    RecordId AddText(double x, double y, double height, RecordId drawing = kNoRecord) {
        TextSetting setting;
        setting.SetTextHeight(height);
        auto text =
            FeatureCreator::CreateTextFeature(QStringLiteral("AB"), TqGePnt2d(x, y), 0, &setting);
        text->SetLayerID(layer);
        document.BeginUndoOperation();
        const RecordId id =
            document.AddFeature(text.get(), drawing == kNoRecord ? paper : drawing, 1);
        document.EndUndoOperation();
        return id;
    }
    RecordId AddCircle(double x, double y) {
        auto circle = FeatureCreator::CreateCircleFeature(TqGePnt2d(x, y), 5.0);
        circle->SetLayerID(layer);
        return AddToPaper(*circle);
    }
    void Select(const std::vector<RecordId>& ids) {
        manager.CancelAllCommands();
        std::vector<FeatureLayout> picked;
        for (const RecordId id : ids) {
            picked.emplace_back(id, kNoRecord);
        }
        ASSERT_EQ(manager.ApplyPickToSelection(&document, picked, 0, TqArrayOfGePnt2d(), 0), 1);
    }
    int ColorOf(RecordId id) const { return document.GetFeature(id)->GetColorNo(); }
    double TextHeightOf(RecordId id) const {
        TextSetting setting;
        FeatureSettingConverter::GetTextSettingFromFeature(document.GetFeature(id), setting);
        return setting.GetTextHeight();
    }
    template <class Setting>
    Setting& Edited(FeatureSettingEdit& edit, int kind) {
        return static_cast<Setting&>(*edit.settings[kind]);
    }

    SettingDialogFrame dialogFrame;
};

// A line and a text open the dialog on a general and a text setting, for
// picked features on their common layer. Unchanged, nothing is rewritten;
// a changed colour reaches the line only (the text's kind was not edited);
// Cancel changes nothing and records no step.
TEST_F(PickedFeatureSettingCommandTest, ChangeWritesOnlyTheEditedKindsInOneStep) {
    const RecordId line = AddLine(0, 0, 20, 0);
    const RecordId text = AddText(0, 10, 3.0);
    document.ClearUndoRedoHistory();

    Select({line, text});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeShapeSetting")));
    EXPECT_EQ(dialogFrame.opened, 1);
    EXPECT_TRUE(dialogFrame.selectedMode);
    EXPECT_EQ(dialogFrame.layerId, layer);
    EXPECT_EQ(dialogFrame.startKind, 0);
    ASSERT_NE(dialogFrame.shown[kGeneralKind], nullptr);
    ASSERT_NE(dialogFrame.shown[kTextKind], nullptr);
    EXPECT_EQ(dialogFrame.shown[1], nullptr);
    EXPECT_TRUE(dialogFrame.styled[kTextKind]);
    EXPECT_FALSE(document.CanUndo()) << "nothing edited, nothing written";

    dialogFrame.answer = platform::kIdCancel;
    Select({line, text});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeShapeSetting")));
    EXPECT_FALSE(document.CanUndo());
    EXPECT_NE(manager.GetActiveCommand(), nullptr) << "waits for a new pick";

    dialogFrame.answer = platform::kIdOk;
    dialogFrame.change = [this](FeatureSettingEdit& edit) {
        Edited<GeneralFeatureSetting>(edit, kGeneralKind).SetColorNo(5);
    };
    const int textColor = ColorOf(text);
    Select({line, text});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeShapeSetting")));
    EXPECT_EQ(ColorOf(line), 5);
    EXPECT_EQ(ColorOf(text), textColor);
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(ColorOf(line), 5);
    EXPECT_FALSE(document.CanUndo()) << "one step";
}

// Two texts of different heights share no height: the dialog shows it
// unset, and a new height reaches both in one undo step. Only texts may be
// picked for the text identifier.
TEST_F(PickedFeatureSettingCommandTest, ChangeMergesTheSharedValuesAndUndoesEveryTarget) {
    const RecordId first = AddText(0, 10, 3.0);
    const RecordId second = AddText(0, 30, 5.0);
    const RecordId line = AddLine(0, 0, 20, 0);
    document.ClearUndoRedoHistory();
    dialogFrame.change = [this](FeatureSettingEdit& edit) {
        Edited<TextSetting>(edit, kTextKind).SetTextHeight(7.0);
    };
    Select({first, second, line});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeTextSetting")));
    ASSERT_NE(dialogFrame.shown[kTextKind], nullptr);
    EXPECT_EQ(dialogFrame.shown[kGeneralKind], nullptr) << "the line is not a text";
    EXPECT_EQ(static_cast<const TextSetting&>(*dialogFrame.shown[kTextKind]).GetTextHeight(),
              kUnsetSettingDouble);
    EXPECT_DOUBLE_EQ(TextHeightOf(first), 7.0);
    EXPECT_DOUBLE_EQ(TextHeightOf(second), 7.0);
    ASSERT_TRUE(document.Undo());
    EXPECT_DOUBLE_EQ(TextHeightOf(first), 3.0);
    EXPECT_DOUBLE_EQ(TextHeightOf(second), 5.0);
}

// A text in a part drawing seen on the paper at 2:1 is shown at its paper
// height and written back at its own.
TEST_F(PickedFeatureSettingCommandTest, ChangeEditsSizesAsTheyShowOnThePaper) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId layout = PlacePart(part, 2, 1);
    const RecordId id = AddText(0, 0, 3.0, part);
    document.ClearUndoRedoHistory();
    dialogFrame.change = [this](FeatureSettingEdit& edit) {
        Edited<TextSetting>(edit, kTextKind).SetTextHeight(10.0);
    };
    ASSERT_EQ(manager.ApplyPickToSelection(&document, {FeatureLayout(id, layout)}, 0,
                                           TqArrayOfGePnt2d(), 0),
              1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeTextSetting")));
    ASSERT_NE(dialogFrame.shown[kTextKind], nullptr);
    EXPECT_DOUBLE_EQ(static_cast<const TextSetting&>(*dialogFrame.shown[kTextKind]).GetTextHeight(),
                     6.0);
    EXPECT_DOUBLE_EQ(TextHeightOf(id), 5.0);
}

// A point marker seen through a layout scaled 1:2 in x and 1:3 in y has no
// one size on the paper: the dialog does not open and nothing changes.
TEST_F(PickedFeatureSettingCommandTest, ChangeRefusesSizesOfAnUnevenlyScaledLayout) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    PartDrawingLayout placed;
    placed.SetPaperID(paper);
    placed.SetDrawingID(part);
    placed.SetScale(1, 2, 1, 1, 3);
    const RecordId layout = document.AddPartLayout(placed);
    ASSERT_NE(layout, kNoRecord);
    PointMarker2dFeature marker(TqGePnt2d(5, 5));
    marker.SetLayerID(layer);
    document.BeginUndoOperation();
    const RecordId id = document.AddFeature(&marker, part, 1);
    document.EndUndoOperation();
    document.ClearUndoRedoHistory();
    ASSERT_EQ(manager.ApplyPickToSelection(&document, {FeatureLayout(id, layout)}, 0,
                                           TqArrayOfGePnt2d(), 0),
              1);
    manager.StartCommand(QStringLiteral("Talwick.Edit.ChangePointMarkerSetting"));
    EXPECT_EQ(dialogFrame.opened, 0);
    EXPECT_FALSE(document.CanUndo());
}

// Two dimensions open the dialog on their shared dimension setting, on the
// dimension page last shown; a changed text distance reaches both, laid out
// again, in one undo step.
TEST_F(PickedFeatureSettingCommandTest, ChangeRewritesDimensionsOnTheLastDimensionPage) {
    const auto addDimension = [&](double y) {
        auto dimension = FeatureCreator::CreateLinearDimensionFeature(
            TqGePnt2d(0, y), TqGePnt2d(30, y), 5, 90, 0, 0, QString(), 0, TqGePnt2d(), 0, nullptr,
            0, 0);
        dimension->SetLayerID(layer);
        return AddToPaper(*dimension);
    };
    const RecordId first = addDimension(10);
    const RecordId second = addDimension(40);
    document.ClearUndoRedoHistory();
    const auto distanceOf = [&](RecordId id) {
        DimensionSetting setting;
        FeatureSettingConverter::GetDimensionSettingFromFeature(document.GetFeature(id), &setting);
        return setting.GetDistance();
    };
    const double before = distanceOf(first);
    dialogFrame.lastPageKind = 8;
    dialogFrame.change = [this](FeatureSettingEdit& edit) {
        Edited<DimensionSetting>(edit, kDimensionKind).SetDistance(4.5);
    };
    Select({first, second});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.ChangeDimensionSetting")));
    EXPECT_EQ(dialogFrame.startKind, 8);
    ASSERT_NE(dialogFrame.shown[kDimensionKind], nullptr);
    EXPECT_DOUBLE_EQ(distanceOf(first), 4.5);
    EXPECT_DOUBLE_EQ(distanceOf(second), 4.5);
    ASSERT_TRUE(document.Undo());
    EXPECT_DOUBLE_EQ(distanceOf(first), before);
    EXPECT_DOUBLE_EQ(distanceOf(second), before);
}

// Dimensions alone reopen the dimension page last shown; any other kind
// starts on the first page.
TEST_F(PickedFeatureSettingCommandTest, TheStartPageFollowsTheGatheredKinds) {
    FeatureSettingEdit edit;
    edit.settings[kDimensionKind] = std::make_unique<DimensionSetting>();
    EXPECT_EQ(PickedFeatureSettings::StartPageKind(edit, 7), 7);
    EXPECT_EQ(PickedFeatureSettings::StartPageKind(edit, 2), 0);
    edit.settings[kTextKind] = std::make_unique<TextSetting>();
    EXPECT_EQ(PickedFeatureSettings::StartPageKind(edit, 7), 0);
}

// The copy takes the source line's colour onto a circle; a text target is
// of another kind and stays; the source among the targets is skipped. One
// undo step restores the circle. With no fitting target nothing changes.
TEST_F(PickedFeatureSettingCommandTest, CopyPassesTheSettingToFittingTargetsOnly) {
    Line2dFeature red;
    red.SetPoint(TqGePnt2d(0, 50), TqGePnt2d(40, 50));
    red.SetLayerID(layer);
    red.SetColorNo(3);
    red.SetLineWidthNo(2);
    const RecordId source = AddToPaper(red);
    const RecordId circle = AddCircle(20, 20);
    const RecordId text = AddText(60, 20, 3.0);
    document.ClearUndoRedoHistory();
    const int textColor = ColorOf(text);

    Select({circle, text, source});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyShapeSetting")));
    Click(20, 50);
    EXPECT_EQ(ColorOf(circle), 3);
    EXPECT_EQ(document.GetFeature(circle)->GetLineWidthNo(), 2);
    EXPECT_EQ(ColorOf(text), textColor);
    ASSERT_TRUE(document.Undo());
    EXPECT_NE(ColorOf(circle), 3);
    EXPECT_FALSE(document.CanUndo()) << "one step";

    manager.CancelAllCommands();
    Select({text});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyShapeSetting")));
    Click(20, 50);
    EXPECT_EQ(ColorOf(text), textColor);
    EXPECT_FALSE(document.CanUndo());
}

// Texts pass their whole text setting; a tolerance frame passes only its
// colour, line type and width.
TEST_F(PickedFeatureSettingCommandTest, CopyTakesTheSettingKindOfTheSource) {
    EXPECT_TRUE(CopyFeatureSetting2dCommand::Fits(kFeatureLine, kFeaturePointMarker));
    EXPECT_TRUE(CopyFeatureSetting2dCommand::Fits(kFeatureSemiInfiniteLine, kFeatureCircle));
    EXPECT_FALSE(CopyFeatureSetting2dCommand::Fits(kFeatureLine, kFeatureText));
    EXPECT_FALSE(CopyFeatureSetting2dCommand::Fits(kFeatureLead, kFeatureBalloon));
    EXPECT_EQ(PickedFeatureSettings::SettingKindOf(
                  kFeatureTolerance, PickedFeatureSettings::ToleranceSetting::kGeneral),
              kSettingKindGeneral);
    EXPECT_EQ(PickedFeatureSettings::SettingKindOf(kFeatureTolerance), kSettingKindDimension);

    const RecordId source = AddText(0, 50, 6.0);
    const RecordId target = AddText(0, 10, 3.0);
    document.ClearUndoRedoHistory();
    Select({target});
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyShapeSetting")));
    Click(1, 51);
    EXPECT_DOUBLE_EQ(TextHeightOf(target), 6.0);
    EXPECT_DOUBLE_EQ(TextHeightOf(source), 6.0);
}

// An image passes its contrast and brightness to an image; a tolerance
// frame its colour to a frame, whose own text stays.
TEST_F(PickedFeatureSettingCommandTest, CopyPassesImageAndToleranceSettings) {
    const auto addImage = [&](double x, float brightness) {
        auto image = FeatureCreator::CreateImageFeature(QImage(QSize(40, 20), QImage::Format_RGB32),
                                                        TqGePnt2d(x, 60), 0, 20, 10, 0);
        image->SetBrightness(brightness);
        image->SetLayerID(layer);
        return AddToPaper(*image);
    };
    const RecordId sourceImage = addImage(10, 0.8f);
    const RecordId targetImage = addImage(50, 0.2f);
    const auto addFrame = [&](double x, const char* text, std::int16_t colour) {
        auto frame = FeatureCreator::CreateToleranceFeature(nullptr, QString::fromUtf8(text),
                                                            TqGePnt2d(x, 10), nullptr);
        frame->SetLayerID(layer);
        frame->SetColorNo(colour);
        return AddToPaper(*frame);
    };
    const RecordId sourceFrame = addFrame(10, "\\u\\|0.1", 3);
    const RecordId targetFrame = addFrame(60, "\\u\\|0.2", 1);
    document.ClearUndoRedoHistory();
    const auto copy = [&](RecordId source, RecordId target) {
        manager.CancelAllCommands();
        Select({target});
        ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyShapeSetting")));
        auto picked = CopyOfCurrentItem<FeatureParameterItem>(&Active(), 0);
        ASSERT_NE(picked, nullptr);
        ASSERT_TRUE(picked->SetFeature(FeatureLayout(source, kNoRecord), TqGePnt2d(0, 0)));
        ASSERT_NE(manager.SetFeatureParameter(0, *picked, true), 0);
    };
    copy(sourceImage, targetImage);
    EXPECT_FLOAT_EQ(
        static_cast<const Image2dFeature*>(document.GetFeature(targetImage))->GetBrightness(),
        0.8f);
    copy(sourceFrame, targetFrame);
    const auto* frame = static_cast<const Tolerance2dFeature*>(document.GetFeature(targetFrame));
    EXPECT_EQ(frame->GetColorNo(), 3);
    EXPECT_EQ(frame->GetText(), QStringLiteral("\\u\\|0.2"));
}

// On the paper, the source's setting is read at its layout's scale (2) and
// written into a target of a layout of scale 4 at that target's own size.
TEST_F(PickedFeatureSettingCommandTest, CopyScalesThroughTheLayoutsOfSourceAndTarget) {
    const RecordId part = document.AddPartDrawingFeature(QStringLiteral("Part"));
    const RecordId twice = PlacePart(part, 2, 1);
    const RecordId fourTimes = PlacePart(part, 4, 1, TqGePnt2d(0, 100));
    const RecordId source = AddText(0, 0, 3.0, part);
    const RecordId target = AddText(0, 0, 1.0, part);
    document.ClearUndoRedoHistory();
    manager.CancelAllCommands();
    ASSERT_EQ(manager.ApplyPickToSelection(&document, {FeatureLayout(target, fourTimes)}, 0,
                                           TqArrayOfGePnt2d(), 0),
              1);
    ASSERT_TRUE(manager.StartCommand(QStringLiteral("Talwick.Edit.CopyShapeSetting")));
    auto picked = CopyOfCurrentItem<FeatureParameterItem>(&Active(), 0);
    ASSERT_NE(picked, nullptr);
    ASSERT_TRUE(picked->SetFeature(FeatureLayout(source, twice), TqGePnt2d(0, 0)));
    ASSERT_NE(manager.SetFeatureParameter(0, *picked, true), 0);
    EXPECT_DOUBLE_EQ(TextHeightOf(target), 1.5) << "3 at 2:1 is 6 on the paper, 1.5 at 4:1";
    EXPECT_DOUBLE_EQ(TextHeightOf(source), 3.0);
}

// A picked line's values, over the current ones, become the current
// colour after OK; with a named style made current the current values stay
// and only the styles are stored. Cancel changes nothing.
TEST_F(PickedFeatureSettingCommandTest, SaveMakesThePickedSettingCurrent) {
    Line2dFeature line;
    line.SetPoint(TqGePnt2d(0, 0), TqGePnt2d(20, 0));
    line.SetLayerID(layer);
    line.SetColorNo(4);
    const RecordId id = AddToPaper(line);
    document.SetCurrentColorNo(1);
    document.ClearUndoRedoHistory();
    const QString kSave = QStringLiteral("Talwick.Edit.SaveShapeSetting");

    dialogFrame.answer = platform::kIdCancel;
    Select({id});
    ASSERT_TRUE(manager.StartCommand(kSave));
    EXPECT_FALSE(dialogFrame.selectedMode);
    ASSERT_NE(dialogFrame.shown[kGeneralKind], nullptr);
    EXPECT_EQ(
        static_cast<const GeneralFeatureSetting&>(*dialogFrame.shown[kGeneralKind]).GetColorNo(),
        4);
    EXPECT_EQ(dialogFrame.shown[kTextKind], nullptr);
    EXPECT_EQ(document.GetCurrentColorNo(), 1);
    EXPECT_FALSE(document.CanUndo());

    dialogFrame.answer = platform::kIdOk;
    Select({id});
    ASSERT_TRUE(manager.StartCommand(kSave));
    EXPECT_EQ(document.GetCurrentColorNo(), 4);
    EXPECT_EQ(ColorOf(id), 4);
    ASSERT_TRUE(document.Undo());
    EXPECT_EQ(document.GetCurrentColorNo(), 1);

    dialogFrame.change = [](FeatureSettingEdit& edit) {
        GeneralFeatureSetting wide;
        wide.SetColorNo(6);
        edit.styles[kGeneralKind]->SetSettingStyle(QStringLiteral("Wide"), &wide);
        edit.styles[kGeneralKind]->SetCurrentSettingStyleName(QStringLiteral("Wide"));
    };
    Select({id});
    ASSERT_TRUE(manager.StartCommand(kSave));
    EXPECT_EQ(document.GetCurrentColorNo(), 1);
    EXPECT_EQ(document.GetGeneralFeatureSettingStyles()->GetSettingStyleCount(), 1);
}

}  // namespace
}  // namespace managertest
