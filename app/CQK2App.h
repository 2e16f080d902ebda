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

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }

protected:
    bool InitInstance() override;
    int ExitInstance() override;

private:
    std::unique_ptr<CMainFrame> m_mainFrame;
};
