#pragma once

// A test suite that runs with the English language library attached, so
// string ids load their texts. The test target defines ENG_LIBRARY, the
// library's path.

#include "platform/LanguageLibrary.h"

#include <gtest/gtest.h>

#include <memory>

class EnglishLanguageSuite : public ::testing::Test {
public:
    // Public, so that suites built on another fixture can attach it too.
    static void SetUpTestSuite() {
        QString error;
        s_english = platform::LanguageLibrary::LoadFile(QStringLiteral(ENG_LIBRARY), &error);
        ASSERT_TRUE(s_english) << error;
        platform::LanguageLibrary::Attach(s_english.get());
    }
    static void TearDownTestSuite() {
        platform::LanguageLibrary::Attach(nullptr);
        s_english.reset();
    }

protected:
    static inline std::unique_ptr<platform::LanguageLibrary> s_english;
};
