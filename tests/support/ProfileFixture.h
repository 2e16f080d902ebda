#pragma once

#include "platform/Application.h"
#include "platform/Registry.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

// An application object with the program's standard profile location, and a
// per-user store emptied of the profile before and after each test.
class ProfileFixture : public ::testing::Test {
protected:
    static inline const QString kProfilePath =
        QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0");

    void SetUp() override {
        ResetStore();
        m_app = std::make_unique<platform::Application>(m_argc, m_argv);
        m_app->SetRegistryKey(QStringLiteral("Talwick"));
        m_app->SetProfileName(QStringLiteral("Talwick CAD Meridel\\4.0"));
    }

    void TearDown() override {
        m_app.reset();
        ResetStore();
    }

    static platform::Registry& User() {
        return platform::Registry::Instance(platform::RegistryScope::User);
    }

    static void ResetStore() {
        platform::Registry::SetStorePath(platform::RegistryScope::User, QString());
        User().DeleteTree(QStringLiteral("Software\\Talwick"));
    }

    // Points the per-user store at a file below a plain file, where nothing
    // can be created.
    static void BreakStore() {
        const QString dir = testsupport::MakeScratchDir(QStringLiteral("broken-store"));
        const QString blocker = dir + QStringLiteral("/blocker");
        QFile file(blocker);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("file");
        file.close();
        ASSERT_TRUE(platform::Registry::SetStorePath(
            platform::RegistryScope::User, blocker + QStringLiteral("/Talwick/registry.json")));
    }

private:
    int m_argc = 1;
    char m_name[9] = "app_test";
    char* m_argv[2] = {m_name, nullptr};

protected:
    std::unique_ptr<platform::Application> m_app;
};
