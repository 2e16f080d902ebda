#pragma once

#include "platform/DocTemplate.h"

#include <QString>

#include <functional>
#include <memory>

class CQK2Doc;

// The program's one document template. Besides the framework's behaviour it
// opens a template file as a new untitled document, and a recovery copy
// without putting it into the recent-file list.
class CQK2MultiDocTemplate : public platform::MultiDocTemplate {
public:
    using CQK2DocFactory = std::function<std::unique_ptr<CQK2Doc>()>;

    CQK2MultiDocTemplate(unsigned resourceId, CQK2DocFactory createDocument,
                         FrameFactory createFrame, InitialUpdateHook initialUpdate = {});
    ~CQK2MultiDocTemplate() override;

    // A new untitled document with the template file's contents; null on
    // failure (reported).
    CQK2Doc* OpenTemplateAsUntitled(const QString& path, bool makeVisible);
    // Opens the file as usual, the path becoming the document's without going
    // into the recent-file list; an empty path makes a new untitled document.
    CQK2Doc* OpenRecoveryCopy(const QString& path, bool makeVisible);
};
