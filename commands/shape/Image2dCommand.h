#pragma once

#include "commands/framework/CommandBase.h"

#include <QString>

#include <memory>

class Image2dFeature;

namespace QK2Command {

// Places a picture from an image file in a rectangle given by two corners,
// keeping the picture's proportions. The file is chosen at the start; one
// picture is placed per start.
class Image2dCommand : public CommandBase {
public:
    Image2dCommand();
    ~Image2dCommand() override;

    enum ItemId : int { kFirstCorner = 0, kSecondCorner = 1 };

    // Also the rectangle of the embedded-object command: the two corners,
    // the cursor standing in for the one not given yet.
    static void DrawCornerPreview(CommandBase& command);
    // The two corners given: kExecuteDone with them read, kExecuteMoreInput
    // while one is missing, kExecuteRejected when one cannot be read.
    static int ReadCorners(const CommandBase& command, TqGePnt2d& first, TqGePnt2d& second);

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    QString m_path;
    // The chosen file's picture, decoded once when the command starts; a
    // placed feature shares it, so no second copy is made.
    std::unique_ptr<Image2dFeature> m_image;
};

}  // namespace QK2Command
