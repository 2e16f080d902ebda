#pragma once

#include <dxflib/dl_writer_ascii.h>

#include <QSaveFile>

#include <string>

// dxflib's writer flushes its stream after every number, which makes a
// write call per group and a large export slow. This one gathers the groups
// in memory and writes them in large blocks, and reports the write errors
// that dxflib's stream keeps to itself. Numbers are written in their shortest
// exact form. The file is written beside the target and only replaces it on
// Commit, so a cancel or a failure never leaves a partial file nor spoils an
// old one; an old file keeps its permissions.
class DxfFileWriter : public DL_WriterA {
public:
    DxfFileWriter(const QString& path, DL_Codes::version version);
    ~DxfFileWriter() override;

    bool OpenFailed() const { return !m_file.isOpen(); }
    // Entities written while this is set lie on the paper space: each gets
    // its group 67 before its layer, dxflib's entities too.
    void SetPaperSpace(bool on) { m_paperSpace = on; }
    // Writes what is gathered and puts the file in place; false when any
    // write failed. Without it, nothing of the file is kept.
    bool Commit();

    void dxfReal(int gc, double value) const override;
    void dxfInt(int gc, int value) const override;
    void dxfHex(int gc, int value) const override;
    void dxfString(int gc, const char* value) const override;
    void dxfString(int gc, const std::string& value) const override;

private:
    void WriteCode(int gc) const;
    void WriteOut() const;

    mutable QSaveFile m_file;
    mutable std::string m_buffer;
    mutable bool m_failed = false;
    bool m_paperSpace = false;
};
