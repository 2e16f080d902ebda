#pragma once

#include "app/AcceleratorEntry.h"
#include "core/vivoru/model/QK2ProductVersion.h"
#include "platform/Application.h"
#include "platform/CommandTarget.h"

#include <QFont>
#include <QList>
#include <QStringList>

#include <functional>
#include <memory>

class ACadConvSetting;
class CMainFrame;
class CQK2Doc;
class CQK2MultiDocTemplate;
class CommandManager;
class DrawEnvironment;
class LayerTableViewSetting;
class PdfSetting;
class QTimer;
class QTranslator;
class SXFSetting;
class SystemEnvironment;
class UpdateChecker;

namespace platform {
class Document;
class LanguageLibrary;
class SingleInstance;
}  // namespace platform

// What the command line asks for.
struct ShellCommandInfo {
    enum Kind { kFileNew, kFileOpen };
    Kind kind = kFileNew;
    QString fileName;

    // The first argument that is not an option names the file to open.
    static ShellCommandInfo Parse(const QStringList& arguments);
};

// The one application object of Kestrad: it owns the program-wide services
// (command manager, options, draw environment, layer table view setting,
// update checker), runs start-up and shut-down, and handles the
// application-level commands.
class CQK2App : public platform::Application, public platform::CommandTarget {
    Q_OBJECT

public:
    // The single-instance name shared by every start of the program.
    static constexpr const char* kInstanceName = "Talwick CAD Ver4";
    // Settings written before 3.50 get the default command-bar shortcuts added.
    static constexpr int kAcceleratorMergeVersion = 0x30032;

    CQK2App(int& argc, char** argv);
    ~CQK2App() override;

    // The page kind the feature-setting dialog last closed on (0 none), so
    // that the dimension settings reopen on the page last used.
    int m_nLastSettingPageKind = 0;

    static CQK2App* GetCurrent();

    // "SOFTWARE\<key>\<profile>\<section>\" of the current application's
    // per-user profile; empty when there is no application, no registry key
    // or no profile name. An empty (not null) key leaves its level out.
    static QString GetSectionKeyPath(const QString& section);

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    CommandManager* GetCommandManager() const { return m_commandManager.get(); }
    SystemEnvironment* GetSystemEnvironment() const { return m_options.get(); }
    DrawEnvironment* GetDrawEnvironment() const { return m_drawEnvironment.get(); }
    LayerTableViewSetting* GetLayerTableViewSetting() const {
        return m_layerTableViewSetting.get();
    }
    UpdateChecker* GetUpdateChecker() const { return m_updateChecker.get(); }
    const QK2ProductVersion& GetProductVersion() const { return m_productVersion; }
    QString GetLanguageCode() const { return m_languageCode; }
    bool IsUpdaterDisabled() const { return m_updaterDisabled; }
    QString GetApplicationSubTitle() const { return m_applicationSubTitle; }
    QString GetHelpFilePath() const { return m_helpFilePath; }
    bool IsStartCompleted() const { return m_startCompleted; }
    // Major << 16 | minor of the program that last saved the settings; 0 before.
    int GetSettingsVersion() const;
    // A version as settings compare them: the low 16 bits of each number.
    static int PackVersion(quint32 major, quint32 minor) {
        return static_cast<int>((major & 0xFFFF) << 16 | (minor & 0xFFFF));
    }
    // This program's version record: 4.32, build 0.
    static QK2ProductVersion MakeProductVersion() {
        return QK2ProductVersion(4, 32, 0, kProductTypeMeridel);
    }
    // The auto-save timer's period in milliseconds, 0 when it does not run.
    int GetAutoSaveTimerInterval() const;

    // Empties the list and adds every open document of the program; the count.
    int GetAllDocuments(QList<CQK2Doc*>& documents) const;

    // The option setters the main frame's commands use.
    bool SetSelectionShapeMode(int mode);
    bool SetSnapEnabled(bool enabled);
    bool SetSnapType(quint32 snapType);
    bool SetSnapAngularEnabled(bool enabled);
    bool SetSnapAngle(double degrees);
    // Makes a changed option set current and pushes each change to the
    // running program. True.
    // The command manager's share of the options.
    void ApplyCommandOptions(const SystemEnvironment& options);
    bool ApplySystemEnvironment(const SystemEnvironment& options);

    // A template opens as a new untitled document, a recovery copy as a
    // document with that path; null when nothing opened.
    platform::Document* OpenTemplateAsUntitled(const QString& path);
    platform::Document* OpenRecoveryCopy(const QString& path);
    // One auto-save pass: a recovery copy of every drawing changed since the
    // previous pass; the timer then starts anew, unless the option is off.
    void OnAutoSave();
    // The copies a run that did not end left behind: offered once at start-up,
    // reopened as recovered drawings or removed, as the user answers. Nothing
    // happens while another instance runs: the copies may be its own.
    void RecoverDocumentsAtStartup();

    // The user's data folder of the program, ending with a separator; empty
    // when the system names none.
    static QString GetUserDataFolder();
    // The hatch-pattern folder beside the program.
    static QString GetHatchFolder();
    // The program's folder, ending with a separator.
    static QString GetProgramFolder();

    // Start-up steps.
    QString DetermineLanguageCode();
    bool LoadLanguageResourceLibrary();
    void ReadMachineSettings();
    void ResetUserSettingsIfRequested();
    void InitUIKit();
    // The Japanese interface's font: a proportional Japanese sans-serif of
    // those installed by name; empty when none is (the desktop's then).
    static QString ChooseJapaneseInterfaceFamily(const QStringList& installed);
    void SelectInterfaceFont();
    void OnSdkHelp();
    void LoadSettings();
    void SaveSettings();
    void LoadLayerTableViewSetting();
    void SaveLayerTableViewSetting();

    // The look for the option VisualStyle: 0 to 3 the kit's office schemes,
    // 4 the program's own, anything else the platform's.
    static void SelectVisualManager(int style);

    // The "LayerTableView" blob: the tag, the program version and the setting.
    static QByteArray BuildLayerTableViewBlob(const LayerTableViewSetting& setting,
                                              const QK2ProductVersion& version);
    // Reads a blob into the setting; false (setting unchanged) for another
    // tag, a newer program's blob or damaged bytes.
    static bool ReadLayerTableViewBlob(const QByteArray& blob, LayerTableViewSetting& setting,
                                       const QK2ProductVersion& running);

    // The default entries of the command-bar range (37101 to 37202) whose key
    // no current entry takes, appended to the current table; the current
    // table unchanged when none is missing.
    static QList<AcceleratorEntry> MergeAccelerators(const QList<AcceleratorEntry>& current,
                                                     const QList<AcceleratorEntry>& defaults);

    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

    // ---- converter settings (CQK2AppConverterSettings.cpp)
    //
    // One settings object per converter library for the run: made and
    // loaded from the user's profile on the first call, stored at exit.
    ACadConvSetting* GetAcadConvSetting();
    SXFSetting* GetSxfSetting();
    PdfSetting* GetPdfSetting();
    static void LoadAcadConvSetting(ACadConvSetting& setting);
    static void SaveAcadConvSetting(const ACadConvSetting& setting);
    static void LoadSxfSetting(SXFSetting& setting);
    static void SaveSxfSetting(const SXFSetting& setting);
    static void LoadPdfSetting(PdfSetting& setting);
    static void SavePdfSetting(const PdfSetting& setting);
    // Whether each library's settings sheet shows before a conversion.
    int GetDxfShowSettingsFlag() const { return m_dxfShowSettingsFlag; }
    int GetSxfShowSettingsFlag() const { return m_sxfShowSettingsFlag; }
    int GetPdfShowSettingsFlag() const { return m_pdfShowSettingsFlag; }
    void SetDxfShowSettingsFlag(int flag) { m_dxfShowSettingsFlag = flag; }
    void SetSxfShowSettingsFlag(int flag) { m_sxfShowSettingsFlag = flag; }
    void SetPdfShowSettingsFlag(int flag) { m_pdfShowSettingsFlag = flag; }
    // Stores each settings object made during the run (at exit).
    void SaveConverterSettings();

    // ---- converter settings sheets (CQK2AppConverterSheets.cpp)
    //
    // The settings sheet of a library on its settings (null: the
    // application's); fileText follows the title when not empty. The DXF/DWG
    // sheet starts on its write page for mode 2. True when closed with OK
    // (the settings and the show flag taken over).
    bool ShowConverterSettingsDxf(const QString& fileText, int mode, ACadConvSetting* setting);
    bool ShowConverterSettingsSxf(const QString& fileText, int mode, SXFSetting* setting);
    bool ShowConverterSettingsPdf(const QString& fileText, int mode, PdfSetting* setting);

    // What the command line asked for, as parsed at start-up.
    const ShellCommandInfo& GetShellCommand() const { return m_shellCommand; }
    // The web site address the web-page commands open (a setting).
    QString GetWebSiteAddress() const;

    // Writes a recovery copy of every modified document and keeps it past
    // the documents' close; the originals stay as they are.
    void PreserveModifiedDocuments();

protected:
    bool InitInstance() override;
    void OnUnattendedQuit() override;
    int ExitInstance() override;
    bool OnIdle(long count) override;

    // The folder of the language libraries: "resource" beside the program.
    virtual QString GetResourceFolder() const;
    // The modifier keys held at start-up (the reset of the UI layout).
    virtual Qt::KeyboardModifiers QueryStartupModifiers() const;
    // Hands the file to the running instance; true when another instance
    // exists, whatever the outcome (this start then ends).
    virtual bool HandOverToRunningInstance(const QString& path);

private:
    // The display options that changed, to every tab view and the overview.
    void PushDisplayOptions(const SystemEnvironment& previous, const SystemEnvironment& current);
    // The program's document template; null (after the message) when there is none.
    CQK2MultiDocTemplate* GetProgramTemplate() const;
    // The full path to open: quotes dropped, a link followed; empty when none is left.
    static QString MakeOpenPath(const QString& path);
    bool ClaimSingleInstance();
    quint32 OnHandOverRequest(quint32 code, const QString& path);
    bool ProcessStartupCommand();
    void MergeDefaultAccelerators();
    void StartAutoSaveTimer();
    void StopAutoSaveTimer();
    void CreateDocTemplate();
    // Opens every file chosen in an open dialog of those types; the type it ended on.
    unsigned OpenChosenFiles(unsigned filterBits);
    void OnFileOpen();
    void OnFileOpenTemplate();
    void ImportFile(unsigned filterBit);
    void OpenWebPage(const QString& path);
    void OnAppAbout();
    void ShowHelp();

    std::unique_ptr<CommandManager> m_commandManager;
    std::unique_ptr<SystemEnvironment> m_options;
    std::unique_ptr<DrawEnvironment> m_drawEnvironment;
    std::unique_ptr<LayerTableViewSetting> m_layerTableViewSetting;
    std::unique_ptr<UpdateChecker> m_updateChecker;
    std::unique_ptr<ACadConvSetting> m_acadConvSetting;
    std::unique_ptr<SXFSetting> m_sxfSetting;
    std::unique_ptr<PdfSetting> m_pdfSetting;
    QK2ProductVersion m_productVersion = MakeProductVersion();

    std::unique_ptr<platform::SingleInstance> m_singleInstance;
    bool m_anotherInstanceRuns = false;
    std::unique_ptr<platform::LanguageLibrary> m_languageLibrary;
    std::unique_ptr<QTranslator> m_kitTranslator;
    // The font before the interface's own, back at exit.
    QFont m_desktopFont;
    bool m_interfaceFontSet = false;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QTimer* m_autoSaveTimer = nullptr;
    ShellCommandInfo m_shellCommand;
    // Requests of a second start that came before the main frame existed.
    QStringList m_pendingHandOvers;

    unsigned m_lastOpenFilter = 0x40;
    int m_dxfShowSettingsFlag = 1;
    int m_sxfShowSettingsFlag = 1;
    int m_pdfShowSettingsFlag = 1;
    qint32 m_settingsMajor = 0;
    qint32 m_settingsMinor = 0;
    bool m_startCompleted = false;
    QString m_languageCode;
    bool m_updaterDisabled = false;
    QString m_applicationSubTitle;
    QString m_helpFilePath;
};
