/*
 * Hands title and parent to QToolBar and adds no state.
 */
#include "controls/CQK2ToolBar.h"

CQK2ToolBar::CQK2ToolBar(const QString& title, QWidget* parent) : QToolBar(title, parent) {}
