#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

class QK2ProductVersion;

// The SXF converter's settings, kept by the program for the run and edited
// in the converter settings sheet; header-only, so the program uses it
// without loading the converter library. The stored members carry the names
// of their profile values ("SxfSave").
class SXFSetting {
public:
    // Six flags in this order, as the settings page shows them: features of
    // these kinds are broken up into simple features when writing.
    std::int32_t ResolveDimensionWrite = 0;
    // Not stored: they last for the run.
    std::int32_t ResolveHatchWrite = 0;
    std::int32_t ResolveTextWrite = 0;
    std::int32_t ResolveToleranceWrite = 0;
    std::int32_t ResolveLeadWrite = 0;
    std::int32_t ResolveBaloonWrite = 0;

    // Set by the program.
    const QK2ProductVersion* ProductVersion = nullptr;
    RecordId PaperID = kNoRecord;

    // The TIFF file written beside the drawing; "" clears it. False refuses
    // a path that is not a TIFF file's.
    bool SetTifFilePathName(const QString& path) {
        if (!path.isEmpty() && !path.endsWith(QLatin1String(".tif"), Qt::CaseInsensitive) &&
            !path.endsWith(QLatin1String(".tiff"), Qt::CaseInsensitive)) {
            return false;
        }
        m_tifPath = path;
        return true;
    }
    const QString& GetTifFilePathName() const { return m_tifPath; }

    // What the last read passed over, for the message shown once the drawing
    // is open: features of kinds the converter does not read, by their record
    // name (an empty name gathers the kinds past the list's bound), and
    // features whose geometry has no length or size.
    struct SkippedKind {
        QString name;
        int count = 0;
    };
    const std::vector<SkippedKind>& GetSkippedKinds() const { return m_skippedKinds; }
    int GetSkippedShapelessCount() const { return m_skippedShapeless; }
    void SetSkipped(std::vector<SkippedKind> kinds, int shapeless) {
        m_skippedKinds = std::move(kinds);
        m_skippedShapeless = shapeless;
    }
    // Features of kinds the drawing has none of, read as the nearest kind it
    // has (clothoids as splines, symbols as point markers), by record name.
    const std::vector<SkippedKind>& GetConvertedKinds() const { return m_convertedKinds; }
    void SetConverted(std::vector<SkippedKind> kinds) { m_convertedKinds = std::move(kinds); }

    // Where the last read stopped on a damaged record: the file's line (0
    // when it stopped nowhere) and the record's kind, for a message in the
    // user's language.
    int GetErrorLine() const { return m_errorLine; }
    const QString& GetErrorKind() const { return m_errorKind; }
    void SetErrorPlace(int line, QString kind) {
        m_errorLine = line;
        m_errorKind = std::move(kind);
    }

    // Features the last write left out: kinds the exchange form has no
    // record for, or that could not be written.
    int GetUnwrittenCount() const { return m_unwritten; }
    void SetUnwrittenCount(int count) { m_unwritten = count; }

private:
    QString m_tifPath;
    QString m_errorKind;
    int m_errorLine = 0;
    int m_unwritten = 0;
    std::vector<SkippedKind> m_skippedKinds;
    std::vector<SkippedKind> m_convertedKinds;
    int m_skippedShapeless = 0;
};
