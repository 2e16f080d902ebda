#pragma once

#include "core/vivoru/model/Draw2dDocument.h"

// One undo step around a scope: every change the scope makes to the
// document undoes and redoes together.
class ScopedUndoOperation {
public:
    explicit ScopedUndoOperation(Draw2dDocument& document) : m_document(document) {
        m_document.BeginUndoOperation();
    }
    ~ScopedUndoOperation() { m_document.EndUndoOperation(); }
    ScopedUndoOperation(const ScopedUndoOperation&) = delete;
    ScopedUndoOperation& operator=(const ScopedUndoOperation&) = delete;

private:
    Draw2dDocument& m_document;
};
