#pragma once

#include <dxflib/dl_writer_ascii.h>

#include <QFile>

#include <string>

// dxflib's writer flushes its stream after every number, which makes a
// write call per group and a large export slow. This one gathers the groups
// in memory and writes the file in large blocks, and reports write errors
// that dxflib's stream keeps to itself. Numbers are written in their shortest
// exact form.
class DxfFileWriter : public DL_WriterA {
public:
    DxfFileWriter(const QString& path, DL_Codes::version version);
    ~DxfFileWriter() override;

    bool OpenFailed() const { return !m_file.isOpen(); }
    // Writes what is gathered and closes the file; false when any write failed.
    bool Close();

    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;

private:
    void WriteCode(int gc) const;
    void WriteOut() const;

    mutable QFile m_file;
    mutable std::string m_buffer;
    mutable bool m_failed = false;
};
