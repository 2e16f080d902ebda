#include "app/CQK2App.h"

#include "app/CMainFrame.h"

#include <QApplication>

CQK2App::CQK2App(int& argc, char** argv) : platform::Application(argc, argv) {
    QApplication::setApplicationName(QStringLiteral("Kestrad"));
    QApplication::setApplicationDisplayName(QStringLiteral("Talwick CAD"));
    QApplication::setOrganizationName(QStringLiteral("Talwick"));
}

CQK2App::~CQK2App() = default;

CQK2App* CQK2App::GetCurrent() {
    return qobject_cast<CQK2App*>(platform::Application::Current());
}

bool CQK2App::InitInstance() {
    m_mainFrame = std::make_unique<CMainFrame>();
    m_mainFrame->show();
    return true;
}

int CQK2App::ExitInstance() {
    m_mainFrame.reset();
    return platform::Application::ExitInstance();
}
