#pragma once

// What the main frame offers the command manager and the property-edit
// commands, on a property bar of a test or a benchmark: the selection's
// features go to the bar as adapters, and the bar's selected row and value
// serve the property-edit commands.

#include "commands/framework/CommandNotifyTarget.h"
#include "commands/framework/FeatureSettingEdit.h"
#include "core/vivoru/model/UpdatedDocumentInfo.h"
#include "core/vivoru/settings/ImageSetting.h"
#include "core/vivoru/settings/OleObjectSetting.h"
#include "properties/CPropertyBar.h"
#include "properties/PropertyListItem.h"
#include "properties/ShapeFeaturePropertyBase.h"

#include <QImage>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace proptest {

class PropertyBarFrame : public QK2Command::CommandNotifyTarget {
public:
    explicit PropertyBarFrame(CPropertyBar& bar) : m_bar(bar) {}
    void SetMessageString(unsigned) override {}
    void OnDocumentSwitched(UpdatedDocumentInfo& info) override { m_bar.OnDocumentNotify(&info); }
    int ShowCommandBar(bool) override { return 1; }
    bool HasPropertyBar() const override { return true; }
    int RemoveFeatureProperties(const std::vector<RecordId>& ids) override {
        return m_bar.RemoveFeatureProperties(ids) ? 1 : 0;
    }
    int SetFeatureProperties(const std::vector<FeatureLayout>& features, bool append) override {
        CPropertyBar::PropertyList list =
            QK2Command::ShapeFeaturePropertyBase::CreateFeatureProperties(m_bar.GetDocument(),
                                                                          features);
        return m_bar.SetFeatureProperties(list, append, false) ? 1 : 0;
    }
    int GetPropertyBarShownKind() const override { return m_bar.GetShownKind(); }
    int ClearFeatureProperties() override { return m_bar.ClearProperties(1); }
    bool GetPropertyBarSelection(QString& label, std::uint16_t& id) const override {
        const PropertyListItem* row = m_bar.GetSelectedItem();
        if (row == nullptr) {
            return false;
        }
        label = row->GetLabelText();
        id = m_bar.GetSelectedPropertyId();
        return true;
    }
    int SetPropertyBarValue(const QK2Command::ParameterItemBase& item) override {
        return m_bar.SetPropertyValue(&item) ? 1 : 0;
    }
    // Counts the requests to show the bar.
    int ShowPropertyBar(bool) override { return ++shown; }
    int ShowStatusInformation(const QString& text, int) override {
        information.push_back(text);
        return 1;
    }
    // The text dialog as the user answers it: the text to leave in it and OK.
    int RunTextEditDialog(QString& text, QK2Command::ParameterHistory*, bool allowEmpty) override {
        dialogTexts.push_back(text);
        if (!dialogAnswer.has_value() || (!allowEmpty && dialogAnswer->isEmpty())) {
            return 2;
        }
        text = *dialogAnswer;
        return 1;
    }
    // The feature-setting dialog: OK after settingChange edited what it was
    // opened on, Cancel without one.
    int RunFeatureSettingDialog(Draw2dDocument*, QK2Command::FeatureSettingEdit& edit) override {
        ++settingDialogs;
        settingDialogForPicks = edit.selectedFeatureMode;
        if (!settingChange) {
            return 2;
        }
        settingChange(edit);
        return 1;
    }
    int settingDialogs = 0;
    bool settingDialogForPicks = false;
    std::function<void(QK2Command::FeatureSettingEdit&)> settingChange;
    // The setting dialogs of the setting rows: what they were shown, and
    // the setting answer leaves in them after OK (none: Cancel).
    int RunImageColorSettingDialog(ImageSetting& setting, const QImage& picture) override {
        shownPictures.push_back(picture);
        if (!imageAnswer.has_value()) {
            return 2;
        }
        setting = *imageAnswer;
        return 1;
    }
    int RunOleObjectSettingDialog(OleObjectSetting& setting, const Draw2dDocument*,
                                  RecordId layerId) override {
        shownObjectSettings.push_back(setting);
        shownLayers.push_back(layerId);
        if (!objectAnswer.has_value()) {
            return 2;
        }
        setting = *objectAnswer;
        return 1;
    }
    int shown = 0;
    std::vector<QImage> shownPictures;
    std::optional<ImageSetting> imageAnswer;
    std::vector<OleObjectSetting> shownObjectSettings;
    std::vector<RecordId> shownLayers;
    std::optional<OleObjectSetting> objectAnswer;
    std::vector<QString> information;
    std::optional<QString> dialogAnswer;
    std::vector<QString> dialogTexts;

private:
    CPropertyBar& m_bar;
};

}  // namespace proptest
