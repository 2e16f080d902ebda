#pragma once

#include <QString>
#include <QtGlobal>

class QDataStream;

namespace platform {

// The framework's binary archive over a QDataStream: little-endian 32-bit
// integers and the framework's length-prefixed strings, so that blobs other
// programs of the family wrote read back byte for byte. Reads are checked:
// after a short or malformed read IsOk() is false and every later read fails.
class FrameworkArchive {
public:
    enum class Mode { Store, Load };

    // The stream is switched to little-endian; it must outlive the archive.
    FrameworkArchive(QDataStream& stream, Mode mode);

    bool IsStoring() const { return m_mode == Mode::Store; }
    bool IsLoading() const { return m_mode == Mode::Load; }
    bool IsOk() const;

    void WriteInt32(qint32 value);
    bool ReadInt32(qint32& value);

    // Strings are written as UTF-16 with the Unicode marker (FF FE FF) and the
    // length in the shortest form: one byte below 255, FF + 16 bits below
    // 0xFFFE, FF FF FF + 32 bits otherwise. Reading also takes the older
    // 8-bit form (Latin-1 here).
    void WriteString(const QString& text);
    bool ReadString(QString& text);

    // A reader found the data malformed: the archive fails from here on.
    void Fail();

private:
    bool ReadLength(quint32& length, bool& unicode);

    QDataStream& m_stream;
    Mode m_mode;
    bool m_failed = false;
};

}  // namespace platform
