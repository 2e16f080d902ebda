// libFuzzer entry for the SFC reader: any input either reads into a document
// or is refused with a negative result. A crash, a hang, a leak, an escaping
// exception or a sanitizer report is a finding.

#include "core/converters/sxf/SxfConverter.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Draw2dDocument document;
    document.InitDocument();
    QString error;
    SxfConverter().ReadSfcData(bytes, document, error);
    return 0;
}
