#include "settings/CDimensionAutoSettingPage.h"

#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Feature2dList.h"
#include "core/vivoru/features/LinearDimension2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Polyline2dFeature.h"
#include "core/vivoru/settings/DimensionSetting.h"
#include "platform/DataExchange.h"
#include "platform/LoadResString.h"
#include "settings/CFeatureSettingTreeDialog.h"
#include "settings/ConverterPageControls.h"
#include "settings/DimensionPreview.h"
#include "settings/FeatureSettingPageControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <iterator>
#include <memory>
#include <vector>

CDimensionAutoSettingPage::CDimensionAutoSettingPage() : CDimensionSettingPageBase(kTemplateId, 0) {
    m_pageKind = kKind;
    m_timer = new QTimer(this);
    m_timer->setInterval(kTickMs);
    connect(m_timer, &QTimer::timeout, this, &CDimensionAutoSettingPage::OnTimerTick);
}

CDimensionAutoSettingPage::~CDimensionAutoSettingPage() = default;

void CDimensionAutoSettingPage::LoadSetting(const DimensionSetting& setting) {
    m_autoArrow = setting.GetAutoArrowPosition();
    m_autoHorizon = setting.GetAutoHorizonPos();
    m_notSettledMode = setting.GetNotSettledArrowPosMode();
    if (IsPageCreated() && UpdateData(false)) {
        DrawSample(false);
    }
}

int CDimensionAutoSettingPage::ReadSetting(DimensionSetting& setting) const {
    setting.SetAutoArrowPosition(m_autoArrow);
    setting.SetAutoHorizonPos(m_autoHorizon);
    setting.SetNotSettledArrowPosMode(m_notSettledMode);
    return 1;
}

bool CDimensionAutoSettingPage::CreateControls() {
    const bool threeState = m_selectedFeatureMode;
    auto* layout = new QVBoxLayout(this);
    QCheckBox* autoArrow = featurepage::MakeStateCheck(this, kIdAutoArrow, 51770, threeState);
    QCheckBox* autoHorizon = featurepage::MakeStateCheck(this, kIdAutoHorizon, 51771, threeState);
    layout->addWidget(autoArrow);
    layout->addWidget(autoHorizon);
    auto* box = new QGroupBox(LoadResString(51772), this);
    auto* boxLayout = new QVBoxLayout(box);
    QList<QWidget*> focusable = {autoArrow, autoHorizon};
    for (const auto& [id, textId] :
         {std::pair{kIdNotSettled1, 51773u}, std::pair{kIdNotSettled2, 51774u},
          std::pair{kIdNotSettled3, 51775u}}) {
        QRadioButton* radio = converterpage::MakeRadio(box, id, textId);
        boxLayout->addWidget(radio);
        connect(radio, &QRadioButton::clicked, this, &CDimensionAutoSettingPage::OnChoiceMade);
        focusable << radio;
    }
    layout->addWidget(box);
    layout->addStretch(1);
    connect(autoArrow, &QCheckBox::clicked, this, &CDimensionAutoSettingPage::OnChoiceMade);
    connect(autoHorizon, &QCheckBox::clicked, this, &CDimensionAutoSettingPage::OnChoiceMade);
    for (QWidget* control : focusable) {
        WatchFocus(control);
    }
    return true;
}

void CDimensionAutoSettingPage::OnInitDialog() {
    if (m_selectedFeatureMode) {
        // The value's automatic place cannot be decided for several dimensions at once.
        if (auto* autoHorizon = findChild<QWidget*>(QString::number(kIdAutoHorizon))) {
            autoHorizon->hide();
        }
    }
    if (UpdateData(false)) {
        DrawSample(false);
    }
}

void CDimensionAutoSettingPage::DoDataExchange(platform::DataExchange& dx) {
    if (findChild<QWidget*>(QString::number(kIdAutoArrow)) == nullptr) {
        return;
    }
    platform::DDX_Check(dx, kIdAutoArrow, m_autoArrow);
    platform::DDX_Check(dx, kIdAutoHorizon, m_autoHorizon);
    platform::DDX_Radio(dx, {kIdNotSettled1, kIdNotSettled2, kIdNotSettled3}, m_notSettledMode);
}

bool CDimensionAutoSettingPage::IsAnimating() const {
    return m_timer->isActive();
}

void CDimensionAutoSettingPage::StopTimer() {
    m_timer->stop();
    m_tickCount = 0;
}

void CDimensionAutoSettingPage::OnTimerTick() {
    if (m_tickCount <= kMaxTicks) {
        DrawSample(true);
    } else {
        StopTimer();
    }
}

bool CDimensionAutoSettingPage::OnKillActive() {
    StopTimer();
    return CDimensionSettingPageBase::OnKillActive();
}

void CDimensionAutoSettingPage::DrawSample(bool animated) {
    if (!IsPageCreated()) {
        return;
    }
    const int focus = FocusedControlId(*this);
    auto* dialog = qobject_cast<CFeatureSettingTreeDialog*>(window());
    DimensionSetting sample;
    if (dialog == nullptr || dialog->GetDimensionSetting(sample) == 0) {
        return;
    }
    const TextSetting font = sample.GetDimTextFont();
    double arrowSize = 1.5;
    double outside = 8.0;
    double height = 3.5;
    double markerOffset = 7.0;
    const TqGePnt2d a(0.0, 0.0);
    const TqGePnt2d b(20.0, 0.0);
    TqGePnt2d t((a.X() + b.X()) / 2.0, a.Y() + 12.0);
    int horizonPos = 0;
    bool cross = false;
    TqGePnt2d crossPoint;
    const bool firstPhase = !animated || m_tickCount % 2 == 0;
    switch (focus) {
        case kIdAutoArrow:
            sample.SetAutoHorizonPos(0);
            horizonPos = firstPhase ? 4 : 0;
            break;
        case kIdAutoHorizon:
            // The cursor stands where the user would put the value.
            cross = true;
            crossPoint = TqGePnt2d(b.X() - 8.0, t.Y() - 1.0);
            if (firstPhase) {
                horizonPos = 7;
                crossPoint = TqGePnt2d(b.X() + 8.0, t.Y() - 1.0);
                if (sample.GetAutoHorizonPos() == 1) {
                    t = TqGePnt2d(b.X() + 10.0, t.Y());
                }
            }
            break;
        case kIdNotSettled1:
        case kIdNotSettled2:
        case kIdNotSettled3:
            arrowSize = 2.5;
            height = 5.0;
            outside = 12.0;
            markerOffset = 2.0;
            break;
        default:
            break;
    }
    sample.SetPrecision(1);
    sample.SetRound(0.0);
    ClearDimensionAdditionTexts(sample);
    sample.SetToleranceType(0);
    sample.SetToFullWidth(0);
    sample.SetArrowSize1(arrowSize);
    sample.SetArrowSize2(arrowSize);
    sample.SetArrowType1(9);
    sample.SetArrowType2(9);
    sample.SetProjectionOffsetOrLineLength1(0.0);
    sample.SetProjectionOffsetOrLineLength2(0.0);
    sample.SetProjectionExtension1(1.0);
    sample.SetProjectionExtension2(1.0);
    sample.SetProjectionShow1(1);
    sample.SetProjectionShow2(1);
    sample.SetOutsideLength1(outside);
    sample.SetOutsideLength2(outside);
    sample.SetPosAngle(0);
    sample.SetVerticalPos(0);
    TextSetting sized = font;
    sized.SetTextHeight(height);
    sized.SetCharSpacing(0.0);
    sample.SetDimTextFont(sized);
    sample.SetArrowPosition(0);
    sample.SetHorizonPos(horizonPos);
    sample.SetDistance(0.0);

    Feature2dList list;
    for (const TqGePnt2d& at : {TqGePnt2d(-outside - 1.0, 0.0),
                                TqGePnt2d(outside + 20.0 + markerOffset, height + 12.0)}) {
        auto marker = std::make_unique<PointMarker2dFeature>(at);
        marker->SetMarkerType(2);
        marker->SetSize(0.1);
        marker->SetColorNo(8);
        list.AddFeature(std::move(marker));
    }
    std::unique_ptr<LinearDimension2dFeature> dimension =
        FeatureCreator::CreateLinearDimensionFeature(
            a, b, 12.0, 90.0, 0.0, 0, QStringLiteral("20.0"), 0, t, 0, &sample, 1, 0);
    if (dimension == nullptr) {
        return;
    }
    list.AddFeature(std::move(dimension));
    if (cross) {
        const double x = crossPoint.X();
        const double y = crossPoint.Y();
        const TqGePnt2d square[] = {{x - 1.5, y - 1.5},
                                    {x - 1.5, y + 1.5},
                                    {x + 1.5, y + 1.5},
                                    {x + 1.5, y - 1.5},
                                    {x - 1.5, y - 1.5}};
        const TqGePnt2d vertical[] = {{x, y - 3.75}, {x, y + 3.75}};
        const TqGePnt2d horizontal[] = {{x - 3.75, y}, {x + 3.75, y}};
        Polyline2dFeature stroke;
        stroke.SetColorNo(11);
        for (const auto& points :
             {std::vector<TqGePnt2d>(std::begin(square), std::end(square)),
              std::vector<TqGePnt2d>(std::begin(vertical), std::end(vertical)),
              std::vector<TqGePnt2d>(std::begin(horizontal), std::end(horizontal))}) {
            TqArrayOfGePnt2d array;
            for (const TqGePnt2d& point : points) {
                array.Add(point);
            }
            stroke.SetPointArray(array);
            list.AddFeature(&stroke, 1);
        }
    }
    ShowPreview(list);
    if (!animated && m_tickCount > 0) {
        StopTimer();
    }
    if (m_tickCount <= 0 && (focus == kIdAutoArrow || focus == kIdAutoHorizon)) {
        m_timer->start();
    }
    if (animated) {
        ++m_tickCount;
    }
}
