#pragma once

#include "core/converters/jw/RaRIZuduExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QString>
#include <QStringList>

class Draw2dDocument;
class JWSetting;

// The Jw_cad converter. The program loads RaRIZudu on first use and makes a
// converter per operation with RaRIZudu_CreateJWConvert, so every call goes
// through this interface.
//
// Results: 1 done; kCancelled when the progress callback answered 0;
// kNotJwFile for a file that is not of the kind asked for; kDamaged for a
// file whose contents break off or contradict themselves; other negative
// values for other failures.
class JWConvert {
public:
    static constexpr int kDone = 1;
    static constexpr int kNoDocument = -1;
    static constexpr int kNotJwFile = -2;
    static constexpr int kOpenFailed = -3;
    static constexpr int kDamaged = -4;
    static constexpr int kWriteFailed = -5;
    static constexpr int kNotSupported = -6;
    static constexpr int kCancelled = -100;

    // The paper a JWW write takes (-1: the first).
    RecordId PaperID = kNoRecord;

    virtual ~JWConvert() = default;

    virtual void SetNotifyProgressFunction(NotifyProgressFunction function, void* userData) = 0;
    // Fills document (a new one) from a JWC file; flags is 0.
    virtual int ReadJWCFile(const QString& path, Draw2dDocument* document, int flags) = 0;
    // Fills document (a new one) from a JWW file; error gets a text for the
    // user when the library has one (else it stays empty). flags is 0.
    virtual int ReadJWWFile(const QString& path, Draw2dDocument* document, QString& error,
                            int flags) = 0;
    // Inserts the figure files (names inside folder) into the open document.
    virtual int ReadJWKFile(const QString& folder, const QStringList& names,
                            Draw2dDocument* document, JWSetting* setting) = 0;
    virtual int ReadJWSFile(const QString& folder, const QStringList& names,
                            Draw2dDocument* document, JWSetting* setting) = 0;
    // Writes the paper PaperID names (the first paper for -1) into a JWW file.
    virtual int WriteJWWFile(const QString& path, Draw2dDocument* document, QString& error) = 0;
    // How many image files a JWW write of the paper puts beside the file, and
    // the path of the index-th (1-based) of them.
    virtual int GetMaxCountConvertableImageFeature(Draw2dDocument* document, RecordId paperId) = 0;
    virtual QString CreateImageFilePath(const QString& target, int index) = 0;
};

// The one entry point the program resolves; the caller owns the converter.
extern "C" RARIZUDU_API JWConvert* RaRIZudu_CreateJWConvert();
