#pragma once

// A zlib (PDF Flate) stream inflated, for tests that look inside written
// PDF files; what inflates before an error or the end of the data.

#include <QByteArray>

#include <zlib.h>

namespace convtest {

inline QByteArray Inflate(const QByteArray& data) {
    QByteArray out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK) {
        return out;
    }
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    char buffer[65536];
    int status = Z_OK;
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(buffer, static_cast<qsizetype>(sizeof buffer - stream.avail_out));
    }
    inflateEnd(&stream);
    return out;
}

}  // namespace convtest
