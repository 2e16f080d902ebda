#include "panels/CLayerToolBar.h"

#include "platform/LoadResString.h"

#include <QAction>

namespace {

// The buttons in order; 0 a separator.
constexpr platform::CommandId kButtons[] = {34227, 34228, 0, 34229, 0, 34230, 34240, 33306};

}  // namespace

CLayerToolBar::CLayerToolBar(QWidget* parent) : CPanelToolBar(parent) {
    setObjectName(QStringLiteral("LayerToolBar"));
    setStyleSheet(QStringLiteral("QToolBar { border: 0px; }"));
    for (const platform::CommandId id : kButtons) {
        if (id == 0) {
            addSeparator();
            continue;
        }
        QAction* action = MakeButton(id);
        action->setStatusTip(LoadResString(id).section(QLatin1Char('\n'), 0, 0));
        addAction(action);
    }
}

CLayerToolBar::~CLayerToolBar() = default;
