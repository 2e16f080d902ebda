#include "app/CMainFrame.h"

CMainFrame::CMainFrame(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Talwick CAD"));
    resize(1024, 720);
}

CMainFrame::~CMainFrame() = default;
