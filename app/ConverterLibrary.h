#pragma once

#include <QString>

#include <memory>

class AcadConvert;
class JWConvert;
class PdfConvert;
class SxfFileConverter;

// The converter libraries, loaded from the program's folder on first use and
// kept for the run: the program starts and works without them, and only the
// conversion that needs a missing one fails.
class ConverterLibrary {
public:
    // A DXF/DWG converter of RuRuvaRari; null, with the reason in error, when
    // the library is missing or lacks its entry point.
    static std::unique_ptr<AcadConvert> CreateAcadConvert(QString* error = nullptr);
    // A Jw_cad converter of RaRIZudu, likewise.
    static std::unique_ptr<JWConvert> CreateJWConvert(QString* error = nullptr);
    // A PDF converter of DaVazOdir, likewise.
    static std::unique_ptr<PdfConvert> CreatePdfConvert(QString* error = nullptr);
    // An SXF converter of DaDurEruz, likewise.
    static std::unique_ptr<SxfFileConverter> CreateSxfFileConverter(QString* error = nullptr);
};
