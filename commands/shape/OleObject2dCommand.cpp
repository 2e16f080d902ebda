/*
 * Embeds a chosen file in the drawing, scaled to fit between two corner points. OnBegin asks for
 * the file, reads it whole and builds a template in m_object; Execute then reads both corners,
 * sizes a copy of that template and adds the copy to the document. The template is kept through a
 * refused attempt and dropped after a copy has been added, which also ends the command. Reading
 * the corners and drawing the preview are left to Image2dCommand.
 */
#include "commands/shape/OleObject2dCommand.h"

#include "commands/framework/CommandManager.h"
#include "commands/framework/EmbeddedObjectOpener.h"
#include "commands/framework/PointParameterItem.h"
#include "commands/shape/Image2dCommand.h"
#include "core/vivoru/features/OleObject2dFeature.h"
#include "core/vivoru/tools/FileTool.h"
#include "platform/LoadResString.h"
#include "platform/MessageBox.h"
#include "platform/WaitCursor.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace QK2Command {

namespace {

enum OleObjectCommandStringId : unsigned {
    kIdsObjectNotCreated = 804,
    kIdsFirstCorner = 10730,
    kIdsSecondCorner = 10731,
    kIdsFirstCornerHelp = 11084,
    kIdsSecondCornerHelp = 11085,
    kIdsOwnDocumentFile = 11086,
    kIdsFlatRectangle = 50029,
    kIdsChooseObjectTitle = 51307,
    kIdsFileNotRead = 51311,
};

constexpr std::uint32_t kAllFilesFilter = 0x1;
constexpr double kCornerTolerance = 1e-7;
constexpr double kSmallestFitScale = 1e-10;

}  // namespace

OleObject2dCommand::OleObject2dCommand() = default;
OleObject2dCommand::~OleObject2dCommand() = default;

void OleObject2dCommand::CreateParameters() {
    PointParameterItem first;
    AddSingleItemParameter(first, kFirstCorner, kIdsFirstCorner, kIdsFirstCornerHelp);
    PointParameterItem second;
    second.SetBasePointItemId(kFirstCorner);
    AddSingleItemParameter(second, kSecondCorner, kIdsSecondCorner, kIdsSecondCornerHelp);
}

bool OleObject2dCommand::OnBegin() {
    // Cleared first, so that a cancelled or failed start leaves no object from an earlier one for
    // Execute to place.
    m_object.reset();
    CommandManager* manager = GetManager();
    QString path;
    if (manager == nullptr ||
        manager->RunOpenFileDialog(kAllFilesFilter, LoadResString(kIdsChooseObjectTitle), path) !=
            platform::kIdOk ||
        path.isEmpty()) {
        return false;
    }
    // The program's own drawings go in as drawings, not as opaque objects.
    const int type = FileTool::GetFileType(path);
    // A range test: it relies on the FileTool types from kDocumentFile to kOldBackupFile being
    // consecutive, so a type inserted between them is refused too.
    if (type >= FileTool::kDocumentFile && type <= FileTool::kOldBackupFile) {
        CommandManager::ShowMessageBox(LoadResString(kIdsOwnDocumentFile), platform::mb::kOk);
        return false;
    }
    QFile file(path);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
    }
    // readAll reports a failure only through error(), so a partly read file is caught here; an
    // empty file that reads without error goes on.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        CommandManager::ShowMessageBox(
            LoadResString(kIdsFileNotRead).arg(QFileInfo(path).fileName()), platform::mb::kOk);
        return false;
    }
    platform::WaitCursor wait;
    m_object = std::make_unique<OleObject2dFeature>();
    EmbeddedObjectOpener::SetObjectContent(*m_object, bytes, QFileInfo(path).fileName());
    return true;
}

int OleObject2dCommand::Execute(int) {
    if (GetManager() == nullptr || GetManager()->GetActiveViewWnd() == nullptr ||
        m_object == nullptr) {
        return kExecuteDoneRestart;
    }
    TqGePnt2d first;
    TqGePnt2d second;
    if (const int read = Image2dCommand::ReadCorners(*this, first, second); read != kExecuteDone) {
        return read;
    }
    const double width = std::fabs(first.X() - second.X());
    const double height = std::fabs(first.Y() - second.Y());
    if (first.IsEqual(second, kCornerTolerance) || width < kCornerTolerance ||
        height < kCornerTolerance) {
        return RefuseInput(kIdsFlatRectangle);
    }
    // The smaller ratio keeps the proportions and fits both ways: corners (0,0) and (100,50) with
    // a natural size of 40 by 40 give min(1.25, 2.5) = 1.25, an object of 50 by 50.
    const double scale =
        std::min(height / m_object->GetNaturalHeight(), width / m_object->GetNaturalWidth());
    // Negated so that a NaN scale is refused along with one that is too small.
    if (!(scale >= kSmallestFitScale)) {
        return kExecuteDoneRestart;
    }
    auto feature = std::unique_ptr<OleObject2dFeature>(
        static_cast<OleObject2dFeature*>(m_object->CopyObject().release()));
    // The smaller x and y make the corners' order irrelevant; room left over by the fit lies
    // towards larger x or y.
    if (feature->SetPoint(
            TqGePnt2d(std::min(first.X(), second.X()), std::min(first.Y(), second.Y()))) == 0 ||
        feature->SetWidth(m_object->GetNaturalWidth() * scale) == 0 ||
        feature->SetHeight(m_object->GetNaturalHeight() * scale) == 0) {
        CommandManager::ShowMessageBox(LoadResString(kIdsObjectNotCreated), platform::mb::kOk);
        return kExecuteDoneRestart;
    }
    feature->SetReservedValue(0);
    feature->SetItemFlag(1);
    feature->SetItemNumber(8);
    const int added = AddShapeFeature(std::move(feature), kExecuteDoneRestart);
    if (added != kExecuteDone) {
        return added;
    }
    m_object.reset();
    return kExecuteEnd;
}

void OleObject2dCommand::DrawPreview(const QPoint&, const TqGePnt2d&, const TqGePnt2d&, unsigned) {
    Image2dCommand::DrawCornerPreview(*this);
}

}  // namespace QK2Command
