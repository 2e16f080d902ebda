#include "panels/CLayerBar.h"

#include "platform/LoadResString.h"

namespace {

constexpr unsigned kIdsCaption = 10795;

}  // namespace

CLayerBar::CLayerBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("LayerBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CLayerBar::~CLayerBar() = default;

void CLayerBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}
