#include "app/CQK2TabView.h"

CQK2TabView::CQK2TabView(platform::Document& document, QWidget* parent)
    : QTabWidget(parent), m_document(&document) {
    setTabPosition(QTabWidget::South);
    setDocumentMode(true);
}

CQK2TabView::~CQK2TabView() = default;
