#pragma once

#include "core/vivoru/ViVoruExport.h"

#include <QString>

// File kinds and path pieces for the program's open, save, import and export
// routes. Everything is static; a bad argument gives -1, false or an empty text.
class VIVORU_API FileTool {
public:
    // GetFileType codes. The callers compare against the numbers, so they are
    // fixed; the gaps (8, 9) are not used.
    static constexpr int kUnknownFile = -1;
    static constexpr int kDocumentFile = 0;     // vmcd
    static constexpr int kTemplateFile = 1;     // vmct
    static constexpr int kBackupFile = 2;       // vmcb
    static constexpr int kOldDocumentFile = 3;  // qkc, and any compound file of ours by content
    static constexpr int kOldFlatFile = 4;      // qk2, and an older file that is not compound
    static constexpr int kOldTemplateFile = 5;  // qkt
    static constexpr int kOldBackupFile = 6;    // qkb
    static constexpr int kRecoveryFile = 7;     // vmcr
    static constexpr int kDxfFile = 10;
    static constexpr int kDwgFile = 11;
    static constexpr int kJwcFile = 12;
    static constexpr int kJwkFile = 13;
    static constexpr int kJwwFile = 14;
    static constexpr int kSfcFile = 15;
    static constexpr int kP21File = 16;
    static constexpr int kJwsFile = 17;
    static constexpr int kPdfFile = 18;

    // SplitFileName parts: bits that may be combined, except kDisplayName,
    // which is a part of its own. Paths are Linux paths: "/" is the only
    // separator and there is no drive, so kDrive is always empty.
    static constexpr int kDrive = 0x01;
    static constexpr int kDirectory = 0x02;  // with its trailing "/"
    static constexpr int kTitle = 0x04;      // name without extension
    static constexpr int kExtension = 0x08;  // from the last dot on, dot included
    static constexpr int kExtensionWithoutDot = 0x10;
    static constexpr int kFolder = kDrive | kDirectory;
    static constexpr int kPathWithoutExtension = kFolder | kTitle;
    static constexpr int kName = kTitle | kExtension;
    static constexpr int kDisplayName = 20;

    FileTool() = delete;

    // The kind of `path`, which need not exist (a save names its kind before
    // the file is written). The extension decides, case-insensitively; the
    // content of an existing file refines it:
    // - an older-format extension (qkc, qk2, qkt, qkb) is a compound kind when
    //   the file is an OLE2 compound file and the older flat file (4) when it
    //   is not, since the older versions wrote both forms;
    // - a file with any other extension that is a compound file holding the
    //   program's document stream is an older compound document (3): it opens,
    //   and its next save asks for a name;
    // - vmcd, vmct, vmcb and vmcr keep their kind whatever they hold: opening
    //   checks the storage itself and fails quietly.
    // A folder is -1.
    static int GetFileType(const QString& path);

    // True for an existing regular file (not a folder).
    static bool IsFileExist(const QString& path);
    // Whether `path` can be written: an existing regular file that opens for
    // writing, or a new file that can be created in its folder (created and
    // removed again to find out). The file's content is never changed.
    static bool IsWritableFile(const QString& path);

    // The parts of `path` named by the bits of `part`, in path order, or its
    // display name for kDisplayName (the name as file managers show it, with
    // its extension; for a path ending in "/" the last folder's name). The
    // extension starts at the name's last dot, except a leading dot, which
    // marks a hidden file; "name." has the title "name" and the extension ".".
    // Parts outside 1..31 give an empty text.
    static QString SplitFileName(const QString& path, int part);
};
