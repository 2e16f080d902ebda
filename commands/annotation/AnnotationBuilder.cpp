/*
 * Gives annotation commands their settings and brings finished features to an end. The constructor
 * fixes the document and the inverse layout scale once, and the other methods work from that
 * state. A command fetches a setting, builds its feature and passes it to one of the Finish
 * methods, where the mode decides whether it is added to the drawing, drawn as a rubber band or
 * only measured.
 */
#include "commands/annotation/AnnotationBuilder.h"

#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandManager.h"
#include "core/vivoru/features/Dimension2dFeatureBase.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/settings/BalloonSetting.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "core/vivoru/settings/HatchSetting.h"
#include "core/vivoru/settings/LeadSetting.h"
#include "core/vivoru/settings/TextSetting.h"

#include <cmath>

namespace QK2Command {

namespace {

// Tells whether a scale differs from 1 and whether the two scales differ from each other.
constexpr double kScaleTolerance = 1e-10;

}  // namespace

AnnotationBuilder::AnnotationBuilder(CommandBase& command) : m_command(command) {
    CommandManager* manager = command.GetManager();
    m_document = manager != nullptr ? manager->GetDocument() : nullptr;
    // Evaluated in this order because each flag guards the next: the scales are read only with a
    // document, and m_uniform looks at them only when they were obtained.
    m_ready = m_document != nullptr && command.GetPartLayoutInverseScale(m_kx, m_ky);
    // Scales 2 and 2 make this true; 1 and 1 do not, as nothing needs scaling, nor do 2 and 1, as
    // no single factor fits.
    m_uniform = m_ready && std::fabs(m_kx - 1.0) > kScaleTolerance &&
                std::fabs(m_kx - m_ky) < kScaleTolerance;
}

bool AnnotationBuilder::GetDimensionSetting(DimensionSetting& setting) const {
    if (!m_ready || m_document->GetDimensionSetting() == nullptr) {
        return false;
    }
    // Scaling is applied to the caller's setting, not to the document's own.
    setting = *m_document->GetDimensionSetting();
    ScaleSizes(setting);
    return true;
}

void AnnotationBuilder::ScaleSizes(DimensionSetting& setting) const {
    if (m_uniform) {
        setting.ScaleSize(m_kx);
    }
}

bool AnnotationBuilder::Finish(Feature2dBase& feature, int mode) const {
    if (m_document == nullptr) {
        return false;
    }
    // Set ahead of the mode, so the preview carries the current layer as well.
    feature.SetLayerID(m_document->GetCurrentLayerID());
    if (mode == kAdd) {
        DrawingFeatureBase* drawing = m_command.GetManager()->GetActiveDrawingFeature();
        if (drawing == nullptr) {
            return false;
        }
        // Opened only after the drawing is known, so the early return leaves no undo operation
        // open.
        m_document->BeginUndoOperation();
        const RecordId id = m_document->AddFeature(&feature, drawing, 1);
        m_document->EndUndoOperation();
        return id != kNoRecord;
    }
    if (mode == kDraw) {
        return m_command.DrawRubberbandFeature(feature) != 0;
    }
    // Measuring touches neither document nor view and succeeds; an unknown mode gives false.
    return mode == kMeasure;
}

bool AnnotationBuilder::FinishList(Feature2dList& features, int mode) const {
    if (m_document == nullptr || features.IsEmpty()) {
        return false;
    }
    for (int i = 0; i < features.GetFeatureSize(); ++i) {
        features.GetFeature(i)->SetLayerID(m_document->GetCurrentLayerID());
    }
    if (mode == kAdd) {
        DrawingFeatureBase* drawing = m_command.GetManager()->GetActiveDrawingFeature();
        if (drawing == nullptr) {
            return false;
        }
        bool added = true;
        // One undo operation spans the whole list. If the second of three features is not added,
        // the third is not tried, yet the operation is still closed.
        m_document->BeginUndoOperation();
        for (int i = 0; i < features.GetFeatureSize() && added; ++i) {
            added = m_document->AddFeature(features.GetFeature(i), drawing, 1) != kNoRecord;
        }
        m_document->EndUndoOperation();
        return added;
    }
    if (mode == kDraw) {
        return m_command.DrawRubberbandFeatureList(features) != 0;
    }
    return mode == kMeasure;
}

bool AnnotationBuilder::FinishDimension(Dimension2dFeatureBase& dimension, int mode,
                                        QString& text) const {
    const bool done = Finish(dimension, mode);
    // Read even when Finish fails, and in measuring mode too, which is how a command learns the
    // measured value.
    text = dimension.GetValueText();
    return done;
}

bool AnnotationBuilder::GetTextSetting(TextSetting& setting) const {
    return CopySetting(m_document != nullptr ? m_document->GetTextSetting() : nullptr, setting);
}

bool AnnotationBuilder::GetLeadSetting(LeadSetting& setting) const {
    return CopySetting(m_document != nullptr ? m_document->GetLeadSetting() : nullptr, setting);
}

bool AnnotationBuilder::GetBalloonSetting(BalloonSetting& setting) const {
    return CopySetting(m_document != nullptr ? m_document->GetBalloonSetting() : nullptr, setting);
}

// Needs only the document, not the layout scale, and copies the sizes unscaled.
bool AnnotationBuilder::GetHatchSetting(HatchSetting& setting) const {
    if (m_document == nullptr || m_document->GetHatchSetting() == nullptr) {
        return false;
    }
    setting = *m_document->GetHatchSetting();
    return true;
}

}  // namespace QK2Command
