#include "panels/CDrawingBar.h"

#include "platform/LoadResString.h"

namespace {

constexpr unsigned kIdsCaption = 11547;

}  // namespace

CDrawingBar::CDrawingBar(QWidget* parent) : QDockWidget(parent) {
    // The name keys the panel in the saved window layout.
    setObjectName(QStringLiteral("DrawingBar"));
    setWindowTitle(LoadResString(kIdsCaption));
    setWidget(new QWidget(this));
}

CDrawingBar::~CDrawingBar() = default;

void CDrawingBar::OnDocumentNotify(NotifyInfoBase* /*info*/) {}

// Filled by the drawing panel.
void CDrawingBar::SelectDrawing(DrawingFeatureBase* /*drawing*/) {}
