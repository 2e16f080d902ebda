#pragma once

#include "commands/framework/CommandBase.h"

#include <QString>

#include <memory>

class OleObject2dFeature;

namespace QK2Command {

// Embeds a file of any type as an object shown by its picture, fitted into
// the rectangle of two corners with its proportions kept. The file is
// chosen at the start; one object is placed per start.
class OleObject2dCommand : public CommandBase {
public:
    OleObject2dCommand();
    ~OleObject2dCommand() override;

    enum ItemId : int { kFirstCorner = 0, kSecondCorner = 1 };

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    // The chosen file's content and picture, made once at the start.
    std::unique_ptr<OleObject2dFeature> m_object;
};

}  // namespace QK2Command
