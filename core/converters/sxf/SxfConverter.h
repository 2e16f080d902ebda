#pragma once

#include "core/converters/sxf/DaDurEruzExport.h"
#include "core/converters/sxf/SxfFileConverter.h"

#include <QByteArray>

class SxfDocumentBuilder;
class SxfTextCodec;

// SxfFileConverter for SXF files in both forms, read and written: SFC (the
// feature comments) and P21 (the same records as entity instances).
class DADURERUZ_API SxfConverter final : public SxfFileConverter {
public:
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxFileSize = 512LL << 20;

    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) override;
    int ReadFile(const QString& path, Draw2dDocument* document, SXFSetting* setting,
                 QString& error) override;
    int WriteFile(const QString& path, Draw2dDocument* document, SXFSetting* setting,
                  QString& error) override;
    bool IsConvertableImageFeatureInQK(Draw2dDocument* document, RecordId paperId) override;

    // Reads SFC bytes into document, as ReadFile does with a file's content;
    // what the read passed over goes to setting when there is one.
    int ReadSfcData(const QByteArray& data, Draw2dDocument& document, QString& error,
                    SXFSetting* setting = nullptr);
    // The same for the bytes of a P21 file, of feature records or of STEP
    // AP202 entities.
    int ReadP21Data(const QByteArray& data, Draw2dDocument& document, QString& error,
                    SXFSetting* setting = nullptr);

private:
    bool Notify(int stage, int position);
    int ReadData(const QByteArray& data, bool p21, Draw2dDocument& document, QString& error,
                 SXFSetting* setting);
    int ReadPasses(const QByteArray& data, bool p21, Draw2dDocument& document, QString& error,
                   SXFSetting* setting);
    // A P21 file of STEP AP202 entities, translated into feature records.
    int ReadAp202(const QByteArray& data, const SxfTextCodec& fileCodec,
                  SxfDocumentBuilder& builder, QString& error, SXFSetting* setting);

    NotifyProgressFunction m_progress = nullptr;
    void* m_progressData = nullptr;
};
