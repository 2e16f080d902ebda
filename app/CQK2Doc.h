#pragma once

#include "platform/Document.h"

#include <QString>

// The program's document. For now only the operations the document template
// needs; it gains its drawing model and native file later.
class CQK2Doc : public platform::Document {
    Q_OBJECT

public:
    CQK2Doc();
    ~CQK2Doc() override;

    // Makes the document a new untitled one from the contents of a template
    // file; false after telling the user why not.
    virtual bool OpenTemplateAsUntitled(const QString& path);
    // Reading drawings comes with the native file: until then the user is
    // told so, rather than getting an empty document named after the file.
    bool OnOpenDocument(const QString& path) override;
};
