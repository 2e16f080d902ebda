/*
 * Runs the program from start to exit: it claims the single instance, picks the language, loads
 * settings, creates the document template and main frame, and opens the first document. The
 * options object is the centre of the shared state; changes to it are pushed on to the command
 * manager, the open views and the main frame. InitInstance and ExitInstance are ordered sequences
 * in which later steps use what earlier ones set up or still keep alive. A flag set at the end of
 * start-up decides whether exit may write settings and layout. The rest answers menu commands and
 * opens files.
 */
#include "app/CQK2App.h"

#include "app/CChildFrame.h"
#include "app/CMainFrame.h"
#include "app/CQK2AboutDlg.h"
#include "app/CQK2Doc.h"
#include "app/CQK2FileDialog.h"
#include "app/CQK2MultiDocTemplate.h"
#include "app/CQK2TabView.h"
#include "app/CSplashWnd.h"
#include "app/DesktopRegistration.h"
#include "app/DrawEnvironment.h"
#include "app/SystemEnvironment.h"
#include "app/UpdateChecker.h"
#include "commands/framework/CommandManager.h"
#include "commands/framework/NumericTextConversion.h"
#include "controls/CQK2VisualManager.h"
#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/pdf/PdfSetting.h"
#include "core/converters/sxf/SXFSetting.h"
#include "core/vivoru/tables/DrawComponent2dFeatureDefineTable.h"
#include "core/vivoru/tools/FileTool.h"
#include "core/vivoru/tools/TqLanguage.h"
#include "core/vivoru/view/GraphicManager.h"
#include "geomtool/TqRegionSearcher.h"
#include "panels/CSkyViewBar.h"
#include "panels/LayerTableViewSetting.h"
#include "platform/FrameworkArchive.h"
#include "platform/LanguageLibrary.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/Registry.h"
#include "platform/RegistryManager.h"
#include "platform/SingleInstance.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTimer>
#include <QTranslator>
#include <QUrl>

namespace {

constexpr unsigned kIdsTemplate = 111;
constexpr unsigned kIdsOpenFailed = 61697;
constexpr unsigned kIdsResetQuestion = 10044;
constexpr unsigned kIdsResetKeyFailed = 10045;
constexpr unsigned kIdsResetDeleteFailed = 10046;
constexpr unsigned kIdsHelpFileMissing = 49001;

constexpr const char* kRegistryKey = "Talwick";
constexpr const char* kProfileName = "Talwick CAD Meridel\\4.0";
constexpr int kRecentFileCount = 8;
// The placeholder in the machine-wide key paths takes the edition name and is filled by
// MachineKeyPath.
constexpr const char* kMachineLanguageKey = "Software\\Talwick\\Talwick CAD %1 4\\Language";
constexpr const char* kMachineAdvancedKey = "Software\\Talwick\\Talwick CAD %1 4\\Advanced";
constexpr const char* kEdition = "Meridel";
constexpr const char* kLayerTableViewTag = "LayerTableView";
constexpr const char* kDefaultWebSite = "https://www.talwick.example";

// Application command ids.
enum : unsigned {
    kIdFileNew = 57600,
    kIdFileOpen = 57601,
    kIdAppAbout = 57664,
    kIdHelpIndex = 57666,
    kIdFileOpenTemplate = 33203,
    kIdImportDwgDxf = 33205,
    kIdImportSxf = 33206,
    kIdImportJwcad = 33207,
    kIdDxfSettings = 33213,
    kIdSxfSettings = 33214,
    kIdPdfSettings = 33218,
    kIdHomePage = 34946,
    kIdSdkHelp = 34947,
    kIdFaqPage = 34948,
    kIdOrderPage = 34949,
    kIdAddInsPage = 34950,
    kIdUpdateCheck = 34951,
    kIdAutoSaveNow = 39582,
};

// File-dialog filter bits: File Open's set, templates and the imports.
constexpr unsigned kFileOpenFilters = 0x8941;
// The three import bits are part of the File Open set: 0x8941 contains 0x8000, 0x800 and 0x100. An
// import can therefore leave its bit as the next File Open's preselected filter. The template bit
// 0x80 is not in that set, and templates have their own command.
constexpr unsigned kFilterTemplates = 0x80;
constexpr unsigned kFilterDwgDxf = 0x100;
constexpr unsigned kFilterSxf = 0x8000;
constexpr unsigned kFilterJwcad = 0x800;

QString MachineKeyPath(const char* format) {
    return QString::fromLatin1(format).arg(QLatin1String(kEdition));
}

// Case is ignored because the code can come from the machine registry as well as from
// DetermineLanguageCode's own constants, so "jpn" counts too.
bool IsJapanese(const QString& code) {
    return code.compare(QLatin1String("JPN"), Qt::CaseInsensitive) == 0;
}

}  // namespace

// The first argument without a leading dash becomes the file to open, and everything after it is
// ignored: "-a", "one", "two" gives "one". With no such argument the kind keeps its default, which
// ProcessStartupCommand answers with a new document. The caller must leave out the program name,
// or that would be taken as the file.
ShellCommandInfo ShellCommandInfo::Parse(const QStringList& arguments) {
    ShellCommandInfo info;
    for (const QString& argument : arguments) {
        if (argument.startsWith(QLatin1Char('-'))) {
            continue;
        }
        info.kind = kFileOpen;
        info.fileName = argument;
        break;
    }
    return info;
}

CQK2App::CQK2App(int& argc, char** argv) : platform::Application(argc, argv) {
    QApplication::setApplicationName(QStringLiteral("Kestrad"));
    QApplication::setOrganizationName(QLatin1String(kRegistryKey));
    // The service objects exist from construction on, so later code uses them without null checks.
    // The main frame is created only in InitInstance, which is why code that can run earlier tests
    // it first.
    m_commandManager = std::make_unique<CommandManager>();
    m_options = std::make_unique<SystemEnvironment>();
    m_drawEnvironment = std::make_unique<DrawEnvironment>();
    m_layerTableViewSetting = std::make_unique<LayerTableViewSetting>();
    m_updateChecker = std::make_unique<UpdateChecker>();
}

CQK2App::~CQK2App() {
    // Windows and documents first: they still reach the services below.
    if (m_commandManager) {
        // The main frame is the notify target, so the manager must let go of it before the frame
        // is destroyed.
        m_commandManager->SetNotifyTarget(nullptr);
    }
    m_mainFrame.reset();
    m_commandManager.reset();
    m_options.reset();
    m_drawEnvironment.reset();
    m_layerTableViewSetting.reset();
    m_updateChecker.reset();
    // The global attachment is cleared only if it still points to this object's library, so a
    // library attached by someone else stays in place.
    if (platform::LanguageLibrary::Attached() == m_languageLibrary.get()) {
        platform::LanguageLibrary::Attach(nullptr);
    }
    // Both string loaders read through LoadResString, which depends on the attached library. They
    // are removed before the library itself is destroyed.
    TqLanguage::SetStringLoader(nullptr);
    TqRegionSearcher::SetStringLoader(nullptr);
    m_languageLibrary.reset();
    TqLanguage::Clear();
}

CQK2App* CQK2App::GetCurrent() {
    // The result is null when no application object exists or when the current one is of another
    // class.
    return qobject_cast<CQK2App*>(platform::Application::Current());
}

int CQK2App::GetSettingsVersion() const {
    return PackVersion(static_cast<quint32>(m_settingsMajor),
                       static_cast<quint32>(m_settingsMinor));
}

int CQK2App::GetAutoSaveTimerInterval() const {
    // Zero stands for no running timer, which is also the state when automatic saving is switched
    // off.
    return (m_autoSaveTimer != nullptr && m_autoSaveTimer->isActive()) ? m_autoSaveTimer->interval()
                                                                       : 0;
}

// ---- start-up

bool CQK2App::InitInstance() {
    // Each false returned from here ends the start. That leaves m_startCompleted unset, and
    // SaveSettings then writes nothing.
    if (!platform::Application::InitInstance()) {
        return false;
    }
    m_shellCommand = ShellCommandInfo::Parse(QCoreApplication::arguments().mid(1));

    // Before anything touches the settings: a second start with a file hands
    // it to the running program and ends.
    if (!ClaimSingleInstance()) {
        return false;
    }

    // GetSectionKeyPath builds its paths from the registry key and the profile name, so both must
    // be set before the first settings section is read.
    SetRegistryKey(QLatin1String(kRegistryKey));
    SetProfileName(QLatin1String(kProfileName));
    LoadStdProfileSettings(kRecentFileCount);

    // The code selects the library file, and texts fetched with LoadResString, such as the display
    // name below and the reset question, need that library attached.
    DetermineLanguageCode();
    if (!LoadLanguageResourceLibrary()) {
        return false;
    }
    QApplication::setApplicationDisplayName(LoadResString(57344));
    LoadSettings();
    ReadMachineSettings();
    m_updateChecker->SetHomePage(QUrl(GetWebSiteAddress()));
    m_updateChecker->SetUpdateAddress(UpdateChecker::ReadUpdateAddressSetting());
    ResetUserSettingsIfRequested();
    // The visual style comes from the options and the translation from the language code, so this
    // has to follow LoadSettings and DetermineLanguageCode.
    InitUIKit();
    CSplashWnd::EnableSplashScreen(CSplashWnd::IsWantedFor(QCoreApplication::arguments().mid(1),
                                                           QGuiApplication::platformName()));
    m_helpFilePath = GetProgramFolder() + QStringLiteral("talwickcad.chm");

    m_drawEnvironment->InitTables();
    GraphicManager::Init();

    // The template's callbacks look up the main frame when they are called, so the template may be
    // registered before the frame exists. The frame must exist before the first document is
    // opened, or no child frame can be created for it.
    CreateDocTemplate();
    m_mainFrame = std::make_unique<CMainFrame>();
    m_commandManager->SetNotifyTarget(m_mainFrame.get());
    // The shell's file types: a build tree registers itself for its user once.
    DesktopRegistration::RunAtStartup(QCoreApplication::arguments());

    // Paths received while no frame existed are replayed now, ahead of this start's own command.
    // The list is emptied by the exchange, and with the frame in place OnHandOverRequest no longer
    // adds to it.
    for (const QString& path : std::exchange(m_pendingHandOvers, {})) {
        m_mainFrame->OnCopyData(platform::SingleInstance::kCodeOpenPath, path);
    }
    // The frame is shown only after this step, so a start whose file cannot be opened ends without
    // a window having appeared.
    if (!ProcessStartupCommand()) {
        return false;
    }
    // The merge works on the accelerator table held by the main frame and on the settings version
    // read by LoadSettings, so both must be there already.
    MergeDefaultAccelerators();
    m_mainFrame->show();

    RecoverDocumentsAtStartup();
    StartAutoSaveTimer();
    // From here on SaveSettings writes and ExitInstance keeps the window layout.
    m_startCompleted = true;
    // The automatic check hands over the period from the options. The menu command tests the same
    // two conditions but passes -1 in place of the period.
    if (IsJapanese(m_languageCode) && !m_updaterDisabled) {
        m_updateChecker->CheckForUpdate(m_options->GetApplicationUpdatePeriod(), m_mainFrame.get());
    }
    return true;
}

// False means that this process should end because its file was handed to the running one. The
// result is true for the first instance, for a second start without a file and for a claim that
// failed.
bool CQK2App::ClaimSingleInstance() {
    m_singleInstance = std::make_unique<platform::SingleInstance>(QLatin1String(kInstanceName));
    const auto claim = m_singleInstance->Claim();
    if (claim == platform::SingleInstance::ClaimResult::Primary) {
        // Only the primary instance installs a handler, which sends requests from later starts to
        // OnHandOverRequest.
        m_singleInstance->SetHandler(
            [this](quint32 code, const QString& path) { return OnHandOverRequest(code, path); });
        return true;
    }
    // Secondary is the only result that counts as another running instance. A failed claim leaves
    // the flag false, so this process goes on alone and opens its file itself.
    m_anotherInstanceRuns = claim == platform::SingleInstance::ClaimResult::Secondary;
    if (m_anotherInstanceRuns && m_shellCommand.kind == ShellCommandInfo::kFileOpen &&
        !m_shellCommand.fileName.isEmpty()) {
        HandOverToRunningInstance(m_shellCommand.fileName);
        return false;
    }
    // A second start without a file opens a second window; a failed claim
    // behaves as if no other instance ran.
    return true;
}

// The result is true on both paths, and ClaimSingleInstance does not look at it: this start ends
// either way.
bool CQK2App::HandOverToRunningInstance(const QString& path) {
    // The running program compares full paths; ours is relative to our folder.
    const QString fullPath = QFileInfo(path).absoluteFilePath();
    // Only one instance listens, so it is both the first to ask and the one
    // that gets the request.
    const auto isOpen = m_singleInstance->Send(platform::SingleInstance::kCodeIsPathOpen, fullPath);
    if (!isOpen) {
        return true;
    }
    m_singleInstance->Send(platform::SingleInstance::kCodeOpenPath, fullPath);
    return true;
}

// Once the frame exists it answers all requests. Before that, 1 means the path was queued for
// InitInstance to replay, and 0 covers both a query whether a path is open and a request for a
// file that does not exist.
quint32 CQK2App::OnHandOverRequest(quint32 code, const QString& path) {
    if (m_mainFrame) {
        return m_mainFrame->OnCopyData(code, path);
    }
    // Start-up is still running: nothing is open yet, and a request to open
    // waits for the main frame.
    if (code == platform::SingleInstance::kCodeOpenPath && QFileInfo::exists(path)) {
        m_pendingHandOvers.append(path);
        return 1;
    }
    return 0;
}

// Three sources are tried with rising priority: English as the base, Japanese if the first of the
// system's interface languages is Japanese, and last the machine-wide registry value. A non-empty
// LANG value wins over the system language, so a Japanese desktop with LANG set to "ENG" gets
// "ENG". The value is taken as it stands, and LoadLanguageResourceLibrary reports one it cannot
// load.
QString CQK2App::DetermineLanguageCode() {
    QString code = QStringLiteral("ENG");
    const QStringList uiLanguages = QLocale::system().uiLanguages();
    const QLocale uiLocale =
        uiLanguages.isEmpty() ? QLocale::system() : QLocale(uiLanguages.first());
    if (uiLocale.language() == QLocale::Japanese) {
        code = QStringLiteral("JPN");
    }
    platform::RegistryKey key = platform::Registry::Instance(platform::RegistryScope::Machine)
                                    .OpenKey(MachineKeyPath(kMachineLanguageKey));
    if (key.IsValid()) {
        const QString machineCode = key.String(QStringLiteral("LANG"));
        if (!machineCode.isEmpty()) {
            code = machineCode;
        }
    }
    m_languageCode = code;
    return code;
}

QString CQK2App::GetResourceFolder() const {
    return GetProgramFolder() + QStringLiteral("resource/");
}

bool CQK2App::LoadLanguageResourceLibrary() {
    auto result = platform::LanguageLibrary::Load(GetResourceFolder(), m_languageCode);
    if (result.library) {
        m_languageLibrary = std::move(result.library);
        platform::LanguageLibrary::Attach(m_languageLibrary.get());
        const auto loader = [](int id) { return LoadResString(static_cast<unsigned>(id)); };
        // The core classes ask for strings by a signed id, while LoadResString takes an unsigned
        // one. The lambda captures nothing and finds the library through its attachment, so the
        // attachment must last as long as the loaders are set.
        TqLanguage::SetStringLoader(loader);
        TqRegionSearcher::SetStringLoader(loader);
        return true;
    }
    // No language library holds this text: it is the program's own.
    QString text = QStringLiteral("Failed to load resource file.\n\nLANG = %1").arg(m_languageCode);
    // The names that were tried are listed one per line, so the user can see which files were
    // looked for.
    if (!result.triedNames.isEmpty()) {
        text += QLatin1Char('\n') + result.triedNames.join(QLatin1Char('\n'));
    }
    platform::MessageBox::Show(nullptr, text, QString(), platform::mb::kOk);
    return false;
}

// A value that is absent leaves its member as it was, and so does a missing key. Any nonzero
// DisableUpdater turns off both the check at start-up and the one in the menu.
void CQK2App::ReadMachineSettings() {
    platform::RegistryKey key = platform::Registry::Instance(platform::RegistryScope::Machine)
                                    .OpenKey(MachineKeyPath(kMachineAdvancedKey));
    if (!key.IsValid()) {
        return;
    }
    if (key.HasValue(QStringLiteral("DisableUpdater"))) {
        m_updaterDisabled = key.DWord(QStringLiteral("DisableUpdater")) != 0;
    }
    if (key.HasValue(QStringLiteral("ApplicationSubTitle"))) {
        m_applicationSubTitle = key.String(QStringLiteral("ApplicationSubTitle"));
    }
}

QString CQK2App::GetWebSiteAddress() const {
    // The registry is read on each call, so a changed address reaches the About box and the web
    // commands without a restart. The update checker gets its copy once, at start-up. A missing
    // key, a missing value and an empty value all lead to the default site.
    platform::RegistryKey key = platform::Registry::Instance(platform::RegistryScope::Machine)
                                    .OpenKey(MachineKeyPath(kMachineAdvancedKey));
    const QString address =
        key.IsValid() ? key.String(QStringLiteral("WebSiteAddress")) : QString();
    return address.isEmpty() ? QLatin1String(kDefaultWebSite) : address;
}

Qt::KeyboardModifiers CQK2App::QueryStartupModifiers() const {
    // This asks for the keys held at this moment. The modifier state Qt keeps from past input
    // events would not do, since the event loop has not yet run during start-up.
    return QGuiApplication::queryKeyboardModifiers();
}

// Ctrl and Alt must both be held; further modifiers such as Shift make no difference. Any answer
// but OK leaves the settings untouched. After OK the subkeys of the user's Settings key are
// deleted, while that key itself and the values directly in it remain.
void CQK2App::ResetUserSettingsIfRequested() {
    const Qt::KeyboardModifiers held = QueryStartupModifiers();
    if (!held.testFlag(Qt::ControlModifier) || !held.testFlag(Qt::AltModifier)) {
        return;
    }
    if (platform::MessageBox::Show(nullptr, LoadResString(kIdsResetQuestion), QString(),
                                   platform::mb::kOkCancel | platform::mb::kIconQuestion |
                                       platform::mb::kSystemModal) != platform::kIdOk) {
        return;
    }
    platform::RegistryKey key = platform::Registry::Instance(platform::RegistryScope::User)
                                    .OpenKey(GetSectionKeyPath(QStringLiteral("Settings")),
                                             platform::RegistryAccess::ReadWrite);
    if (!key.IsValid()) {
        platform::MessageBox::Warning(nullptr, LoadResString(kIdsResetKeyFailed));
        return;
    }
    // Names first, then the deletions: one level only, so a key that has
    // keys of its own stays and is reported.
    const QStringList names = key.SubKeyNames();
    // One failure does not stop the loop. The remaining keys are still deleted, and a single
    // message at the end covers all failures.
    bool failed = false;
    for (const QString& name : names) {
        if (!key.DeleteSubKey(name)) {
            failed = true;
        }
    }
    key.Close();
    if (failed) {
        platform::MessageBox::Warning(nullptr, LoadResString(kIdsResetDeleteFailed));
    }
}

void CQK2App::InitUIKit() {
    // The toolkit's own dialogs in Japanese; without the translation they
    // stay English, as the kit's built-in resources would.
    if (IsJapanese(m_languageCode)) {
        auto translator = std::make_unique<QTranslator>();
        if (translator->load(QStringLiteral("qtbase_ja"),
                             QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // Installing a translator does not pass ownership to Qt. The member keeps it alive,
            // and ExitInstance removes it from the application before destroying it.
            QCoreApplication::installTranslator(translator.get());
            m_kitTranslator = std::move(translator);
        }
    }
    SelectVisualManager(m_options->GetVisualStyle());
    SelectInterfaceFont();
}

// The order of the built-in list decides, not the order of the installed fonts: with both present
// the result is "Noto Sans CJK JP". Upper and lower case do not matter for the match, and the name
// is returned in the list's own spelling. An empty result tells SelectInterfaceFont to change
// nothing.
QString CQK2App::ChooseJapaneseInterfaceFamily(const QStringList& installed) {
    // Fontconfig's answer for Japanese is the fixed-width IPAGothic, which
    // sets every Latin letter of the interface like a typewriter: these are
    // proportional, in the order they read best.
    for (const char* family : {"Noto Sans CJK JP", "IPAPGothic"}) {
        if (installed.contains(QLatin1String(family), Qt::CaseInsensitive)) {
            return QLatin1String(family);
        }
    }
    return QString();
}

void CQK2App::SelectInterfaceFont() {
    // The English interface keeps the desktop's font.
    if (!IsJapanese(m_languageCode)) {
        return;
    }
    const QString family = ChooseJapaneseInterfaceFamily(QFontDatabase::families());
    if (family.isEmpty()) {
        return;
    }
    // The desktop's font is kept so that ExitInstance can put it back. The new font starts as a
    // copy of it and changes only the family, so size and weight stay as the desktop set them.
    m_desktopFont = QApplication::font();
    QFont font = m_desktopFont;
    font.setFamilies({family});
    QApplication::setFont(font);
    m_interfaceFontSet = true;
}

// Values 0 to 3 are cast straight to the style enumeration, so this range check must match its
// members. Value 4 selects the program's own manager, and any other value, negative ones included,
// passes null.
void CQK2App::SelectVisualManager(int style) {
    if (style >= 0 && style <= 3) {
        platform::VisualManager::SetDefaultManager(std::make_unique<platform::VisualManager2007>(
            static_cast<platform::VisualManager2007::Style>(style)));
    } else if (style == 4) {
        platform::VisualManager::SetDefaultManager(std::make_unique<CQK2VisualManager>());
    } else {
        platform::VisualManager::SetDefaultManager(nullptr);
    }
}

void CQK2App::CreateDocTemplate() {
    auto docTemplate = std::make_unique<CQK2MultiDocTemplate>(
        kIdsTemplate, [] { return std::make_unique<CQK2Doc>(); },
        [this](platform::Document& document) -> QWidget* {
            // Null here means the document gets no window, which happens if the template is used
            // before the main frame exists or after it is gone.
            if (!m_mainFrame) {
                return nullptr;
            }
            return new CChildFrame(document);
        },
        // Only a document that opened becomes a tab: one that fails must not
        // show an empty tab while its message is up.
        [this](QWidget& frame, platform::Document&, bool) {
            if (m_mainFrame) {
                // The cast holds because the callback above creates only CChildFrame objects.
                m_mainFrame->AddChildFrame(static_cast<CChildFrame*>(&frame));
            }
        });
    AddDocTemplate(std::move(docTemplate));
}

// A null document makes InitInstance return false, so a file that cannot be opened at start-up
// ends the program and no empty document takes its place. File types 1 and 5 are opened as new
// untitled documents; the others are opened under their own name.
bool CQK2App::ProcessStartupCommand() {
    if (m_shellCommand.kind == ShellCommandInfo::kFileOpen) {
        const int type = FileTool::GetFileType(m_shellCommand.fileName);
        if (type == 1 || type == 5) {
            return OpenTemplateAsUntitled(m_shellCommand.fileName) != nullptr;
        }
        return OpenDocumentFile(m_shellCommand.fileName) != nullptr;
    }
    return OnFileNew() != nullptr;
}

// Defaults are added only for command ids 37101 to 37202, both ends included, and only if their
// key is still free. A user's own binding therefore wins: if the key already runs another command,
// the default is dropped. The search covers entries added in this loop too, so of two defaults
// with the same key the first one stays. Existing entries keep their order and new ones follow.
QList<AcceleratorEntry> CQK2App::MergeAccelerators(const QList<AcceleratorEntry>& current,
                                                   const QList<AcceleratorEntry>& defaults) {
    QList<AcceleratorEntry> merged = current;
    for (const AcceleratorEntry& entry : defaults) {
        if (entry.commandId < 37101 || entry.commandId > 37202) {
            continue;
        }
        const bool taken =
            std::any_of(merged.cbegin(), merged.cend(),
                        [&](const AcceleratorEntry& e) { return e.key == entry.key; });
        if (!taken) {
            merged.append(entry);
        }
    }
    return merged;
}

void CQK2App::MergeDefaultAccelerators() {
    // Settings last written at or above the merge version are skipped, so a default the user
    // removed there does not come back. SaveSettings stores the running version, and the next
    // start compares that one.
    if (GetSettingsVersion() >= kAcceleratorMergeVersion || !m_mainFrame) {
        return;
    }
    const QList<AcceleratorEntry>& current = m_mainFrame->GetAcceleratorTable();
    const QList<AcceleratorEntry> defaults = CMainFrame::GetDefaultAcceleratorTable();
    // With an empty table on either side nothing is merged, so an empty current table is not
    // filled with only this one range of commands.
    if (current.isEmpty() || defaults.isEmpty()) {
        return;
    }
    const QList<AcceleratorEntry> merged = MergeAccelerators(current, defaults);
    // The table is set only if entries were added.
    if (merged != current) {
        m_mainFrame->SetAcceleratorTable(merged);
    }
}

void CQK2App::StartAutoSaveTimer() {
    // Stopping first means that a second call, as after a change of options, replaces the timer
    // and does not add another one.
    StopAutoSaveTimer();
    const int period = m_options->GetAutoRecoverPeriodMs();
    // A zero period is treated as switched off. A QTimer with interval 0 would fire on each pass
    // of the event loop and save without pause.
    if (!m_options->GetAutoRecoverEnabled() || period == 0) {
        return;
    }
    m_autoSaveTimer = new QTimer(this);
    m_autoSaveTimer->setInterval(period);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &CQK2App::OnAutoSave);
    m_autoSaveTimer->start();
}

void CQK2App::StopAutoSaveTimer() {
    delete m_autoSaveTimer;
    // The pointer is cleared because GetAutoSaveTimerInterval and the next stop read it; deleting
    // a null pointer has no effect.
    m_autoSaveTimer = nullptr;
}

void CQK2App::OnUnattendedQuit() {
    PreserveModifiedDocuments();
}

void CQK2App::PreserveModifiedDocuments() {
    QList<CQK2Doc*> documents;
    GetAllDocuments(documents);
    for (CQK2Doc* document : documents) {
        // The call goes to each open document without a test here whether it was modified.
        document->PreserveForRecovery();
    }
}

// ---- settings

QString CQK2App::GetSectionKeyPath(const QString& section) {
    const platform::Application* app = platform::Application::Current();
    if (app == nullptr) {
        return QString();
    }
    const QString key = app->GetRegistryKey();
    const QString profile = app->GetProfileName();
    // A null registry key means it was never set and gives an empty path. A key that is set but
    // empty is allowed and only drops its part of the path. For the section "Version" the result
    // is SOFTWARE, the key, the profile and Version, joined by backslashes and ending in one. The
    // trailing backslash is part of each result.
    if (key.isNull() || profile.isEmpty()) {
        return QString();
    }
    QString path = QStringLiteral("SOFTWARE\\");
    if (!key.isEmpty()) {
        path += key + QLatin1Char('\\');
    }
    return path + profile + QLatin1Char('\\') + section + QLatin1Char('\\');
}

void CQK2App::LoadSettings() {
    platform::RegistryKey version = platform::Registry::Instance(platform::RegistryScope::User)
                                        .OpenKey(GetSectionKeyPath(QStringLiteral("Version")));
    if (version.IsValid()) {
        // The type is checked first, so a missing value or one of another type leaves the member's
        // default in place.
        if (version.ValueType(QStringLiteral("Major")) == platform::RegistryValueType::DWord) {
            m_settingsMajor = static_cast<qint32>(version.DWord(QStringLiteral("Major")));
        }
        if (version.ValueType(QStringLiteral("Minor")) == platform::RegistryValueType::DWord) {
            m_settingsMinor = static_cast<qint32>(version.DWord(QStringLiteral("Minor")));
        }
    }
    // The options are loaded with the version that wrote them, so the version numbers must be read
    // before this. The calls that follow hand the loaded values to the parts that work with them.
    m_options->Load(GetSettingsVersion());
    ApplyCommandOptions(*m_options);
    SetInputConstValue(&m_options->GetInputConstValue());
    SetPointInputMode(
        static_cast<PointParameterInputMode>(m_options->GetPointParameterInputMode()));
    LoadLayerTableViewSetting();
    CQK2FileDialog::SetViewMode(m_options->GetFileDialogViewMode());
    DrawComponent2dFeatureDefineTable::SetThumbnailBackColor(
        m_options->GetTableViewThumbnailBackColor());

    RegistryManager registry(platform::RegistryScope::User);
    const QString common = QStringLiteral("ConverterCommonSetting");
    // Each flag defaults to 1 when nothing is stored.
    m_dxfShowSettingsFlag =
        registry.GetInt(common, QStringLiteral("DxfConvertTimeShowSettingDlg"), 1);
    m_sxfShowSettingsFlag =
        registry.GetInt(common, QStringLiteral("SxfConvertTimeShowSettingDlg"), 1);
    m_pdfShowSettingsFlag =
        registry.GetInt(common, QStringLiteral("PdfConvertTimeShowSettingDlg"), 1);
}

void CQK2App::SaveSettings() {
    // A start that stopped early never overwrites the user's settings.
    if (!m_startCompleted) {
        return;
    }
    // The file dialog class holds the current view mode while the program runs, so it is fetched
    // back into the options before they are saved.
    m_options->SetFileDialogViewMode(CQK2FileDialog::GetViewMode());
    platform::RegistryKey version = platform::Registry::Instance(platform::RegistryScope::User)
                                        .CreateKey(GetSectionKeyPath(QStringLiteral("Version")));
    if (version.IsValid()) {
        // The running program's version is written, not the one that was loaded, so the next start
        // knows which version produced these settings.
        version.SetDWord(QStringLiteral("Major"), m_productVersion.GetMajorVersion());
        version.SetDWord(QStringLiteral("Minor"), m_productVersion.GetMinorVersion());
        version.Close();
    }
    m_options->Save();
    SaveLayerTableViewSetting();

    RegistryManager registry(platform::RegistryScope::User);
    const QString common = QStringLiteral("ConverterCommonSetting");
    registry.WriteInt(common, QStringLiteral("DxfConvertTimeShowSettingDlg"),
                      m_dxfShowSettingsFlag);
    registry.WriteInt(common, QStringLiteral("SxfConvertTimeShowSettingDlg"),
                      m_sxfShowSettingsFlag);
    registry.WriteInt(common, QStringLiteral("PdfConvertTimeShowSettingDlg"),
                      m_pdfShowSettingsFlag);
    SaveConverterSettings();
}

// The byte order is the tag, the major number, the minor number and then the setting itself;
// version 4.32 writes the tag, 4, 32 and the data. ReadLayerTableViewBlob reads in the same order,
// so a change here needs the same change there.
QByteArray CQK2App::BuildLayerTableViewBlob(const LayerTableViewSetting& setting,
                                            const QK2ProductVersion& version) {
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    platform::FrameworkArchive archive(stream, platform::FrameworkArchive::Mode::Store);
    archive.WriteString(QLatin1String(kLayerTableViewTag));
    archive.WriteInt32(static_cast<qint32>(version.GetMajorVersion()));
    archive.WriteInt32(static_cast<qint32>(version.GetMinorVersion()));
    // Serialize serves both storing and loading and so works on an object it may change. The copy
    // keeps the caller's setting constant.
    LayerTableViewSetting copy = setting;
    copy.Serialize(archive);
    return bytes;
}

// The checks run from the cheapest to the last: tag, version numbers, version limit, then the
// data. Any failure returns false with the caller's setting unchanged.
bool CQK2App::ReadLayerTableViewBlob(const QByteArray& blob, LayerTableViewSetting& setting,
                                     const QK2ProductVersion& running) {
    QDataStream stream(blob);
    platform::FrameworkArchive archive(stream, platform::FrameworkArchive::Mode::Load);
    QString tag;
    if (!archive.ReadString(tag) || tag != QLatin1String(kLayerTableViewTag)) {
        return false;
    }
    qint32 major = 0;
    qint32 minor = 0;
    if (!archive.ReadInt32(major) || !archive.ReadInt32(minor)) {
        return false;
    }
    // A blob is refused if its packed version is higher than the running program's, since its data
    // may have a layout this program does not know. An equal or lower version is read.
    if (PackVersion(static_cast<quint32>(major), static_cast<quint32>(minor)) >
        PackVersion(running.GetMajorVersion(), running.GetMinorVersion())) {
        return false;
    }
    // Read into a copy so that a damaged blob leaves the setting as it was.
    LayerTableViewSetting read = setting;
    read.Serialize(archive);
    if (!archive.IsOk()) {
        return false;
    }
    setting = read;
    return true;
}

void CQK2App::LoadLayerTableViewSetting() {
    platform::RegistryKey key = platform::Registry::Instance(platform::RegistryScope::User)
                                    .OpenKey(GetSectionKeyPath(QLatin1String(kLayerTableViewTag)));
    // A value of another type is ignored, just like a missing key, and the setting keeps its
    // defaults. The result of the read is not needed, because a refused blob changes nothing
    // either.
    if (!key.IsValid() ||
        key.ValueType(QLatin1String(kLayerTableViewTag)) != platform::RegistryValueType::Binary) {
        return;
    }
    ReadLayerTableViewBlob(key.Binary(QLatin1String(kLayerTableViewTag)), *m_layerTableViewSetting,
                           m_productVersion);
}

void CQK2App::SaveLayerTableViewSetting() {
    platform::RegistryKey key =
        platform::Registry::Instance(platform::RegistryScope::User)
            .CreateKey(GetSectionKeyPath(QLatin1String(kLayerTableViewTag)));
    if (!key.IsValid()) {
        return;
    }
    key.SetBinary(QLatin1String(kLayerTableViewTag),
                  BuildLayerTableViewBlob(*m_layerTableViewSetting, m_productVersion));
    key.Close();
}

// ---- options

int CQK2App::GetAllDocuments(QList<CQK2Doc*>& documents) const {
    // Old entries in the caller's list are dropped. The new ones follow the order of the templates
    // and, within each, of its documents; documents of another class are left out. The pointers
    // are not owned by the list.
    documents.clear();
    for (const platform::MultiDocTemplate* docTemplate : GetDocTemplates()) {
        for (platform::Document* document : docTemplate->GetDocuments()) {
            if (auto* doc = qobject_cast<CQK2Doc*>(document)) {
                documents.append(doc);
            }
        }
    }
    return static_cast<int>(documents.size());
}

// The command manager keeps its own copy of the options it snaps and picks
// with, so each setter hands the changed set on.
bool CQK2App::SetSelectionShapeMode(int mode) {
    const bool result = m_options->SetSelectionShapeMode(mode);
    ApplyCommandOptions(*m_options);
    return result;
}

bool CQK2App::SetSnapEnabled(bool enabled) {
    const bool result = m_options->SetSnapEnabled(enabled);
    ApplyCommandOptions(*m_options);
    return result;
}

bool CQK2App::SetSnapType(quint32 snapType) {
    const bool result = m_options->SetSnapType(snapType);
    ApplyCommandOptions(*m_options);
    return result;
}

bool CQK2App::SetSnapAngularEnabled(bool enabled) {
    const bool result = m_options->SetSnapAngularEnabled(enabled);
    ApplyCommandOptions(*m_options);
    return result;
}

// Unlike the other setters here, this one also refreshes the angle buttons, which show the value.
// The frame is tested because it exists only between its creation in InitInstance and
// ExitInstance.
bool CQK2App::SetSnapAngle(double degrees) {
    const bool result = m_options->SetSnapAngle(degrees);
    ApplyCommandOptions(*m_options);
    if (m_mainFrame != nullptr) {
        m_mainFrame->UpdateAngularSnapButtons();
    }
    return result;
}

void CQK2App::ApplyCommandOptions(const SystemEnvironment& options) {
    m_commandManager->SetCommandParameterSaveEnabled(options.GetCommandParameterSaveEnabled());
    // The whole set is built anew and handed over in one call. An option that is not copied here
    // reaches the command manager with the default of InputOptions, not the user's value, so a new
    // input option needs its own line below.
    CommandManager::InputOptions input;
    input.snapBoxVisible = options.GetSnapBoxVisible();
    input.snapBoxSize = options.GetSnapBoxSize();
    // The options hold colours in COLORREF layout, as the view takes them.
    input.cursorColor = options.GetCursorColor();
    input.gridSnapMode = options.GetGridSnapMode();
    input.snapEnabled = options.GetSnapEnabled();
    input.snapType = options.GetSnapType();
    input.snapDivisionCount = options.GetSnapDivisionCount();
    input.snapMarkerVisible = options.GetSnapMarkerVisible();
    input.snapMarkerSize = options.GetSnapMarkerSize();
    input.snapMarkerColor = options.GetSnapMarkerColor();
    input.snapToolTipVisible = options.GetSnapToolTipVisible();
    input.snapAngularEnabled = options.GetSnapAngularEnabled();
    input.snapAngle = options.GetSnapAngle();
    input.snapAngularMode = options.GetSnapAngularMode();
    input.snapDisplayStateMode = options.GetSnapDisplayStateMode();
    input.selectionColor = options.GetSelectionColor();
    input.selectionShapeMode = options.GetSelectionShapeMode();
    input.selectionPartMode = options.GetSelectionPartMode();
    input.selectionSideMode = options.GetSelectionSideMode();
    input.selectionDisplayStateMode = options.GetSelectionDisplayStateMode();
    input.nudgeEnabled = options.GetNudgeEnabled();
    input.nudgeMode = options.GetNudgeMode();
    input.nudgeSteps = options.GetNudgeSteps();
    m_commandManager->SetInputOptions(input);
}

bool CQK2App::ApplySystemEnvironment(const SystemEnvironment& options) {
    // The old values are copied before the assignment overwrites them in place, because the steps
    // below act only on differences between the two sets.
    const SystemEnvironment previous = *m_options;
    *m_options = options;
    const SystemEnvironment& current = *m_options;

    if (previous.GetSelectionShapeMode() != current.GetSelectionShapeMode()) {
        // Points gathered for the old selection shape are dropped before ApplyCommandOptions
        // passes on the new shape further down.
        m_commandManager->ClearMarqueePoints();
    }
    PushDisplayOptions(previous, current);
    if (previous.GetTableViewThumbnailBackColor() != current.GetTableViewThumbnailBackColor()) {
        DrawComponent2dFeatureDefineTable::SetThumbnailBackColor(
            current.GetTableViewThumbnailBackColor());
    }
    // Restarting the timer begins its interval again from zero. It is done only when the time or
    // the switch has changed, so that confirming other options does not put off the next automatic
    // save.
    if (previous.GetAutoRecoverTime() != current.GetAutoRecoverTime() ||
        previous.GetAutoRecoverEnabled() != current.GetAutoRecoverEnabled()) {
        StartAutoSaveTimer();
    }
    SetInputConstValue(&m_options->GetInputConstValue());
    // This runs without a comparison, since the command manager takes its options as one complete
    // set.
    ApplyCommandOptions(current);
    if (previous.GetPointParameterInputMode() != current.GetPointParameterInputMode()) {
        SetPointInputMode(
            static_cast<PointParameterInputMode>(current.GetPointParameterInputMode()));
    }
    if (previous.GetVisualStyle() != current.GetVisualStyle() && m_mainFrame) {
        m_mainFrame->SetVisualStyle(current.GetVisualStyle());
    }
    if (previous.GetSnapAngle() != current.GetSnapAngle() && m_mainFrame) {
        m_mainFrame->UpdateAngularSnapButtons();
    }
    return true;
}

void CQK2App::PushDisplayOptions(const SystemEnvironment& previous,
                                 const SystemEnvironment& current) {
    // The views of all open documents are gathered first, so one loop can apply the changes to
    // each of them, including those on tabs that are not in front.
    QList<CQK2Doc*> documents;
    GetAllDocuments(documents);
    QList<CQK2TabView*> views;
    for (const CQK2Doc* document : documents) {
        views += document->GetTabViews();
    }
    // The stored mode and the line smoothing both feed this test, but views switch only if the
    // effective mode differs as well. If the user picks another mode and the effective one stays
    // the same, no view is switched.
    const bool graphicsChanged =
        (previous.GetGraphicsMode() != current.GetGraphicsMode() ||
         previous.GetLineSmoothMode() != current.GetLineSmoothMode()) &&
        previous.GetEffectiveGraphicsMode() != current.GetEffectiveGraphicsMode();
    for (CQK2TabView* view : views) {
        if (graphicsChanged) {
            view->SetGraphicsMode(current.GetEffectiveGraphicsMode());
        }
        if (previous.GetPaperColor() != current.GetPaperColor()) {
            view->SetPaperColor(current.GetPaperColor());
        }
        if (previous.GetPaperBackColor1() != current.GetPaperBackColor1() ||
            previous.GetPaperBackColor2() != current.GetPaperBackColor2()) {
            view->SetPaperBackColor(current.GetPaperBackColor1(), current.GetPaperBackColor2());
        }
        if (previous.GetPartBackColor() != current.GetPartBackColor()) {
            view->SetPartBackColor(current.GetPartBackColor());
        }
        if (previous.GetComponentEditerBackColor() != current.GetComponentEditerBackColor()) {
            view->SetComponentEditerBackColor(current.GetComponentEditerBackColor());
        }
        if (previous.GetSelectionColor() != current.GetSelectionColor()) {
            view->SetSelectedFeatureColor(current.GetSelectionColor());
        }
        if (previous.GetLineSmoothMode() != current.GetLineSmoothMode()) {
            // Smoothing is passed on by its own test, even when the effective graphics mode stays
            // the same.
            view->SetLineSmoothMode(current.GetLineSmoothMode());
        }
        if (previous.GetLayoutRegionVisible() != current.GetLayoutRegionVisible()) {
            view->SetLayoutRegionVisible(current.GetLayoutRegionVisible() ? 1 : 0);
        }
        if (previous.GetGreekTextSize() != current.GetGreekTextSize()) {
            view->SetGreekTextSize(current.GetGreekTextSize());
        }
    }
    // The overview is redrawn for the same changes as the views, with one exception: line
    // smoothing counts only if it changes the effective graphics mode.
    const bool overviewChanged =
        graphicsChanged || previous.GetPaperColor() != current.GetPaperColor() ||
        previous.GetPaperBackColor1() != current.GetPaperBackColor1() ||
        previous.GetPaperBackColor2() != current.GetPaperBackColor2() ||
        previous.GetPartBackColor() != current.GetPartBackColor() ||
        previous.GetComponentEditerBackColor() != current.GetComponentEditerBackColor() ||
        previous.GetSelectionColor() != current.GetSelectionColor() ||
        previous.GetLayoutRegionVisible() != current.GetLayoutRegionVisible() ||
        previous.GetGreekTextSize() != current.GetGreekTextSize();
    if (m_mainFrame && m_mainFrame->GetSkyViewBar() != nullptr) {
        if (graphicsChanged) {
            m_mainFrame->GetSkyViewBar()->SetGraphicsMode(current.GetEffectiveGraphicsMode());
        }
        // One update after the loop is enough, as the views then already have their new settings.
        if (overviewChanged) {
            m_mainFrame->UpdateSkyView(0, 0);
        }
    }
}

// ---- documents

CQK2MultiDocTemplate* CQK2App::GetProgramTemplate() const {
    // The cast relies on the first template being the type that CreateDocTemplate registers. If
    // there is none, the user is told here, so callers just return null without a message of their
    // own.
    const QList<platform::MultiDocTemplate*> templates = GetDocTemplates();
    if (templates.isEmpty()) {
        platform::MessageBox::Error(GetMainFrame(), LoadResString(kIdsOpenFailed));
        return nullptr;
    }
    return static_cast<CQK2MultiDocTemplate*>(templates.first());
}

// The text is cut to 259 characters, an opening quote is removed, and the rest is cut at the last
// remaining quote. For example, "/a b/c.x" in quotes followed by /p becomes /a b/c.x. Without
// quotes the text stays whole. A symbolic link gives its target, and a relative path becomes
// absolute against the current folder. Empty input, or just a pair of quotes, gives an empty
// string, which the callers treat as a failure.
QString CQK2App::MakeOpenPath(const QString& path) {
    // The shell may hand the path quoted, and with text after the closing quote.
    QString cleaned = path.left(259);
    if (cleaned.startsWith(QLatin1Char('"'))) {
        cleaned.remove(0, 1);
    }
    const qsizetype quote = cleaned.lastIndexOf(QLatin1Char('"'));
    if (quote >= 0) {
        cleaned.truncate(quote);
    }
    if (cleaned.isEmpty()) {
        return QString();
    }
    const QFileInfo info(cleaned);
    return info.isSymLink() ? info.symLinkTarget() : info.absoluteFilePath();
}

platform::Document* CQK2App::OpenTemplateAsUntitled(const QString& path) {
    auto* docTemplate = GetProgramTemplate();
    const QString full = MakeOpenPath(path);
    if (docTemplate == nullptr || full.isEmpty()) {
        return nullptr;
    }
    return docTemplate->OpenTemplateAsUntitled(full, true);
}

// Takes the same steps as OpenTemplateAsUntitled but hands the path to the template's recovery
// method. Null means there was no template, no usable path or no document.
platform::Document* CQK2App::OpenRecoveryCopy(const QString& path) {
    auto* docTemplate = GetProgramTemplate();
    const QString full = MakeOpenPath(path);
    if (docTemplate == nullptr || full.isEmpty()) {
        return nullptr;
    }
    return docTemplate->OpenRecoveryCopy(full, true);
}

// ---- folders

QString CQK2App::GetProgramFolder() {
    // The result ends in exactly one added slash if it had none, because callers append file and
    // folder names directly to it.
    QString folder = QCoreApplication::applicationDirPath();
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder;
}

QString CQK2App::GetUserDataFolder() {
    QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    // An empty result means the system names no writable data location. Without this test the
    // slash added below would turn it into a path at the root.
    if (folder.isEmpty()) {
        return QString();
    }
    if (!folder.endsWith(QLatin1Char('/'))) {
        folder += QLatin1Char('/');
    }
    return folder + QStringLiteral("Talwick/Talwick CAD Meridel 4/");
}

QString CQK2App::GetHatchFolder() {
    // This path has no trailing slash, unlike the program folder it is built from.
    return GetProgramFolder() + QStringLiteral("Hatch");
}

// ---- commands

void CQK2App::OnAppAbout() {
    CQK2AboutDlg dialog(GetWebSiteAddress(), GetMainFrame());
    dialog.SetProductVersion(m_productVersion);
    dialog.SetSubTitle(m_applicationSubTitle);
    dialog.DoModal();
}

void CQK2App::ShowHelp() {
    // A missing file is reported with its full path, since openUrl would give the user no such
    // hint.
    if (!QFileInfo::exists(m_helpFilePath)) {
        platform::MessageBox::Warning(GetMainFrame(),
                                      LoadResString(kIdsHelpFileMissing).arg(m_helpFilePath));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(m_helpFilePath));
}

void CQK2App::OnSdkHelp() {
    // ShowHelp takes its file from the member, so the member points to the SDK help during the
    // call and is restored afterwards. A message about a missing file then names the SDK file as
    // well.
    const QString mainHelp = m_helpFilePath;
    m_helpFilePath = GetProgramFolder() + QStringLiteral("talwickcadsdk.chm");
    ShowHelp();
    m_helpFilePath = mainHelp;
}

void CQK2App::OpenWebPage(const QString& path) {
    QString site = GetWebSiteAddress();
    // The paths passed in start with a slash, so those at the end of the address are removed
    // first: a site ending in "//" plus "/rd/faq/" is joined by a single slash.
    while (site.endsWith(QLatin1Char('/'))) {
        site.chop(1);
    }
    QDesktopServices::openUrl(QUrl(site + path));
}

unsigned CQK2App::OpenChosenFiles(unsigned filterBits) {
    CQK2FileDialog dialog(true, GetMainFrame());
    dialog.SetMultiSelect(true);
    dialog.SetFilter(filterBits);
    dialog.SelectFilter(m_lastOpenFilter);
    if (dialog.DoModal() != 0) {
        // The document tells an import from an open by the file's kind.
        for (int i = 0; i < dialog.GetPathCount(); ++i) {
            // The result of each open is not checked, so one file that fails does not keep the
            // remaining chosen files from being opened.
            OpenDocumentFile(dialog.GetPathName(i));
        }
    }
    // The filter bit is returned after Cancel as well. OnFileOpen stores it, while ImportFile
    // ignores it and stores its own bit.
    return dialog.GetCurrentFilterBit();
}

void CQK2App::OnFileOpen() {
    // Also after Cancel: the next File Open starts where this one ended.
    m_lastOpenFilter = OpenChosenFiles(kFileOpenFilters);
}

void CQK2App::OnFileOpenTemplate() {
    CQK2FileDialog dialog(true, GetMainFrame());
    // Only one template can be chosen here, and m_lastOpenFilter is left alone, so this dialog has
    // no effect on what File Open preselects.
    dialog.SetFilter(kFilterTemplates);
    dialog.SelectFilter(kFilterTemplates);
    if (dialog.DoModal() != 0 && dialog.GetPathCount() > 0) {
        OpenTemplateAsUntitled(dialog.GetPathName(0));
    }
}

void CQK2App::ImportFile(unsigned filterBit) {
    OpenChosenFiles(filterBit);
    // The next File Open preselects the format just imported.
    m_lastOpenFilter = filterBit;
}

// True means the command was handled here, whether or not its action succeeded; false reports an
// id that is not the application's. An id added to this switch belongs in OnUpdateCommand too,
// which lists the same ids.
bool CQK2App::OnCommand(platform::CommandId id) {
    switch (id) {
        case kIdFileNew:
            OnFileNew();
            return true;
        case kIdFileOpen:
            OnFileOpen();
            return true;
        case kIdFileOpenTemplate:
            OnFileOpenTemplate();
            return true;
        case kIdImportDwgDxf:
            ImportFile(kFilterDwgDxf);
            return true;
        case kIdImportSxf:
            ImportFile(kFilterSxf);
            return true;
        case kIdImportJwcad:
            ImportFile(kFilterJwcad);
            return true;
        case kIdAppAbout:
            OnAppAbout();
            return true;
        case kIdDxfSettings:
            ShowConverterSettingsDxf(QString(), 0, nullptr);
            return true;
        case kIdSxfSettings:
            ShowConverterSettingsSxf(QString(), 0, nullptr);
            return true;
        case kIdPdfSettings:
            ShowConverterSettingsPdf(QString(), 0, nullptr);
            return true;
        case kIdHelpIndex:
            ShowHelp();
            return true;
        case kIdSdkHelp:
            OnSdkHelp();
            return true;
        case kIdHomePage:
            OpenWebPage(QStringLiteral("/"));
            return true;
        case kIdFaqPage:
            OpenWebPage(QStringLiteral("/rd/faq/"));
            return true;
        case kIdOrderPage:
            OpenWebPage(QStringLiteral("/rd/order/"));
            return true;
        case kIdAddInsPage:
            OpenWebPage(QStringLiteral("/rd/addins/"));
            return true;
        case kIdUpdateCheck:
            // Without an allowed check the command still counts as handled and does nothing.
            if (IsJapanese(m_languageCode) && !m_updaterDisabled) {
                m_updateChecker->CheckForUpdate(-1, GetMainFrame());
            }
            return true;
        case kIdAutoSaveNow:
            // This is the same slot the timer calls, so saving by hand and by timer take one path.
            OnAutoSave();
            return true;
        default:
            return false;
    }
}

bool CQK2App::OnUpdateCommand(platform::CommandUI& ui) {
    switch (ui.GetId()) {
        case kIdFileNew:
        case kIdFileOpen:
        case kIdFileOpenTemplate:
        case kIdImportDwgDxf:
        case kIdImportSxf:
        case kIdImportJwcad:
        case kIdAppAbout:
        case kIdDxfSettings:
        case kIdSxfSettings:
        case kIdPdfSettings:
        case kIdHelpIndex:
        case kIdSdkHelp:
        case kIdHomePage:
        case kIdFaqPage:
        case kIdOrderPage:
        case kIdAddInsPage:
        case kIdUpdateCheck:
        case kIdAutoSaveNow:
            // None of these commands depends on an open document or a selection, so they are
            // enabled at all times.
            ui.Enable(true);
            return true;
        default:
            return false;
    }
}

// ---- idle and exit

bool CQK2App::OnIdle(long count) {
    // The graphics get their turn on each idle call, while the panes below are refreshed only on
    // the call with count 0. Further calls in the same idle period do not repeat that work.
    GraphicManager::OnIdle(m_options->GetGraphicsMode());
    if (count == 0 && m_mainFrame != nullptr) {
        // What the panes show follows the active tab and the running command
        // without each of them telling the status bar.
        m_mainFrame->UpdatePromptPane();
        m_mainFrame->UpdateStatusPanes();
    }
    return platform::Application::OnIdle(count);
}

int CQK2App::ExitInstance() {
    // The timer goes first, so no automatic save can start while documents are being closed.
    // Settings are saved next, while the options and the file dialog's view mode are still
    // current.
    StopAutoSaveTimer();
    SaveSettings();
    // A quit that did not come through the window (a signal, the session
    // ending) keeps the window layout too.
    if (m_mainFrame && m_startCompleted) {
        m_mainFrame->SaveLayout();
    }
    // The running commands are cancelled while their views and the core's
    // graphics still exist; only then do windows and graphics go.
    m_commandManager->Terminate();
    CloseAllDocuments();
    // The manager drops its pointer to the frame before the next line destroys the frame.
    m_commandManager->SetNotifyTarget(nullptr);
    m_mainFrame.reset();
    if (m_kitTranslator) {
        QCoreApplication::removeTranslator(m_kitTranslator.get());
        m_kitTranslator.reset();
    }
    if (m_interfaceFontSet) {
        QApplication::setFont(m_desktopFont);
        m_interfaceFontSet = false;
    }
    // The graphics are released only after the documents and windows that draw with them are gone.
    GraphicManager::Dispose();
    m_singleInstance.reset();
    return platform::Application::ExitInstance();
}
