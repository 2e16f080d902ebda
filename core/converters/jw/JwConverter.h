#pragma once

#include "core/converters/jw/JWConvert.h"
#include "core/converters/jw/JwwReader.h"

// The converter RaRIZudu_CreateJWConvert makes: JWW and JWC reading, JWW
// writing and JWS figure insertion; JWK answers kNotSupported.
class RARIZUDU_API JwConverter final : public JWConvert {
public:
    // A JWW above this size is refused before it is read into memory.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) override;
    int ReadJWCFile(const QString& path, Draw2dDocument* document, int flags) override;
    int ReadJWWFile(const QString& path, Draw2dDocument* document, QString& error,
                    int flags) override;
    int ReadJWKFile(const QString& folder, const QStringList& names, Draw2dDocument* document,
                    JWSetting* setting) override;
    int ReadJWSFile(const QString& folder, const QStringList& names, Draw2dDocument* document,
                    JWSetting* setting) override;
    int WriteJWWFile(const QString& path, Draw2dDocument* document, QString& error) override;
    int GetMaxCountConvertableImageFeature(Draw2dDocument* document, RecordId paperId) override;
    QString CreateImageFilePath(const QString& target, int index) override;

    // Reads JWW bytes into document; the result codes of ReadJWWFile.
    int ReadJwwData(const QByteArray& bytes, Draw2dDocument& document);
    // Reads JWC bytes into document; the result codes of ReadJWCFile.
    int ReadJwcData(const QByteArray& bytes, Draw2dDocument& document);
    // Inserts the figures of JWS bytes into document's active drawing, onto
    // layer (kNoRecord: layers of their own groups); the results of
    // ReadJWSFile.
    int InsertJwsData(const QByteArray& bytes, Draw2dDocument& document, RecordId layer);

private:
    // Makes the document of a file the reader read (or its refusal).
    int BuildDocument(JwwReader::Result read, const Jww::File& file, Draw2dDocument& document);
    // Reads the file at path (bounded in size) and hands its bytes to read.
    int ReadDrawingFile(const QString& path, Draw2dDocument* document,
                        int (JwConverter::*read)(const QByteArray&, Draw2dDocument&));
    // False when the callback asked to stop.
    bool Progress(int stage, int position);

    NotifyProgressFunction m_progress = nullptr;
    void* m_progressData = nullptr;
};
