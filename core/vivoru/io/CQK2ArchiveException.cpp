/*
 * Turns the stored cause into a fixed English text; a cause other than the two named here reads as
 * corrupt or truncated.
 */
#include "core/vivoru/io/CQK2ArchiveException.h"

CQK2ArchiveException::~CQK2ArchiveException() = default;

const char* CQK2ArchiveException::what() const noexcept {
    switch (m_cause) {
        case kNewerVersion:
            return "document written by a newer format version";
        case kNotDocument:
            return "not a document stream";
        default:
            return "corrupt or truncated document stream";
    }
}
