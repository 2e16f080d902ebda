#pragma once

#include "app/QK2DocumentProperties.h"
#include "core/tqplot/PlotDevice.h"
#include "core/tqplot/PlotManager.h"
#include "core/vivoru/model/DrawViewInfo.h"
#include "platform/Document.h"

#include <QByteArray>
#include <QString>

#include <exception>
#include <memory>

class CQK2ArchiveException;
class CQK2FileDialog;
class CQK2SrvrItem;
class CQK2TabView;
class Draw2dDocument;
class NotifyInfoBase;

namespace platform {
class CompoundFile;
}

// The program's document: one open drawing. It owns the core document model
// and its tab list, builds a new drawing's default structure, hands every
// change record of the model on to the views, the main frame and the command
// manager, and reads and writes the native compound file.
class CQK2Doc : public platform::Document {
    Q_OBJECT

public:
    // File-dialog filter bits of the native kinds.
    static constexpr unsigned kFilterDocument = 0x2;
    static constexpr unsigned kFilterTemplate = 0x4;
    static constexpr unsigned kFilterBackup = 0x8;
    static constexpr unsigned kFilterDocument310 = 0x10;
    static constexpr unsigned kFilterTemplate310 = 0x20;
    // The filter entries Save As offers.
    static constexpr unsigned kSaveAsFilters = 0xB2636;
    // The older format a save can write: version 3.10.
    static constexpr unsigned kSaveFormat310 = 0x3000A;
    // Files written before 4.0 are of the older product.
    static constexpr unsigned kVersion40 = 0x40000;

    // The streams of the native file.
    static const QString kDocumentStreamName;
    static const QString kThumbnailStreamName;
    // The thumbnail's picture format tag: the first four bytes of a PNG
    // signature read as a little-endian number, standing where the Windows
    // program wrote its metafile clipboard format (3).
    static constexpr quint32 kThumbnailFormatPng = 0x474E5089;
    static constexpr int kThumbnailSize = 256;

    CQK2Doc();
    ~CQK2Doc() override;

    Draw2dDocument* GetDraw2dDocument() const { return m_document.get(); }
    DrawViewInfo& GetDrawViewInfo() { return m_viewInfo; }
    const DrawViewInfo& GetDrawViewInfo() const { return m_viewInfo; }
    // The printer the document prints on, for its lifetime.
    PlotDevice& GetPlotDevice() { return m_plotDevice; }
    PlotManager& GetPlotManager() { return m_plotManager; }
    // Replaces the tab list; 1.
    int SetDrawViewInfo(const DrawViewInfo& views);
    // The item that renders what this document put on the clipboard, made
    // on first use.
    CQK2SrvrItem* GetEmbeddedItem();
    QK2DocumentProperties& GetDocumentProperties() { return m_properties; }
    const QK2DocumentProperties& GetDocumentProperties() const { return m_properties; }

    // The defaults every new or imported drawing starts from.
    void ApplyDocumentDefaults();

    // The model's change callback: fans the record out. 1, or 0 when the
    // context is not a CQK2Doc.
    static int OnDocumentNotify(NotifyInfoBase* info, void* context);

    // The document's tab views in view-list order.
    QList<CQK2TabView*> GetTabViews() const;
    // The tab view of the window in front: the active one when it shows this
    // document, else the first; null without a window.
    CQK2TabView* GetFrontTabView() const;

    // 1 read-only, 2 read-write.
    int GetAccessType() const;
    // Changed since the last recovery copy (or the last save or open).
    bool IsAutoSaveModified() const;
    bool IsRecovered() const { return !m_recoveredOriginalPath.isEmpty(); }
    void MarkRecovered(const QString& originalPath, const QString& recoveryFilePath,
                       const QString& recoveryEntryName);
    unsigned GetSaveFormatVersion() const { return m_saveFormatVersion; }
    // The title without the recovered or read-only suffix.
    QString GetBaseTitle() const;

    // ---- recovery copies: a hidden-away native copy of a changed drawing in
    // the user's data folder, with its entry in the "DocumentRecovery"
    // settings, which the next start offers to reopen.
    // Writes the copy when the drawing changed since the last one; true when
    // written or nothing had changed. A recovered document is never copied.
    bool AutoSaveRecoveryFile();
    // The program ends without asking (a signal, the session's end): writes
    // the copy of a modified drawing and keeps it, with its entry, past the
    // document's close. True when there was nothing to keep or it was kept.
    bool PreserveForRecovery();
    // The copy's path, chosen and created on first use; empty when the user
    // data folder cannot be had.
    QString GetRecoveryFilePath();
    // The copy's entry (a subkey of "DocumentRecovery"), created on first use.
    QString GetRecoveryEntryName();
    void DeleteRecoveryEntry();
    // Removes the copy and its entry: after a successful save and on close.
    bool DiscardRecoveryCopy();
    // The settings path of the recovery entries.
    static QString GetRecoverySectionPath();
    // Reads the entries anew, with those another running instance wrote.
    static void RefreshRecoveryEntries();
    bool HasRecoveryFilePath(const QString& path) const;

    // The properties sheet (CQK2DocProperties.cpp): the edits replace the document's properties
    // after OK and, when they changed anything, mark the document changed.
    void OnDocumentProperties();

    // ---- import and export through the converter libraries (CQK2DocConverters.cpp)
    // Tells in the status bar that the file was imported, or that parts were
    // left out when the read left a report of them.
    void ShowImportedStatus();
    // Reads a DXF or DWG file into this new document; false (after the
    // message) when it could not.
    bool ImportDxfDwg(const QString& path);
    // Reads an SXF file into this new document, likewise.
    bool ImportSxf(const QString& path);
    // Reads a Jw_cad drawing (JWW, JWC) into this new document, likewise.
    bool ImportJwcad(const QString& path);
    // Inserts Jw_cad figure files (JWS when jws, else JWK) the user picks
    // into this document in one undo step; JWK asks its settings first.
    void InsertJwFigures(bool jws);
    // The export command of a file-dialog filter bit: asks for the target.
    void OnExport(unsigned filterBit);
    // Writes the document into a file of a converter's kind; the document's
    // path and modified state stay.
    bool ExportToFile(const QString& path);
    bool ExportDxfDwg(const QString& path);
    bool ExportSxf(const QString& path);
    bool ExportJww(const QString& path);
    bool ExportPdf(const QString& path);

    // The text the last load left, shown after an open.
    const QString& GetLoadMessage() const { return m_loadMessage; }

    // platform::Document
    void SetTitle(const QString& title) override;
    // Also modified while the model's undo position differs from the saved one.
    bool IsModified() const override;
    void SetModifiedFlag(bool modified = true) override;
    void DeleteContents() override;
    bool OnNewDocument() override;
    bool OnOpenDocument(const QString& path) override;
    bool OnSaveDocument(const QString& path) override;
    void OnCloseDocument() override;
    bool SaveModified() override;
    bool DoFileSave() override;
    bool DoSave(const QString& path, bool replace = true) override;
    bool OnCommand(platform::CommandId id) override;
    bool OnUpdateCommand(platform::CommandUI& ui) override;

    // Makes the document a new untitled one from a template file's contents;
    // false after telling the user why not.
    virtual bool OpenTemplateAsUntitled(const QString& path);
    // The copy "name.vmcb" beside the file, when the option asks for it.
    bool MakeBackupCopy();
    // The common save routine: an empty path asks for one.
    bool SaveAs(const QString& path, bool replace, unsigned filterBit, const QString& extension);
    // Writes (or with false removes) the thumbnail stream of the storage.
    bool WriteThumbnail(platform::CompoundFile& storage, bool write);

    // The thumbnail stream: its header and the PNG picture of the drawing
    // that the active layout's paper shows; empty when there is none.
    static QByteArray BuildThumbnailStream(const Draw2dDocument& document);
    // The Save As proposal: the name's title with the extension.
    static QString ProposeSaveName(const QString& pathName, const QString& title, bool replace,
                                   const QString& extension);
    // The dialog filter bit and extension a save of that file kind uses.
    static void GetSaveTarget(int fileType, unsigned& filterBit, QString& extension);
    // A save or export dialog starts in the drawing's folder with its name
    // and the extension (of the filter bit when none is given).
    void PrepareSaveDialog(CQK2FileDialog& dialog, bool replace, unsigned filterBit,
                           QString extension) const;
    // The message texts of a load failure.
    static QString GetLoadFailureText(const std::exception& error, const QString& path);
    // The line that names where a damaged document stream is damaged; empty
    // when the reader could not tell.
    static QString GetDamagedPartText(const CQK2ArchiveException& damage);

protected:
    // The load of a native file; throws on a damaged file.
    void LoadFromStorage(const platform::CompoundFile& storage);
    void SaveToStorage(platform::CompoundFile& storage);
    // Shows a load failure and leaves the document empty.
    void ReportLoadFailure(const std::exception& error, const QString& path);

private:
    // The paper an SXF or PDF export writes, after the tabs' state is kept:
    // the only one, or the one the current tab shows; false (after saying
    // so) when several papers exist and the current tab shows none.
    bool ChooseExportPaper(RecordId& paper);
    bool OnStyleCommand(unsigned id);
    void OnUpdateStyleCommand(platform::CommandUI& ui) const;
    void RegisterNotify();
    void FillEmptyViewInfo();

    std::unique_ptr<Draw2dDocument> m_document;
    DrawViewInfo m_viewInfo;
    PlotDevice m_plotDevice;
    PlotManager m_plotManager;
    QK2DocumentProperties m_properties;
    // The property sets of the file that could not be read, as they are there:
    // saved back unchanged for as long as the user leaves the properties alone.
    QList<QPair<QString, QByteArray>> m_keptPropertySets;
    // The properties as the open left them, to tell whether the user changed them.
    QK2DocumentProperties m_propertiesAsRead{nullptr};
    // The open native file, kept from open to close; saves to the same file
    // write into it, so that streams this program does not know survive.
    std::unique_ptr<platform::CompoundFile> m_rootStorage;
    QString m_loadMessage;
    bool m_autoSaveModified = false;
    // The model's state when the flag was last cleared: an edit of the model
    // marks the drawing changed without going through SetModifiedFlag.
    std::uint64_t m_autoSaveSerial = 0;
    QString m_recoveryFilePath;
    bool m_autoSaving = false;
    QString m_recoveredOriginalPath;
    QString m_recoveryEntryName;
    unsigned m_saveFormatVersion = 0;
    // Whether a save makes its new file the document's file, saved state
    // included; not for a copy (the older format, a template written from a
    // drawing).
    bool m_rememberStorage = true;
    // The file was written by the product before 4.0: its next save asks first.
    bool m_storedFileOlder = false;
    // Set while the program ends unattended: the close keeps the recovery copy.
    bool m_keepRecoveryCopy = false;

    // Closing: what this document put on the clipboard stays there as plain
    // data, or, when the user does not want a large copy kept, goes.
    void HandOverClipboard();
    // The largest copy kept on the clipboard without asking.
    static constexpr int kClipboardKeepWithoutAsking = 9;

    std::unique_ptr<CQK2SrvrItem> m_serverItem;

    bool WriteRecoveryCopy();
    // Nothing is left for the next copy to protect.
    void ClearAutoSaveModified();
};
