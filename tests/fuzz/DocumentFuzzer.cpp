// libFuzzer entry for the document stream: any input either loads into a
// sound document (one that saves and loads again) or is refused with the
// archive exception. Anything else (a crash, a leak, another exception, one
// the reader turned into its own, a sanitizer report) is a finding.

#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool Load(Draw2dDocument& document, const QByteArray& bytes, DrawViewInfo& views) {
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    QString message;
    try {
        document.LoadFromArchive(stream, views, message);
    } catch (const CQK2ArchiveException& refusal) {
        if (!refusal.GetDetail().isEmpty()) {
            // The reader's last safety net caught a fault of its own.
            std::fprintf(stderr, "document_fuzzer: %s\n", qPrintable(refusal.GetDetail()));
            std::abort();
        }
        return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    Draw2dDocument document;
    DrawViewInfo views;
    if (!Load(document, bytes, views)) {
        return 0;
    }
    QByteArray saved;
    {
        QBuffer buffer(&saved);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        document.SaveToArchive(stream, views);
    }
    Draw2dDocument reloaded;
    DrawViewInfo reloadedViews;
    if (!Load(reloaded, saved, reloadedViews) || !reloaded.IsEqual(document)) {
        std::abort();
    }
    return 0;
}
