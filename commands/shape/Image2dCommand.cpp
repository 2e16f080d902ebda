/*
 * Places one picture per run between two corners. OnBegin asks for an image file and decodes it
 * into m_image. Execute then reads the corners, fits a copy of the decoded feature into them and
 * adds the copy to the drawing. It needs both m_path and m_image from OnBegin and empties them
 * once the picture is placed. The two static helpers take the command as an argument, so another
 * command with the same two corners can use them too.
 */
#include "commands/shape/Image2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/PointParameterItem.h"
#include "core/vivoru/create/FeatureCreator.h"
#include "core/vivoru/features/Image2dFeature.h"
#include "core/vivoru/tools/ImageTool.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"

#include <QFileInfo>

namespace QK2Command {

namespace {

enum ImageCommandStringId : unsigned {
    kIdsFirstCorner = 10730,
    kIdsSecondCorner = 10731,
    kIdsFirstCornerHelp = 11035,
    kIdsSecondCornerHelp = 11036,
    kIdsChooseImageTitle = 11037,
    kIdsNotAnImage = 11038,
    kIdsFlatRectangle = 50029,
    kIdsDamagedImage = 51300,
};

// The file dialog's type bit of raster pictures (bmp, jpg, png, tif).
constexpr std::uint32_t kImageFileFilter = 0x100000;

}  // namespace

Image2dCommand::Image2dCommand() = default;
Image2dCommand::~Image2dCommand() = default;

void Image2dCommand::CreateParameters() {
    PointParameterItem first;
    AddSingleItemParameter(first, kFirstCorner, kIdsFirstCorner, kIdsFirstCornerHelp);
    PointParameterItem second;
    second.SetBasePointItemId(kFirstCorner);
    AddSingleItemParameter(second, kSecondCorner, kIdsSecondCorner, kIdsSecondCornerHelp);
}

bool Image2dCommand::OnBegin() {
    // Clearing first means that a cancelled dialog or a refused file leaves nothing behind from an
    // earlier run.
    m_path.clear();
    m_image.reset();
    CommandManager* manager = GetManager();
    QString path;
    if (manager == nullptr ||
        manager->RunOpenFileDialog(kImageFileFilter, LoadResString(kIdsChooseImageTitle), path) !=
            platform::kIdOk ||
        path.isEmpty()) {
        return false;
    }
    if (!ImageTool::IsSupportedImageType(path)) {
        CommandManager::ShowMessageBox(LoadResString(kIdsNotAnImage), platform::mb::kOk);
        return false;
    }
    // The header was fine; a damaged body only shows when decoding, which
    // is better found now than after the corners were given.
    m_image = FeatureCreator::LoadImageFeature(path);
    if (m_image == nullptr) {
        CommandManager::ShowMessageBox(
            LoadResString(kIdsDamagedImage).arg(QFileInfo(path).fileName()), platform::mb::kOk);
        return false;
    }
    // The path is stored last, after decoding has succeeded, so a path that is set implies a
    // decoded picture.
    m_path = path;
    return true;
}

int Image2dCommand::Execute(int) {
    if (m_path.isEmpty() || m_image == nullptr) {
        return kExecuteDoneRestart;
    }
    TqGePnt2d first;
    TqGePnt2d second;
    if (const int read = ReadCorners(*this, first, second); read != kExecuteDone) {
        return read;
    }
    // A copy is fitted and added, so m_image keeps its unfitted state and serves again when these
    // corners are refused. CopyObject returns an owner of another type, hence release() hands the
    // raw pointer to the new unique_ptr.
    auto feature = std::unique_ptr<Image2dFeature>(
        static_cast<Image2dFeature*>(m_image->CopyObject().release()));
    if (FeatureCreator::FitImageFeature(*feature, first, second) == 0) {
        return RefuseInput(kIdsFlatRectangle);
    }
    const int added = AddShapeFeature(std::move(feature), kExecuteDoneRestart);
    if (added != kExecuteDone) {
        return added;
    }
    m_image.reset();
    m_path.clear();
    return kExecuteEnd;
}

int Image2dCommand::ReadCorners(const CommandBase& command, TqGePnt2d& first, TqGePnt2d& second) {
    const ParameterItemBase* firstItem = command.FindItemById(kFirstCorner);
    const ParameterItemBase* secondItem = command.FindItemById(kSecondCorner);
    // Missing corners are sorted out before reading, so a rejection below means that a corner was
    // given but could not be turned into a point.
    if (firstItem == nullptr || firstItem->IsEmpty() || secondItem == nullptr ||
        secondItem->IsEmpty()) {
        return kExecuteMoreInput;
    }
    if (!command.GetItemPoint(firstItem, first, 1) ||
        !command.GetItemPoint(secondItem, second, 1)) {
        return kExecuteRejected;
    }
    return kExecuteDone;
}

void Image2dCommand::DrawCornerPreview(CommandBase& command) {
    // An empty corner gives the cursor.
    PointParameterItem firstValue;
    PointParameterItem secondValue;
    TqGePnt2d first;
    TqGePnt2d second;
    // The corners are read by parameter index here, not by item id as in ReadCorners, so a command
    // using this must have them as its first two parameters, in this order.
    if (command.GetParameterValue(0, firstValue) && command.GetItemPoint(&firstValue, first, 1) &&
        command.GetParameterValue(1, secondValue) &&
        command.GetItemPoint(&secondValue, second, 1)) {
        command.DrawRubberbandRectangle(first, second);
    }
}

void Image2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    DrawCornerPreview(*this);
}

}  // namespace QK2Command
