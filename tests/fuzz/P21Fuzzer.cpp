// libFuzzer entry for the P21 reader: any input either reads into a document
// or is refused with a negative result, and a drawing it reads, written again
// as P21 (AP202), reads back. A crash, a hang, a leak, an escaping exception, a
// sanitizer report or a written file the reader refuses is a finding.

#include "core/converters/sxf/Ap202Writer.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Draw2dDocument document;
    document.InitDocument();
    QString error;
    if (SxfConverter().ReadP21Data(bytes, document, error) != SxfFileConverter::kDone) {
        return 0;
    }
    QByteArray written;
    if (!Ap202Writer(document, document.GetActiveDrawingID())
             .Write(written, QStringLiteral("f.p21"))) {
        std::fprintf(stderr, "the read drawing could not be written\n");
        std::abort();
    }
    Draw2dDocument again;
    again.InitDocument();
    if (const int result = SxfConverter().ReadP21Data(written, again, error);
        result != SxfFileConverter::kDone) {
        std::fprintf(stderr, "the written file reads as %d: %s\n%s\n", result,
                     error.toStdString().c_str(), written.constData());
        std::abort();
    }
    return 0;
}
