#pragma once

// Suites that run once with the English and once with the Japanese
// language library attached, and the fixed palette their pixel checks
// paint with. The test target defines ENG_LIBRARY and JPN_LIBRARY.

#include "platform/LanguageLibrary.h"

#include <QPalette>

#include <gtest/gtest.h>

#include <memory>
#include <string>

struct LanguageCase {
    const char* name;
    const char* library;
};

inline const LanguageCase kBothLanguages[] = {
    {"English", ENG_LIBRARY},
    {"Japanese", JPN_LIBRARY},
};

class BothLanguagesSuite : public ::testing::TestWithParam<LanguageCase> {
protected:
    void SetUp() override {
        QString error;
        m_language =
            platform::LanguageLibrary::LoadFile(QString::fromUtf8(GetParam().library), &error);
        ASSERT_TRUE(m_language) << error.toStdString();
        platform::LanguageLibrary::Attach(m_language.get());
    }
    void TearDown() override { platform::LanguageLibrary::Attach(nullptr); }

private:
    std::unique_ptr<platform::LanguageLibrary> m_language;
};

#define INSTANTIATE_IN_BOTH_LANGUAGES(suite)                                              \
    INSTANTIATE_TEST_SUITE_P(Languages, suite, ::testing::ValuesIn(kBothLanguages),       \
                             [](const ::testing::TestParamInfo<LanguageCase>& language) { \
                                 return std::string(language.param.name);                 \
                             })

// Plain colours, so that pixels tell text, background, face and frames
// apart.
inline QPalette PixelTestPalette() {
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, Qt::white);
        palette.setColor(group, QPalette::Text, Qt::black);
        palette.setColor(group, QPalette::Highlight, QColor(0, 0, 200));
        palette.setColor(group, QPalette::HighlightedText, Qt::white);
        palette.setColor(group, QPalette::Button, QColor(200, 200, 200));
        palette.setColor(group, QPalette::Dark, QColor(100, 100, 100));
        palette.setColor(group, QPalette::Light, QColor(250, 250, 250));
        palette.setColor(group, QPalette::Midlight, QColor(220, 220, 220));
        palette.setColor(group, QPalette::Window, QColor(200, 200, 200));
    }
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    return palette;
}
