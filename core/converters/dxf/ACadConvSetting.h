#pragma once

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawingFeatureBase.h"
#include "core/vivoru/model/ViVoruTypes.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

// The DXF/DWG converter's settings. The program keeps one for the run, fills
// it from the user's profile and edits it in the converter settings sheet, so
// the class lives wholly in its header: the program uses it without loading
// the converter library. Members carry the names of the profile values they
// are stored under.
class ACadConvSetting {
public:
    // ---- reading ("DwgLoad")
    double DefLineWidth = 0.25;  // mm, for lines without a width
    std::int32_t WhiteIsChagedQKBlack = 1;
    std::int32_t ResolveDimensionRead = 0;
    std::int32_t ResolveLeader = 0;
    std::int32_t ConvWPolylineToHatch = 1;
    std::int32_t AdjustmentTextHightRead = 0;
    std::int32_t AdjustmentTextHightFacterAutoRead = 1;
    double TextHiFacterRead = 1.0;
    std::int32_t ResolveMtext = 0;
    std::int32_t HatchTransparency = 0;  // 0 to 100
    std::int32_t BlockNameWithFileName = 0;
    std::int32_t ModelSpaceOnlyRead = 0;
    std::int32_t PaperType = 3;        // 0 A0 .. 4 A4, 5 free size
    std::int32_t PaperOrientType = 1;  // 0 portrait, 1 landscape
    double PaperSizeX = 420.0;
    double PaperSizeY = 297.0;
    std::int32_t AutoScale = 1;
    double ScaleNumerator = 1.0;
    double ScaleDenominator = 1.0;
    std::int32_t PartLayoutOrgPointType = 0;
    double PaperMarginX = 10.0;
    double PaperMarginY = 10.0;

    // ---- writing ("DwgSave")
    // 0 every drawing; 1 the active drawing only.
    std::int32_t QKDrawingSaveType = 0;
    // Index of kDxfVersionCount versions, newest first.
    std::int32_t DwgSaveVer = 0;
    std::int32_t QKBlackIsChagedWhite = 1;
    std::int32_t ResolveDimensionWrite = 0;
    std::int32_t UseMsGothicForHorizonText = 0;
    std::int32_t AdjustmentTextHightWrite = 0;
    std::int32_t AdjustmentTextHightFacterAutoWrite = 1;
    double TextHiFacterWrite = 1.0;
    // 20 BMP, 21 JPEG, 22 PNG, 23 TIFF.
    std::int32_t ImageFileType = 22;

    // ---- set by the program for one write
    RecordId DrawingID = kNoRecord;
    std::int32_t IsDxf = 1;

    static constexpr int kDxfVersionCount = 2;  // 0 AutoCAD 2000 DXF, 1 R12 DXF

    // The default line widths the read page lists, numbered from 1.
    static constexpr std::array<double, 9> kDefaultLineWidths = {0.13, 0.18, 0.25, 0.35, 0.5,
                                                                 0.7,  1.0,  1.4,  2.0};
    // The number (1-based) of the listed width nearest to width.
    static int ConvertDefaultLineWidthNo(double width) {
        int best = 1;
        for (int i = 0; i < static_cast<int>(kDefaultLineWidths.size()); ++i) {
            if (std::fabs(kDefaultLineWidths[i] - width) <
                std::fabs(kDefaultLineWidths[best - 1] - width)) {
                best = i + 1;
            }
        }
        return best;
    }
    // The width of a list number; numbers outside the list give the nearest end.
    static double ConvertDefaultLineWidth(int number) {
        const int last = static_cast<int>(kDefaultLineWidths.size());
        return kDefaultLineWidths[number < 1 ? 0 : (number > last ? last - 1 : number - 1)];
    }

    // Before a read: forgets what the previous read reported.
    void InitDxfToTqOptions() {
        m_activeDrawingName.clear();
        m_drawingNames.clear();
        m_skippedEntities.clear();
    }
    // Before a write: the drawing to write defaults to the active one.
    void InitTqToDwgOptions(const Draw2dDocument* document) {
        DrawingID = document != nullptr ? document->GetActiveDrawingID() : kNoRecord;
    }

    // What a read made: the drawing to activate and the drawings to show as
    // tabs, in the file's order.
    const QString& GetActiveDrawingFeatureName() const { return m_activeDrawingName; }
    void GetDrawingFeatureNameArray(QStringList& names) const { names = m_drawingNames; }
    void SetReadDrawings(const QString& active, const QStringList& names) {
        m_activeDrawingName = active;
        m_drawingNames = names;
    }

    // What a read left out as damaged: entity types (the file's names, empty
    // for groups outside any entity) with their counts, in the order met.
    using SkippedEntities = std::vector<std::pair<QString, int>>;
    const SkippedEntities& GetSkippedEntities() const { return m_skippedEntities; }
    void SetSkippedEntities(SkippedEntities skipped) { m_skippedEntities = std::move(skipped); }
    // The inserts a read drew only in part, because their nested and
    // repeated blocks would have made more features than limit, a bound a
    // file of its size is given.
    int GetCutInsertCount() const { return m_cutInserts; }
    long long GetExpansionLimit() const { return m_expansionLimit; }
    void SetCutInserts(int count, long long limit) {
        m_cutInserts = count;
        m_expansionLimit = limit;
    }

    // The font given to texts whose font this system lacks.
    const QString& GetSubstituteFontName() const { return m_substituteFont; }
    void SetSubstituteFontName(const QString& name) { m_substituteFont = name; }

    // The file kind of the images written beside a drawing.
    int GetImageFileType() const { return ImageFileType; }

private:
    QString m_activeDrawingName;
    QStringList m_drawingNames;
    SkippedEntities m_skippedEntities;
    int m_cutInserts = 0;
    long long m_expansionLimit = 0;
    QString m_substituteFont;
};
