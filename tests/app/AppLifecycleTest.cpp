#include "app/CMainFrame.h"
#include "app/CQK2App.h"
#include "app/CQK2Doc.h"
#include "app/SystemEnvironment.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/settings/InputConstValue.h"
#include "core/vivoru/tables/ColorFeatureTable.h"
#include "core/vivoru/tables/LayerFeatureTable.h"
#include "core/vivoru/tables/LineTypeFeatureTable.h"
#include "core/vivoru/tools/TqLanguage.h"
#include "geomtool/RgnSearch.h"
#include "panels/LayerTableViewSetting.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/RegistryManager.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

const QString kProfile = QStringLiteral("Software\\Talwick\\Talwick CAD Meridel\\4.0");
const QString kMachineKey = QStringLiteral("Software\\Talwick\\Talwick CAD Meridel 4");

platform::Registry& User() {
    return platform::Registry::Instance(platform::RegistryScope::User);
}

platform::Registry& Machine() {
    return platform::Registry::Instance(platform::RegistryScope::Machine);
}

void SetMachineLanguage(const QString& code) {
    platform::RegistryKey key = Machine().CreateKey(kMachineKey + QStringLiteral("\\Language"));
    key.SetString(QStringLiteral("LANG"), code);
    key.Close();
}

// The program object with the start-up's outside inputs under the test's control.
class TestApp : public CQK2App {
public:
    TestApp(int& argc, char** argv) : CQK2App(argc, argv) {}

    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString resourceFolder;

protected:
    QString GetResourceFolder() const override {
        return resourceFolder.isEmpty() ? CQK2App::GetResourceFolder() : resourceFolder;
    }
    Qt::KeyboardModifiers QueryStartupModifiers() const override { return modifiers; }
};

class AppLifecycle : public ::testing::Test {
protected:
    void SetUp() override {
        User().DeleteTree(QStringLiteral("Software\\Talwick"));
        Machine().DeleteTree(QStringLiteral("Software\\Talwick"));
    }
    void TearDown() override { SetUp(); }

    // Runs the program; inside runs once the event loop turns. The exit code.
    int Run(TestApp& app, const std::function<void(TestApp&)>& inside = {}) {
        // Dies with this call, so a start that never reached the event loop
        // leaves no pending call behind.
        QTimer turn;
        turn.setSingleShot(true);
        QObject::connect(&turn, &QTimer::timeout, [&] {
            if (inside) {
                inside(app);
            }
            app.Quit(0);
        });
        turn.start(0);
        return app.Run();
    }

    int m_argc = 1;
    char m_name[8] = "Kestrad";
    char* m_argv[2] = {m_name, nullptr};
};

}  // namespace

TEST_F(AppLifecycle, SettingsAreReadAtStartAndWrittenAtExit) {
    {
        platform::RegistryKey options = User().CreateKey(kProfile + QStringLiteral("\\Options"));
        options.SetDWord(QStringLiteral("SelectionSideMode"), 2);
        options.SetDWord(QStringLiteral("AutoRecoverTime"), 100000);  // minutes: would overflow
        options.Close();
    }
    TestApp app(m_argc, m_argv);
    int interval = -1;
    bool windowShown = false;
    QString title;
    EXPECT_EQ(Run(app,
                  [&](TestApp& running) {
                      windowShown = running.GetMainFrame()->isVisible();
                      title = running.GetMainFrame()->windowTitle();
                      interval = running.GetAutoSaveTimerInterval();
                      running.SetSnapAngle(30.0);
                      LayerTableViewSetting& setting = *running.GetLayerTableViewSetting();
                      setting.SetDisplayMode(2);
                      setting.SetColumnWidths({40, 50});
                  }),
              0);
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(title, QStringLiteral("Drawing1 - ") + LoadResString(110));
    EXPECT_FALSE(title.isEmpty());
    EXPECT_EQ(app.GetSystemEnvironment()->GetSelectionSideMode(), 2);
    EXPECT_EQ(interval, 120 * 60000) << "clamped to two hours";
    EXPECT_EQ(app.GetSettingsVersion(), 0) << "first start";
    EXPECT_TRUE(app.GetCommandManager()->IsTerminated());

    platform::RegistryKey version = User().OpenKey(kProfile + QStringLiteral("\\Version"));
    EXPECT_EQ(version.DWord(QStringLiteral("Major")), 4u);
    EXPECT_EQ(version.DWord(QStringLiteral("Minor")), 32u);
    double angle = 0;
    EXPECT_TRUE(RegistryManager(platform::RegistryScope::User)
                    .GetDouble(QStringLiteral("Options"), QStringLiteral("SnapAngle"), &angle));
    EXPECT_EQ(angle, 30.0);
    LayerTableViewSetting stored;
    platform::RegistryKey blob = User().OpenKey(kProfile + QStringLiteral("\\LayerTableView"));
    ASSERT_TRUE(CQK2App::ReadLayerTableViewBlob(blob.Binary(QStringLiteral("LayerTableView")),
                                                stored, CQK2App::MakeProductVersion()));
    EXPECT_EQ(stored.GetDisplayMode(), 2);
    EXPECT_EQ(stored.GetColumnWidths(), QList<qint32>({40, 50}));

    // The next start reads what this one wrote.
    TestApp next(m_argc, m_argv);
    Run(next);
    EXPECT_EQ(next.GetSettingsVersion(), 0x40020);
    EXPECT_EQ(next.GetSystemEnvironment()->GetSnapAngle(), 30.0);
    EXPECT_EQ(next.GetLayerTableViewSetting()->GetColumnWidths(), QList<qint32>({40, 50}));
}

TEST_F(AppLifecycle, MachineWideLanguageChoosesTheLibrary) {
    const struct {
        const char* machine;
        const char* code;
    } cases[] = {{"JPN", "JPN"}, {"ENG", "ENG"}, {"", nullptr}};
    const QString desktopFamily = QApplication::font().family();
    for (const auto& c : cases) {
        SetMachineLanguage(QString::fromLatin1(c.machine));
        TestApp app(m_argc, m_argv);
        QString code;
        QString snapName;
        QString resetQuestion;
        QString searchText;
        QString fontFamily;
        int narrowWidth = 0;
        int wideWidth = 0;
        QStringList defaultNames;
        Run(app, [&](TestApp& running) {
            code = running.GetLanguageCode();
            fontFamily = QApplication::font().family();
            // A fixed-width font gives "iiiiii" the width of "MMMMMM".
            const QFontMetrics metrics(running.GetMainFrame()->font());
            narrowWidth = metrics.horizontalAdvance(QStringLiteral("iiiiii"));
            wideWidth = metrics.horizontalAdvance(QStringLiteral("MMMMMM"));
            if (auto* doc = qobject_cast<CQK2Doc*>(running.OnFileNew())) {
                const Draw2dDocument& model = *doc->GetDraw2dDocument();
                defaultNames = {model.GetLayerTable()->GetLayerFeatureByIndex(0)->GetLayerName(),
                                model.GetActiveDrawingFeature()->GetDrawingName(),
                                model.GetColorFeatureTable()->GetColorName(1),
                                model.GetLineTypeFeatureTable()->GetLineTypeName(1)};
            }
            snapName = TqLanguage::GetString(TqLanguage::kSnapNameBase + 1);
            searchText = RgnSearch::LoadProgressText();
            resetQuestion = LoadResString(10044);
        });
        if (c.code == nullptr) {
            // No machine value: the desktop's language decides.
            const bool japanese =
                QLocale(QLocale::system().uiLanguages().value(0)).language() == QLocale::Japanese;
            EXPECT_EQ(code, japanese ? QStringLiteral("JPN") : QStringLiteral("ENG"));
            continue;
        }
        EXPECT_EQ(code, QLatin1String(c.code));
        const bool japanese = code == QLatin1String("JPN");
        EXPECT_EQ(snapName, japanese ? QStringLiteral("端点") : QStringLiteral("End point"))
            << "the core's texts come from the library";
        EXPECT_EQ(searchText, japanese ? QStringLiteral("領域を検索しています...")
                                       : QStringLiteral("Searching for the region..."))
            << "so do the region searcher's";
        EXPECT_EQ(resetQuestion.startsWith(QStringLiteral("Reset")), !japanese);
        // The Japanese interface sets Latin text in a proportional font; the
        // English one keeps the desktop's.
        EXPECT_EQ(fontFamily, japanese ? QStringLiteral("Noto Sans CJK JP") : desktopFamily);
        EXPECT_LT(narrowWidth * 2, wideWidth) << fontFamily.toStdString();
        EXPECT_EQ(defaultNames,
                  japanese ? QStringList({QStringLiteral("レイヤ 1"), QStringLiteral("部分図 1"),
                                          QStringLiteral("黒"), QStringLiteral("実線")})
                           : QStringList({QStringLiteral("Layer 1"), QStringLiteral("Part 1"),
                                          QStringLiteral("Black"), QStringLiteral("Continuous")}));
    }
    EXPECT_EQ(QApplication::font().family(), desktopFamily) << "the desktop's font back at exit";
    EXPECT_TRUE(LoadResString(10044).isEmpty()) << "detached at exit";
    EXPECT_TRUE(RgnSearch::LoadProgressText().isEmpty());
}

TEST(JapaneseInterfaceFont, AProportionalFamilyByNameOrNoneForTheDesktopsAnswer) {
    const struct {
        QStringList installed;
        const char* chosen;
    } cases[] = {
        {{"IPAGothic", "Noto Sans CJK JP", "IPAPGothic"}, "Noto Sans CJK JP"},
        {{"noto sans cjk jp"}, "Noto Sans CJK JP"},
        {{"IPAGothic", "IPAPGothic"}, "IPAPGothic"},
        {{"IPAGothic", "Noto Sans CJK KR", "DejaVu Sans"}, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CQK2App::ChooseJapaneseInterfaceFamily(c.installed), QLatin1String(c.chosen))
            << c.installed.join(u',').toStdString();
    }
}

TEST_F(AppLifecycle, WithoutAnyLanguageLibraryTheStartEndsWithOneMessage) {
    SetMachineLanguage(QStringLiteral("XYZ"));
    QStringList texts;
    platform::ScopedMessageBoxHook hook([&](const platform::MessageBoxRequest& request) {
        texts.append(request.text);
        return platform::kIdOk;
    });
    TestApp app(m_argc, m_argv);
    const QString folder = testsupport::MakeScratchDir(QStringLiteral("no-languages"));
    app.resourceFolder = folder + QLatin1Char('/');
    bool loopRan = false;
    Run(app, [&](TestApp&) { loopRan = true; });
    EXPECT_FALSE(loopRan);
    ASSERT_EQ(texts.size(), 1);
    const QStringList lines = texts.first().split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("Failed to load resource file."));
    EXPECT_EQ(lines[2], QStringLiteral("LANG = XYZ"));
    EXPECT_TRUE(lines[3].endsWith(QStringLiteral("TqResourceXYZ.so"))) << lines[3];
    EXPECT_EQ(app.GetMainFrame(), nullptr);
    EXPECT_FALSE(User().KeyExists(kProfile + QStringLiteral("\\Version")))
        << "a start that stopped early writes no settings";
}

TEST_F(AppLifecycle, CtrlAltAtStartOffersToResetTheWindowLayout) {
    const QString settings = kProfile + QStringLiteral("\\Settings");
    const struct {
        int answer;
        bool reset;
    } cases[] = {{platform::kIdCancel, false}, {platform::kIdOk, true}};
    for (const auto& c : cases) {
        // A layout key of no window of ours, so that the exit does not write it again.
        User()
            .CreateKey(settings + QStringLiteral("\\Workspace"))
            .SetString(QStringLiteral("State"), QStringLiteral("x"));
        User().CreateKey(settings + QStringLiteral("\\Toolbars\\Standard"));
        User()
            .CreateKey(kProfile + QStringLiteral("\\Options"))
            .SetDWord(QStringLiteral("VisualStyle"), 2);
        QList<unsigned> styles;
        QStringList texts;
        platform::ScopedMessageBoxHook hook([&](const platform::MessageBoxRequest& request) {
            styles.append(request.style);
            texts.append(request.text);
            return c.answer;
        });
        TestApp app(m_argc, m_argv);
        app.modifiers = Qt::ControlModifier | Qt::AltModifier;
        Run(app);
        ASSERT_GE(texts.size(), 1);
        EXPECT_FALSE(texts[0].isEmpty()) << "the question comes from the library";
        EXPECT_EQ(styles[0] & platform::mb::kButtonMask, platform::mb::kOkCancel);
        EXPECT_EQ(User().KeyExists(settings + QStringLiteral("\\Workspace")), !c.reset);
        // One level only: a key with keys of its own stays, and that is reported.
        EXPECT_TRUE(User().KeyExists(settings + QStringLiteral("\\Toolbars")));
        EXPECT_EQ(texts.size(), c.reset ? 2 : 1);
        EXPECT_TRUE(User().KeyExists(kProfile + QStringLiteral("\\Options"))) << "options are kept";
    }
}

TEST_F(AppLifecycle, SettingsVersionTakesTheLow16BitsAndDrivesTheSnapFixUp) {
    const struct {
        quint32 major, minor;
        int version;
        quint32 snapType;
    } cases[] = {
        {3, 9, 0x30009, 0x1FFF},         // before 3.10: three snap kinds added
        {0x10003, 10, 0x3000A, 0x03FF},  // high bits ignored: 3.10, unchanged
        {4, 0x10020, 0x40020, 0x03FF},
    };
    for (const auto& c : cases) {
        platform::RegistryKey version = User().CreateKey(kProfile + QStringLiteral("\\Version"));
        version.SetDWord(QStringLiteral("Major"), c.major);
        version.SetDWord(QStringLiteral("Minor"), c.minor);
        version.Close();
        platform::RegistryKey options = User().CreateKey(kProfile + QStringLiteral("\\Options"));
        options.SetDWord(QStringLiteral("SnapType"), 0x03FF);
        options.Close();
        TestApp app(m_argc, m_argv);
        int version0 = -1;
        quint32 snapType = 0;
        Run(app, [&](TestApp& running) {
            version0 = running.GetSettingsVersion();
            snapType = running.GetSystemEnvironment()->GetSnapType();
        });
        EXPECT_EQ(version0, c.version) << c.major << "." << c.minor;
        EXPECT_EQ(snapType, c.snapType) << c.major << "." << c.minor;
    }
}

TEST_F(AppLifecycle, AppliedOptionsReachTheRunningProgram) {
    TestApp app(m_argc, m_argv);
    Run(app, [&](TestApp& running) {
        SystemEnvironment options = *running.GetSystemEnvironment();
        ASSERT_TRUE(options.SetAutoRecoverTime(3));
        ASSERT_TRUE(options.SetSelectionShapeMode(2));
        InputConstValue constants;
        constants.Add(QChar(u'f'), 304.8);
        ASSERT_TRUE(options.SetInputConstValue(constants));
        running.GetCommandManager()->AddMarqueePoint(TqGePnt2d(1, 2));
        EXPECT_TRUE(running.ApplySystemEnvironment(options));
        EXPECT_EQ(running.GetAutoSaveTimerInterval(), 3 * 60000);
        EXPECT_FALSE(running.GetCommandManager()->IsMarqueeActive());
        double value = 0;
        EXPECT_TRUE(ParseDoubleText(QStringLiteral("2f"), value));
        EXPECT_DOUBLE_EQ(value, 609.6);

        ASSERT_TRUE(options.SetAutoRecoverEnabled(false));
        running.ApplySystemEnvironment(options);
        EXPECT_EQ(running.GetAutoSaveTimerInterval(), 0);
    });
}

TEST_F(AppLifecycle, UnknownCommandsAreLeftToOthers) {
    TestApp app(m_argc, m_argv);
    Run(app, [&](TestApp& running) { EXPECT_FALSE(running.OnCommand(12345)); });
}
