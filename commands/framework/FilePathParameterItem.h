#pragma once

#include "commands/framework/ParameterItemBase.h"

namespace QK2Command {

// A file path; an empty path given as a value is still a value.
class FilePathParameterItem : public ParameterItemBase {
public:
    FilePathParameterItem() : ParameterItemBase(kItemFilePath) {}

    bool GetPath(QString& path) const;
    bool SetPath(const QString& path);

    bool IsFilePathItem() const override { return true; }
    bool SetValueFrom(const ParameterItemBase& source) override;
    void Copy(const ParameterItemBase& source) override;
    bool IsEqual(const ParameterItemBase& other) const override;

private:
    QString m_path;
};

}  // namespace QK2Command
