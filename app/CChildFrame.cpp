#include "app/CChildFrame.h"

#include "app/CQK2TabView.h"
#include "platform/Document.h"

CChildFrame::CChildFrame(platform::Document& document, QWidget* parent)
    : QMdiSubWindow(parent), m_document(&document) {
    setAttribute(Qt::WA_DeleteOnClose);
    m_tabView = new CQK2TabView(document, this);
    setWidget(m_tabView);
    setWindowTitle(document.GetTitle());
    connect(&document, &platform::Document::TitleChanged, this, &QWidget::setWindowTitle);
    // The documents are tabs of the main window, each filling it.
    setWindowState(Qt::WindowMaximized);
}

CChildFrame::~CChildFrame() = default;
