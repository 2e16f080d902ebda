#pragma once

#include "platform/Application.h"

#include <memory>

class CMainFrame;

// The one application object of Kestrad: it owns the program-wide services
// and runs start-up and shut-down.
class CQK2App : public platform::Application {
    Q_OBJECT

public:
    CQK2App(int& argc, char** argv);
    ~CQK2App() override;

    static CQK2App* GetCurrent();

    // "SOFTWARE\<key>\<profile>\<section>\" of the current application's
    // per-user profile; empty when there is no application, no registry key
    // or no profile name. An empty (not null) key leaves its level out.
    static QString GetSectionKeyPath(const QString& section);

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

protected:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    std::unique_ptr<CMainFrame> m_mainFrame;
};
