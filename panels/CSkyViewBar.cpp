#include "panels/CSkyViewBar.h"

#include "platform/LoadResString.h"

namespace {

constexpr unsigned kIdsCaption = 10313;

}  // namespace

CSkyViewBar::CSkyViewBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("SkyViewBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CSkyViewBar::~CSkyViewBar() = default;

void CSkyViewBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}
