/*
 * Breaks a hatch into plain features and hands them one by one to a receiver callback. The
 * boundary curves come first, redrawn with the hatch's region colour, line type and width; for a
 * user pattern its lines or shape tiles follow, clipped to the outer region less the inner ones.
 * Parts gather in one list and are delivered only at the end, so a pattern that fails or grows
 * past kMaxHatchParts answers 0 before the receiver has been called. Both clipping helpers work on
 * polygons sampled from the regions, with the outer outline at index 0.
 */
#include "core/vivoru/edit/FeatureResolver.h"

#include "core/tqconvoc/TqGeometryTool.h"
#include "core/tqge/TqArrayOfGeEntity2d.h"
#include "core/tqge/TqArrayOfGePnt2d.h"
#include "core/vivoru/features/Hatch2dFeature.h"
#include "core/vivoru/features/Line2dFeature.h"
#include "core/vivoru/features/PointMarker2dFeature.h"
#include "core/vivoru/features/Region2dFeature.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/tables/HatchPatternTable.h"
#include "core/vivoru/tables/LineHatchPattern.h"
#include "core/vivoru/tables/ShapeHatchPattern.h"
#include "core/vivoru/tools/ConvertFeatureToGeom2d.h"
#include "core/vivoru/tools/ConvertGeom2dToFeature.h"
#include "core/vivoru/view/HatchGeometry.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The area's outlines are sampled this finely, relative to its size.
constexpr double kRelativeChord = 1e-6;

// The layer comes from the hatch, whichever layer the source was on. Colour, line type and width
// stay as copied; ResolveHatchFeature overrides them for boundary members but not for pattern
// features.
std::unique_ptr<Feature2dBase> Part(const Feature2dBase& source, const Hatch2dFeature& hatch) {
    std::unique_ptr<Feature2dBase> part = source.CopyObject(kCopyBase | kCopyGeometry);
    part->SetRecordID(kNoRecord);
    part->SetLayerID(hatch.GetLayerID());
    return part;
}

// The pieces of the segment a-b inside the area (even-odd over every
// outline), as parameter pairs along it.
std::vector<std::pair<double, double>> InsidePieces(const TqGePnt2d& a, const TqGePnt2d& b,
                                                    const std::vector<TqArrayOfGePnt2d>& outlines) {
    // The two ends count as cuts, so a segment that crosses no outline still gives one interval to
    // probe.
    std::vector<double> cuts{0.0, 1.0};
    const double dx = b.X() - a.X();
    const double dy = b.Y() - a.Y();
    for (const TqArrayOfGePnt2d& outline : outlines) {
        const int n = outline.Length();
        for (int i = 0; i < n; ++i) {
            const TqGePnt2d& p = outline[i];
            const TqGePnt2d& q = outline[(i + 1) % n];
            const double ex = q.X() - p.X();
            const double ey = q.Y() - p.Y();
            const double denominator = dx * ey - dy * ex;
            // Parallel edges and edges of no length give exactly zero here and would divide by
            // zero below.
            if (denominator == 0.0) {
                continue;
            }
            // Solves a + t(b - a) = p + u(q - p). With a (0,0), b (10,0) and an edge from (4,-1)
            // to (4,3), the denominator is 40, t is 16/40 = 0.4 and u is 10/40 = 0.25: they meet
            // at (4,0).
            const double t = ((p.X() - a.X()) * ey - (p.Y() - a.Y()) * ex) / denominator;
            const double u = ((p.X() - a.X()) * dy - (p.Y() - a.Y()) * dx) / denominator;
            // The range of u is half open so that a vertex shared by two edges is cut by the edge
            // that starts there, not by both. The ends of t are left out because 0 and 1 are
            // already in the list.
            if (t > 0.0 && t < 1.0 && u >= 0.0 && u < 1.0) {
                cuts.push_back(t);
            }
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<std::pair<double, double>> pieces;
    for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
        // No crossing lies between neighbouring cuts, so the midpoint speaks for the whole
        // interval.
        const double middle = (cuts[i] + cuts[i + 1]) / 2.0;
        const TqGePnt2d probe(a.X() + dx * middle, a.Y() + dy * middle);
        // Counts the outlines around the probe: 1 is the plain area, 2 is inside an island and
        // stays empty, 3 is an island within an island and is drawn again.
        int inside = 0;
        for (const TqArrayOfGePnt2d& outline : outlines) {
            inside += TqGeometryTool::JudgePointInPolygon(outline, probe, 0.0) != 0 ? 1 : 0;
        }
        if (inside % 2 == 1 && cuts[i + 1] > cuts[i]) {
            // Joins pieces that meet at a cut where the line only touched an outline. The exact
            // comparison holds because both values come from the same sorted list.
            if (!pieces.empty() && pieces.back().second == cuts[i]) {
                pieces.back().second = cuts[i + 1];
            } else {
                pieces.emplace_back(cuts[i], cuts[i + 1]);
            }
        }
    }
    return pieces;
}

// Pieces of the curve inside the outer outline and outside every island.
void TrimToArea(const TqGeEntity2d& curve, const std::vector<TqArrayOfGePnt2d>& outlines,
                std::vector<std::unique_ptr<TqGeEntity2d>>& kept) {
    TqArrayOfGeEntity2d inside;
    // An answer of 1 keeps the whole curve and 2 keeps the parts collected in inside; with any
    // other answer nothing is left for the islands to trim.
    const int placed = TqGeometryTool::TrimCurve(curve, outlines.front(), inside);
    std::vector<std::unique_ptr<TqGeEntity2d>> pieces;
    if (placed == 1) {
        pieces.push_back(curve.Copy());
    } else if (placed == 2) {
        for (int i = 0; i < inside.Length(); ++i) {
            pieces.push_back(inside[i]->Copy());
        }
    }
    // Each island trims what the earlier ones left. A piece answering 0 passes on whole, one
    // answering 2 passes on its outside parts, and any other answer drops it.
    for (std::size_t island = 1; island < outlines.size(); ++island) {
        std::vector<std::unique_ptr<TqGeEntity2d>> outside;
        for (const std::unique_ptr<TqGeEntity2d>& piece : pieces) {
            TqArrayOfGeEntity2d in;
            TqArrayOfGeEntity2d out;
            const int where = TqGeometryTool::TrimCurve(*piece, outlines[island], in, out);
            if (where == 0) {
                outside.push_back(piece->Copy());
            } else if (where == 2) {
                for (int i = 0; i < out.Length(); ++i) {
                    outside.push_back(out[i]->Copy());
                }
            }
        }
        pieces = std::move(outside);
    }
    for (std::unique_ptr<TqGeEntity2d>& piece : pieces) {
        kept.push_back(std::move(piece));
    }
}

}  // namespace

int FeatureResolver::ResolveHatchFamily(const DrawingFeatureBase* drawing,
                                        const Feature2dBase& feature, ResolveReceiver receiver,
                                        void* userData) {
    // Without the document a user pattern cannot be found: such hatches
    // answer 0 rather than lose their pattern.
    return ResolveHatchFeature(nullptr, drawing, static_cast<const Hatch2dFeature*>(&feature),
                               receiver, userData);
}

// Answers 1 once the receiver has accepted each part, 0 on refused input, a pattern that cannot be
// found or laid out, too many parts, or a receiver that stops. The parts belong to a local list
// and die on return, so a receiver must copy whatever it wants to keep.
int FeatureResolver::ResolveHatchFeature(const Draw2dDocument* document,
                                         const DrawingFeatureBase* drawing,
                                         const Hatch2dFeature* hatch, ResolveReceiver receiver,
                                         void* userData, const void* /*reserved*/) {
    if (hatch == nullptr || receiver == nullptr || hatch->IsValidRegion() == 0) {
        return 0;
    }
    // Stays null for a hatch that is not of the user type; only its boundary is then delivered.
    const HatchPatternBase* pattern = nullptr;
    if (hatch->GetHatchType() == Hatch2dFeature::kHatchTypeUser) {
        pattern = document != nullptr
                      ? document->GetHatchPatternTable()->GetHatchPattern(hatch->GetPatternID())
                      : nullptr;
        if (pattern == nullptr) {
            return 0;
        }
    }
    std::vector<std::unique_ptr<Feature2dBase>> parts;
    // The outer region must come first: outlines is filled in this order and TrimToArea takes its
    // front as the outer one.
    std::vector<const Region2dFeature*> regions{hatch->GetOuterRegion()};
    for (int i = 0; i < hatch->GetInnerRegionCount(); ++i) {
        regions.push_back(hatch->GetInnerRegion(i));
    }
    for (const Region2dFeature* region : regions) {
        for (int i = 0; i < region->GetFeatureCount(); ++i) {
            std::unique_ptr<Feature2dBase> part = Part(*region->GetFeature(i), *hatch);
            part->SetColorNo(hatch->GetRegionColorNo());
            part->SetLineTypeNo(hatch->GetRegionLineTypeNo());
            part->SetLineWidthNo(hatch->GetRegionLineWidthNo());
            parts.push_back(std::move(part));
        }
    }

    if (pattern != nullptr) {
        TqGeBndBox2d box;
        hatch->GetBox(box);
        // The tolerance grows with the hatch: a box of 200 by 100 gives 200 * 1e-6 = 0.0002.
        const double chord = std::max(box.GetWidth(), box.GetHeight()) * kRelativeChord;
        std::vector<TqArrayOfGePnt2d> outlines(regions.size());
        for (std::size_t i = 0; i < regions.size(); ++i) {
            regions[i]->GetPolygon(outlines[i], chord);
        }
        const TqGeGTrsf2d patternToLocal = HatchGeometry::GetPatternToLocal(*hatch);
        // What the boundary leaves of the limit. The inner min keeps the unsigned subtraction from
        // wrapping round to a huge number when the boundary alone exceeds the limit; room is then
        // 0.
        const std::size_t room = kMaxHatchParts - std::min(kMaxHatchParts, parts.size());
        if (!pattern->IsShapeHatchPattern()) {
            const auto& lines = static_cast<const LineHatchPattern&>(*pattern);
            std::vector<HatchGeometry::PatternLine> families;
            if (!HatchGeometry::GetPatternLines(lines, patternToLocal, box, room, families)) {
                return 0;
            }
            for (const HatchGeometry::PatternLine& family : families) {
                const LineHatchPatternLineItem& item = lines.GetLineItem(family.item);
                const double dx = family.end.X() - family.start.X();
                const double dy = family.end.Y() - family.start.Y();
                // The pairs are fractions of the family line: from (0,0) to (10,0), the pair 0.2
                // and 0.5 gives a line from (2,0) to (5,0).
                for (const auto& [t0, t1] : InsidePieces(family.start, family.end, outlines)) {
                    auto line = std::make_unique<Line2dFeature>();
                    if (line->SetPoint(
                            TqGePnt2d(family.start.X() + dx * t0, family.start.Y() + dy * t0),
                            TqGePnt2d(family.start.X() + dx * t1, family.start.Y() + dy * t1)) ==
                        0) {
                        continue;
                    }
                    line->SetColorNo(item.GetColorNo());
                    line->SetLineTypeNo(item.GetLineTypeNo());
                    line->SetLineWidthNo(item.GetLineWidthNo());
                    line->SetLayerID(hatch->GetLayerID());
                    parts.push_back(std::move(line));
                    // Tested after each line, because islands can cut one pattern line into
                    // several parts and room does not count those.
                    if (parts.size() > kMaxHatchParts) {
                        return 0;
                    }
                }
            }
        } else {
            const auto& shape = static_cast<const ShapeHatchPattern&>(*pattern);
            std::vector<TqGeGTrsf2d> tiles;
            const std::size_t features = static_cast<std::size_t>(shape.GetFeatureCount());
            // Each tile places all the shape's features, so room is shared out: 1000 parts with 3
            // features allow 333 tiles. The max still allows one tile when room is smaller than
            // the feature count, and the test for zero features prevents a division by zero.
            if (features > 0 &&
                !HatchGeometry::GetPatternTiles(shape, patternToLocal, box,
                                                std::max<std::size_t>(room / features, 1), tiles)) {
                return 0;
            }
            // Length of the transform's first column, which a rotation does not change: entries 3
            // and 4 give a scale of 5.
            const double markerScale =
                std::hypot(patternToLocal.Value(1, 1), patternToLocal.Value(2, 1));
            for (const TqGeGTrsf2d& tile : tiles) {
                for (int i = 0; i < shape.GetFeatureCount(); ++i) {
                    std::unique_ptr<Feature2dBase> placed = Part(shape.GetFeature(i), *hatch);
                    if (!placed->Transform(tile, markerScale)) {
                        continue;
                    }
                    // A marker has no curve to trim, so it is kept or dropped whole by its point.
                    if (placed->GetFeatureType() == kFeaturePointMarker) {
                        const auto& marker = static_cast<const PointMarker2dFeature&>(*placed);
                        if (hatch->IsInsideArea(marker.GetPoint(), chord)) {
                            parts.push_back(std::move(placed));
                        }
                        continue;
                    }
                    const std::unique_ptr<TqGeEntity2d> curve =
                        ConvertFeatureToGeom2d::Convert(placed.get());
                    if (curve == nullptr) {
                        continue;
                    }
                    std::vector<std::unique_ptr<TqGeEntity2d>> kept;
                    TrimToArea(*curve, outlines, kept);
                    for (const std::unique_ptr<TqGeEntity2d>& piece : kept) {
                        std::unique_ptr<Feature2dBase> trimmed =
                            ConvertGeom2dToFeature::Convert(*piece);
                        if (trimmed != nullptr) {
                            // The converted piece is built from geometry alone; its base values
                            // come from the placed feature, which already carries the hatch's
                            // layer.
                            trimmed->CopyBase(placed.get());
                            parts.push_back(std::move(trimmed));
                        }
                    }
                    if (parts.size() > kMaxHatchParts) {
                        return 0;
                    }
                }
            }
        }
    }

    for (const std::unique_ptr<Feature2dBase>& part : parts) {
        // A 0 stops the delivery, but the parts already handed over are not taken back.
        if (receiver(drawing, part.get(), userData) == 0) {
            return 0;
        }
    }
    return 1;
}
