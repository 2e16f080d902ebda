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

QString CQK2App::GetSectionKeyPath(const QString& section) {
    const platform::Application* app = platform::Application::Current();
    if (app == nullptr) {
        return QString();
    }
    const QString key = app->GetRegistryKey();
    const QString profile = app->GetProfileName();
    if (key.isNull() || profile.isEmpty()) {
        return QString();
    }
    QString path = QStringLiteral("SOFTWARE\\");
    if (!key.isEmpty()) {
        path += key + QLatin1Char('\\');
    }
    return path + profile + QLatin1Char('\\') + section + QLatin1Char('\\');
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
