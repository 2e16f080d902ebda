#pragma once

#include <QString>

class Draw2dDocument;
class Dimension2dFeatureBase;
class BalloonSetting;
class DimensionSetting;
class Feature2dBase;
class Feature2dList;
class HatchSetting;
class LeadSetting;
class TextSetting;

namespace QK2Command {

class CommandBase;

// What the builders of the annotation commands (dimensions, texts, leads,
// balloons, tolerance frames) do alike: they take a copy of the document's
// current setting, keep its sizes at their set size on the paper when a
// part drawing is shown through a layout of one scale, put the new feature
// on the current layer, and add it in one undo operation, draw it as the
// preview, or only measure it.
class AnnotationBuilder {
public:
    enum Mode {
        kAdd = 0,      // into the active drawing, one undo step
        kDraw = 1,     // as rubber band (the preview)
        kMeasure = 2,  // made only to read its value text
    };

    explicit AnnotationBuilder(CommandBase& command);

    // False without a view, or for a layout scale of (nearly) zero: the
    // builders then make nothing.
    bool IsReady() const { return m_ready; }
    // 1 / the active part layout's x and y scales ((1, 1) outside a paper
    // view showing a part drawing).
    double GetInverseScaleX() const { return m_kx; }
    double GetInverseScaleY() const { return m_ky; }
    // A uniform layout scale other than 1: sizes are multiplied by kx.
    bool IsUniformScale() const { return m_uniform; }

    // A copy of the document's current dimension setting, sizes scaled as
    // IsUniformScale says; false when not ready or without a document.
    bool GetDimensionSetting(DimensionSetting& setting) const;
    // Scales a setting copy's sizes as IsUniformScale says.
    void ScaleSizes(DimensionSetting& setting) const;

    // Puts the feature on the current layer and, by mode, adds it (true when
    // the document took it) or draws it (true when drawn); kMeasure answers
    // true: the feature was made. A builder that measures at a position
    // before it adds tells a position that makes no feature from a failure
    // of the document.
    bool Finish(Feature2dBase& feature, int mode) const;
    // Finish for a chain of features: all on the current layer and, by mode,
    // added in one undo step (true when the document took every one; those
    // taken before a refusal stay in that step), drawn together, or only
    // made.
    bool FinishList(Feature2dList& features, int mode) const;
    // Finish, and in every mode the dimension's value text into text.
    bool FinishDimension(Dimension2dFeatureBase& dimension, int mode, QString& text) const;
    // A copy of the document's current text setting, its height and
    // spacings scaled as IsUniformScale says; false when not ready or
    // without a document.
    bool GetTextSetting(TextSetting& setting) const;

    // A copy of the document's current lead setting, sizes scaled as
    // IsUniformScale says; false when not ready or without a document.
    bool GetLeadSetting(LeadSetting& setting) const;

    // A copy of the document's current balloon setting, sizes scaled as
    // IsUniformScale says; false when not ready or without a document.
    bool GetBalloonSetting(BalloonSetting& setting) const;

    // A copy of the document's current hatch setting; false without a
    // document or setting. A hatch has no sizes to keep on the paper.
    bool GetHatchSetting(HatchSetting& setting) const;

private:
    // A copy of source, its sizes scaled as IsUniformScale says.
    template <class Setting>
    bool CopySetting(const Setting* source, Setting& setting) const {
        if (!m_ready || source == nullptr) {
            return false;
        }
        setting = *source;
        if (m_uniform) {
            setting.ScaleSize(m_kx);
        }
        return true;
    }

    CommandBase& m_command;
    Draw2dDocument* m_document = nullptr;
    bool m_ready = false;
    double m_kx = 1.0;
    double m_ky = 1.0;
    bool m_uniform = false;
};

}  // namespace QK2Command
