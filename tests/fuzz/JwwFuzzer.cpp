// libFuzzer entry for the Jw_cad readers: any input either reads into a
// document (a JWS figure, by its signature, into an open one; a JWC drawing
// by its own) or is refused with a negative result. A crash, a hang, a leak, an escaping
// exception or a sanitizer report is a finding.

#include "core/converters/jw/JwConverter.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QByteArray>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Draw2dDocument document;
    document.InitDocument();
    if (bytes.startsWith("JwsData.")) {
        JwConverter().InsertJwsData(bytes, document, document.GetCurrentLayerID());
    } else if (bytes.startsWith("jw_cad(c)data")) {
        JwConverter().ReadJwcData(bytes, document);
    } else {
        JwConverter().ReadJwwData(bytes, document);
    }
    return 0;
}
