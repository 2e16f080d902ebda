/*
 * Checks the command table against fixed expectations: its length, ids, identifiers, name string
 * ids and the class record behind each entry. The helpers walk the table up to the entry whose
 * commandId is 0 and hand out pointers into it, so the tests read the table itself and can compare
 * record addresses. A second table, written out here by class name, supplies a type test per
 * class, and one test joins the two by creating a command from each entry's record. The last test
 * carries the string ids over to two language libraries and looks the names up there.
 */
#include "commands/annotation/AngularDimension2dCommand.h"
#include "commands/annotation/ArcDimension2dCommand.h"
#include "commands/annotation/Balloon2dCommand.h"
#include "commands/annotation/ContinueAngularDimension2dCommand.h"
#include "commands/annotation/ContinueLinearDimension2dCommand.h"
#include "commands/annotation/DiameterDimension2dCommand.h"
#include "commands/annotation/Hatch2dCommand.h"
#include "commands/annotation/HatchPattern2dCommand.h"
#include "commands/annotation/Lead2dCommand.h"
#include "commands/annotation/LinearDimension2dCommand.h"
#include "commands/annotation/RadiusDimension2dCommand.h"
#include "commands/annotation/Text2dCommand.h"
#include "commands/annotation/Tolerance2dCommand.h"
#include "commands/framework/CommandBase.h"
#include "commands/framework/CommandInfo.h"
#include "commands/modify/AddInManagerCommand.h"
#include "commands/modify/Adjust2dCommand.h"
#include "commands/modify/AroundCatcher2dCommand.h"
#include "commands/modify/Attribute2dCommand.h"
#include "commands/modify/Chamfer2dCommand.h"
#include "commands/modify/ChangeFeatureSetting2dCommand.h"
#include "commands/modify/ChangeImageFeatureSetting2dCommand.h"
#include "commands/modify/ChangeOleObjectFeatureSetting2dCommand.h"
#include "commands/modify/ClipboardCopy2dCommand.h"
#include "commands/modify/ClipboardPaste2dCommand.h"
#include "commands/modify/ColorSettingCommand.h"
#include "commands/modify/CopyFeatureSetting2dCommand.h"
#include "commands/modify/Delete2dCommand.h"
#include "commands/modify/Divide2dCommand.h"
#include "commands/modify/DrawSettingCommand.h"
#include "commands/modify/Drawing2dCommand.h"
#include "commands/modify/FeatureSettingCommand.h"
#include "commands/modify/Fillet2dCommand.h"
#include "commands/modify/GridSettingCommand.h"
#include "commands/modify/HatchPatternSettingCommand.h"
#include "commands/modify/LineTypeSettingCommand.h"
#include "commands/modify/LineWidthSettingCommand.h"
#include "commands/modify/MeasureAngle2dCommand.h"
#include "commands/modify/MeasureArea2dCommand.h"
#include "commands/modify/MeasureCoordinates2dCommand.h"
#include "commands/modify/MeasureLength2dCommand.h"
#include "commands/modify/Move2dCommand.h"
#include "commands/modify/MoveCut2dCommand.h"
#include "commands/modify/MoveMirror2dCommand.h"
#include "commands/modify/Offset2dCommand.h"
#include "commands/modify/OptionsCommand.h"
#include "commands/modify/PartLayout2dCommand.h"
#include "commands/modify/PrintRangeSettingCommand.h"
#include "commands/modify/PropertyEdit2dCommand.h"
#include "commands/modify/RectangleArrangeCopy2dCommand.h"
#include "commands/modify/Resolve2dCommand.h"
#include "commands/modify/ResolvePolyline2dCommand.h"
#include "commands/modify/RotateArrangeCopy2dCommand.h"
#include "commands/modify/SaveFeatureSetting2dCommand.h"
#include "commands/modify/SelectionFilterCommand.h"
#include "commands/modify/Stretch2dCommand.h"
#include "commands/modify/TextEdit2dCommand.h"
#include "commands/modify/Trim2dCommand.h"
#include "commands/modify/UndoCommand.h"
#include "commands/modify/UserOrigin2dCommand.h"
#include "commands/shape/AngledLine2dCommand.h"
#include "commands/shape/Arc2dCommand.h"
#include "commands/shape/ArcOf2Point2dCommand.h"
#include "commands/shape/ArcOf2Tangent2dCommand.h"
#include "commands/shape/ArcOf3Point2dCommand.h"
#include "commands/shape/ArcOf3Tangent2dCommand.h"
#include "commands/shape/ArcOfTangent2dCommand.h"
#include "commands/shape/BSplineCurve2dCommand.h"
#include "commands/shape/Circle2dCommand.h"
#include "commands/shape/CircleOf2Point2dCommand.h"
#include "commands/shape/CircleOf2Tangent2dCommand.h"
#include "commands/shape/CircleOf3Point2dCommand.h"
#include "commands/shape/CircleOf3Tangent2dCommand.h"
#include "commands/shape/CircleOfTangent2dCommand.h"
#include "commands/shape/DivisionPointMarker2dCommand.h"
#include "commands/shape/DrawComponent2dCommand.h"
#include "commands/shape/DrawComponentRegisterCommand.h"
#include "commands/shape/DrawGroup2dCommand.h"
#include "commands/shape/Ellipse2dCommand.h"
#include "commands/shape/EllipseArc2dCommand.h"
#include "commands/shape/HorizontalVerticalLine2dCommand.h"
#include "commands/shape/Image2dCommand.h"
#include "commands/shape/InfiniteLine2dCommand.h"
#include "commands/shape/IntersectionPointMarker2dCommand.h"
#include "commands/shape/Line2dCommand.h"
#include "commands/shape/MultiLine2dCommand.h"
#include "commands/shape/OleObject2dCommand.h"
#include "commands/shape/ParallelLine2dCommand.h"
#include "commands/shape/PerpendicularLine2dCommand.h"
#include "commands/shape/PointMarker2dCommand.h"
#include "commands/shape/Polygon2dCommand.h"
#include "commands/shape/Polyline2dCommand.h"
#include "commands/shape/PolylineIndividual2dCommand.h"
#include "commands/shape/Rectangle2dCommand.h"
#include "commands/shape/RelativePointMarker2dCommand.h"
#include "commands/shape/Tangent2Line2dCommand.h"
#include "commands/shape/TangentLine2dCommand.h"
#include "platform/LanguageLibrary.h"

#include <gtest/gtest.h>

#include <QString>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

using namespace QK2Command;
using platform::LanguageLibrary;

namespace {

// The walk has no bound other than the entry with commandId 0, which is left out of the result.
// The vector keeps table order, so element 0 is what the tests below call entry 1. It is built
// anew on each call, but its pointers lead into the table and not to copies.
std::vector<const CommandInfo*> Entries() {
    std::vector<const CommandInfo*> entries;
    for (const CommandInfo* info = GetCommandInfoTable(); info->commandId != 0; ++info) {
        entries.push_back(info);
    }
    return entries;
}

// A linear search in which the first match wins. Comparing a std::string with a const char*
// compares the characters, not the addresses. An unknown identifier gives null, which the chamfer
// test also uses as the expected answer for a spelling that must not be registered.
const CommandInfo* FindByIdentifier(const std::string& identifier) {
    for (const CommandInfo* info : Entries()) {
        if (identifier == info->identifier) {
            return info;
        }
    }
    return nullptr;
}

// Works like FindByIdentifier, with null for an unknown id. Searching for 0 gives null too,
// because Entries() stops before the entry that carries it.
const CommandInfo* FindById(unsigned id) {
    for (const CommandInfo* info : Entries()) {
        if (info->commandId == id) {
            return info;
        }
    }
    return nullptr;
}

// The answer is false for a null pointer, and true for a class derived from Command as well as for
// Command itself. Each instantiation has the same signature whatever the class, which is what
// allows its address to be stored in a plain function pointer.
template <class Command>
bool IsA(const CommandBase* command) {
    return dynamic_cast<const Command*>(command) != nullptr;
}

// Ties a class name, as the class records spell it, to the type test for that class. The name in a
// record is only text, so this pairing is what lets a test prove that the object created really
// has the type the name promises.
struct ClassCheck {
    const char* className;
    bool (*isA)(const CommandBase*);
};

// Written by hand and independent of the command table, so a wrong create function there cannot
// hide behind it. A class newly used by the command table needs a row here and its header above,
// and the two counts of 95 in EveryClassRecordCreatesItsNamedClass must go up with it.
const ClassCheck kClassChecks[] = {
    {"AddInManagerCommand", &IsA<AddInManagerCommand>},
    {"Adjust2dCommand", &IsA<Adjust2dCommand>},
    {"AngledLine2dCommand", &IsA<AngledLine2dCommand>},
    {"AngularDimension2dCommand", &IsA<AngularDimension2dCommand>},
    {"Arc2dCommand", &IsA<Arc2dCommand>},
    {"ArcDimension2dCommand", &IsA<ArcDimension2dCommand>},
    {"ArcOf2Point2dCommand", &IsA<ArcOf2Point2dCommand>},
    {"ArcOf2Tangent2dCommand", &IsA<ArcOf2Tangent2dCommand>},
    {"ArcOf3Point2dCommand", &IsA<ArcOf3Point2dCommand>},
    {"ArcOf3Tangent2dCommand", &IsA<ArcOf3Tangent2dCommand>},
    {"ArcOfTangent2dCommand", &IsA<ArcOfTangent2dCommand>},
    {"AroundCatcher2dCommand", &IsA<AroundCatcher2dCommand>},
    {"Attribute2dCommand", &IsA<Attribute2dCommand>},
    {"BSplineCurve2dCommand", &IsA<BSplineCurve2dCommand>},
    {"Balloon2dCommand", &IsA<Balloon2dCommand>},
    {"Chamfer2dCommand", &IsA<Chamfer2dCommand>},
    {"ChangeFeatureSetting2dCommand", &IsA<ChangeFeatureSetting2dCommand>},
    {"ChangeImageFeatureSetting2dCommand", &IsA<ChangeImageFeatureSetting2dCommand>},
    {"ChangeOleObjectFeatureSetting2dCommand", &IsA<ChangeOleObjectFeatureSetting2dCommand>},
    {"Circle2dCommand", &IsA<Circle2dCommand>},
    {"CircleOf2Point2dCommand", &IsA<CircleOf2Point2dCommand>},
    {"CircleOf2Tangent2dCommand", &IsA<CircleOf2Tangent2dCommand>},
    {"CircleOf3Point2dCommand", &IsA<CircleOf3Point2dCommand>},
    {"CircleOf3Tangent2dCommand", &IsA<CircleOf3Tangent2dCommand>},
    {"CircleOfTangent2dCommand", &IsA<CircleOfTangent2dCommand>},
    {"ClipboardCopy2dCommand", &IsA<ClipboardCopy2dCommand>},
    {"ClipboardPaste2dCommand", &IsA<ClipboardPaste2dCommand>},
    {"ColorSettingCommand", &IsA<ColorSettingCommand>},
    {"ContinueAngularDimension2dCommand", &IsA<ContinueAngularDimension2dCommand>},
    {"ContinueLinearDimension2dCommand", &IsA<ContinueLinearDimension2dCommand>},
    {"CopyFeatureSetting2dCommand", &IsA<CopyFeatureSetting2dCommand>},
    {"Delete2dCommand", &IsA<Delete2dCommand>},
    {"DiameterDimension2dCommand", &IsA<DiameterDimension2dCommand>},
    {"Divide2dCommand", &IsA<Divide2dCommand>},
    {"DivisionPointMarker2dCommand", &IsA<DivisionPointMarker2dCommand>},
    {"DrawComponent2dCommand", &IsA<DrawComponent2dCommand>},
    {"DrawComponentRegisterCommand", &IsA<DrawComponentRegisterCommand>},
    {"DrawGroup2dCommand", &IsA<DrawGroup2dCommand>},
    {"DrawSettingCommand", &IsA<DrawSettingCommand>},
    {"Drawing2dCommand", &IsA<Drawing2dCommand>},
    {"Ellipse2dCommand", &IsA<Ellipse2dCommand>},
    {"EllipseArc2dCommand", &IsA<EllipseArc2dCommand>},
    {"FeatureSettingCommand", &IsA<FeatureSettingCommand>},
    {"Fillet2dCommand", &IsA<Fillet2dCommand>},
    {"GridSettingCommand", &IsA<GridSettingCommand>},
    {"Hatch2dCommand", &IsA<Hatch2dCommand>},
    {"HatchPattern2dCommand", &IsA<HatchPattern2dCommand>},
    {"HatchPatternSettingCommand", &IsA<HatchPatternSettingCommand>},
    {"HorizontalVerticalLine2dCommand", &IsA<HorizontalVerticalLine2dCommand>},
    {"Image2dCommand", &IsA<Image2dCommand>},
    {"InfiniteLine2dCommand", &IsA<InfiniteLine2dCommand>},
    {"IntersectionPointMarker2dCommand", &IsA<IntersectionPointMarker2dCommand>},
    {"Lead2dCommand", &IsA<Lead2dCommand>},
    {"Line2dCommand", &IsA<Line2dCommand>},
    {"LineTypeSettingCommand", &IsA<LineTypeSettingCommand>},
    {"LineWidthSettingCommand", &IsA<LineWidthSettingCommand>},
    {"LinearDimension2dCommand", &IsA<LinearDimension2dCommand>},
    {"MeasureAngle2dCommand", &IsA<MeasureAngle2dCommand>},
    {"MeasureArea2dCommand", &IsA<MeasureArea2dCommand>},
    {"MeasureCoordinates2dCommand", &IsA<MeasureCoordinates2dCommand>},
    {"MeasureLength2dCommand", &IsA<MeasureLength2dCommand>},
    {"Move2dCommand", &IsA<Move2dCommand>},
    {"MoveCut2dCommand", &IsA<MoveCut2dCommand>},
    {"MoveMirror2dCommand", &IsA<MoveMirror2dCommand>},
    {"MultiLine2dCommand", &IsA<MultiLine2dCommand>},
    {"Offset2dCommand", &IsA<Offset2dCommand>},
    {"OleObject2dCommand", &IsA<OleObject2dCommand>},
    {"OptionsCommand", &IsA<OptionsCommand>},
    {"ParallelLine2dCommand", &IsA<ParallelLine2dCommand>},
    {"PartLayout2dCommand", &IsA<PartLayout2dCommand>},
    {"PerpendicularLine2dCommand", &IsA<PerpendicularLine2dCommand>},
    {"PointMarker2dCommand", &IsA<PointMarker2dCommand>},
    {"Polygon2dCommand", &IsA<Polygon2dCommand>},
    {"Polyline2dCommand", &IsA<Polyline2dCommand>},
    {"PolylineIndividual2dCommand", &IsA<PolylineIndividual2dCommand>},
    {"PrintRangeSettingCommand", &IsA<PrintRangeSettingCommand>},
    {"PropertyEdit2dCommand", &IsA<PropertyEdit2dCommand>},
    {"RadiusDimension2dCommand", &IsA<RadiusDimension2dCommand>},
    {"Rectangle2dCommand", &IsA<Rectangle2dCommand>},
    {"RectangleArrangeCopy2dCommand", &IsA<RectangleArrangeCopy2dCommand>},
    {"RelativePointMarker2dCommand", &IsA<RelativePointMarker2dCommand>},
    {"Resolve2dCommand", &IsA<Resolve2dCommand>},
    {"ResolvePolyline2dCommand", &IsA<ResolvePolyline2dCommand>},
    {"RotateArrangeCopy2dCommand", &IsA<RotateArrangeCopy2dCommand>},
    {"SaveFeatureSetting2dCommand", &IsA<SaveFeatureSetting2dCommand>},
    {"SelectionFilterCommand", &IsA<SelectionFilterCommand>},
    {"Stretch2dCommand", &IsA<Stretch2dCommand>},
    {"Tangent2Line2dCommand", &IsA<Tangent2Line2dCommand>},
    {"TangentLine2dCommand", &IsA<TangentLine2dCommand>},
    {"Text2dCommand", &IsA<Text2dCommand>},
    {"TextEdit2dCommand", &IsA<TextEdit2dCommand>},
    {"Tolerance2dCommand", &IsA<Tolerance2dCommand>},
    {"Trim2dCommand", &IsA<Trim2dCommand>},
    {"UndoCommand", &IsA<UndoCommand>},
    {"UserOrigin2dCommand", &IsA<UserOrigin2dCommand>},
};

}  // namespace

// Pins the length of the table in three ways that must agree: the number of entries walked, the
// constant kCommandInfoCount and the literal 162.
TEST(CommandInfoTableTest, HoldsTheEntriesThenTheTerminator) {
    const CommandInfo* table = GetCommandInfoTable();
    // This has to be an ASSERT and has to come first: once the walk is known to have stopped after
    // kCommandInfoCount entries, table[kCommandInfoCount] is the very entry it stopped at, and
    // indexing it stays inside the table.
    ASSERT_EQ(Entries().size(), static_cast<size_t>(kCommandInfoCount));
    ASSERT_EQ(kCommandInfoCount, 162);
    const CommandInfo& terminator = table[kCommandInfoCount];
    EXPECT_EQ(terminator.commandId, 0u);
    EXPECT_STREQ(terminator.identifier, "");
    EXPECT_EQ(terminator.nameStringId, 0u);
    EXPECT_EQ(terminator.commandClass, nullptr);
    for (const CommandInfo* info : Entries()) {
        // Each id must fit in 16 bits, so 65535 is the highest one accepted.
        EXPECT_LT(info->commandId, 65536u) << info->identifier;
        // The other tests follow commandClass without a null check of their own, so an entry
        // without a record is reported here by its identifier.
        EXPECT_NE(info->commandClass, nullptr) << info->identifier;
    }
}

// Lookup by id or by identifier returns the first match, so a duplicate would make the later entry
// unreachable. Both sets are filled during the walk, and a failed insert names the repeated key.
TEST(CommandInfoTableTest, IdsAndIdentifiersAreUniqueAndGroupedByWord) {
    std::set<unsigned> ids;
    std::set<std::string> identifiers;
    std::map<std::string, int> groups;
    for (const CommandInfo* info : Entries()) {
        // The second member of the pair returned by insert is false when the key was already in
        // the set.
        EXPECT_TRUE(ids.insert(info->commandId).second) << info->commandId;
        const std::string identifier = info->identifier;
        EXPECT_TRUE(identifiers.insert(identifier).second) << identifier;
        // "Talwick.<group>.<name>", the name not empty and without points.
        ASSERT_EQ(identifier.rfind("Talwick.", 0), 0u) << identifier;
        // The prefix with its point takes up indexes 0 to 7, so the search for the next point
        // starts at 8. For "Talwick.Shape.Line" it finds 13.
        const size_t point = identifier.find('.', 8);
        // An ASSERT, since the checks below and the substr call calculate with this position.
        ASSERT_NE(point, std::string::npos) << identifier;
        EXPECT_EQ(identifier.find('.', point + 1), std::string::npos) << identifier;
        EXPECT_LT(point + 1, identifier.size()) << identifier;
        // Cuts out the middle word: for "Talwick.Shape.Line" that is 5 characters from index 8,
        // "Shape". A group seen for the first time starts at 0 because operator[] creates the
        // count.
        ++groups[identifier.substr(8, point - 8)];
    }
    // The counts add up to 162, the length of the table. Comparing whole maps also catches a
    // misspelt group word, which would turn up as an extra key.
    const std::map<std::string, int> expected = {
        {"Shape", 75},   {"Edit", 51}, {"Settings", 27}, {"Tools", 4},
        {"Property", 3}, {"Print", 1}, {"AddIn", 1},
    };
    EXPECT_EQ(groups, expected);
}

// Rebuilds the whole expected sequence by rule and compares it with the table in one go, so an
// entry inserted or moved in the middle shows up even when the length still fits.
TEST(CommandInfoTableTest, NameStringIdsRunInTableOrder) {
    // One id per entry from 10511, one skipped after 10552 and one after
    // 10609; entries 128 and 129 share 10640.
    std::vector<unsigned> expected;
    unsigned id = 10511;
    // Counts entries from 1, as the comment above does.
    for (int entry = 1; entry <= kCommandInfoCount; ++entry) {
        // Entry 129 repeats the id of entry 128 and leaves the running id alone. At this point id
        // is already 10641, which then goes to entry 130.
        if (entry == 129) {
            expected.push_back(10640);
            continue;
        }
        expected.push_back(id);
        // The conditional binds more loosely than the comparisons, so the step is 2 after 10552 or
        // 10609 and 1 otherwise. Entry 42 gets 10552 and entry 43 gets 10554; entry 98 gets 10609
        // and entry 99 gets 10611.
        id += id == 10552 || id == 10609 ? 2 : 1;
    }
    // Checks the rule itself before it is used to judge the table: 162 entries with one shared id
    // make 161 different ids, and with the two skipped ones the run from 10511 ends at 10511 + 160
    // + 2 = 10673.
    ASSERT_EQ(expected.back(), 10673u);
    std::vector<unsigned> actual;
    for (const CommandInfo* info : Entries()) {
        actual.push_back(info->nameStringId);
    }
    EXPECT_EQ(actual, expected);
}

// Compares all the fields of selected entries at fixed positions. The other tests look at one kind
// of field at a time and would not notice two entries that had swapped their classes.
TEST(CommandInfoTableTest, SpotEntriesStandInTheirPlaces) {
    struct Row {
        int entry;
        unsigned id;
        const char* identifier;
        unsigned nameStringId;
        const char* className;
    };
    // The rows include both sides of the first gap in the string ids (40 and 43), the first entry
    // after the second gap (99), the repeated string id (129), and the first and last entries.
    const Row rows[] = {
        {1, 33402, "Talwick.Shape.PointMarker", 10511, "PointMarker2dCommand"},
        {5, 33412, "Talwick.Shape.Line", 10515, "Line2dCommand"},
        {40, 33533, "Talwick.Shape.CChamferLead", 10550, "Lead2dCommand"},
        {43, 33552, "Talwick.Shape.LinearDimension", 10554, "LinearDimension2dCommand"},
        {69, 33572, "Talwick.Shape.Hatch", 10580, "Hatch2dCommand"},
        {72, 33602, "Talwick.Edit.Group", 10583, "DrawGroup2dCommand"},
        {77, 57856, "Talwick.Shape.InsertOleObject", 10588, "OleObject2dCommand"},
        {87, 33739, "Talwick.Edit.MoveToLayer", 10598, "Move2dCommand"},
        {99, 33763, "Talwick.Edit.Fillet", 10611, "Fillet2dCommand"},
        {129, 34633, "Talwick.Settings.TextSetting", 10640, "FeatureSettingCommand"},
        {138, 34132, "Talwick.Settings.SelectFilter", 10649, "SelectionFilterCommand"},
        {139, 34131, "Talwick.Settings.SelectFilterMode", 10650, "SelectionFilterCommand"},
        {156, 34345, "Talwick.Settings.UserOrigin", 10667, "UserOrigin2dCommand"},
        {157, 33632, "Talwick.Settings.Attributes", 10668, "Attribute2dCommand"},
        {162, 34998, "Talwick.AddIn.AddInManager", 10673, "AddInManagerCommand"},
    };
    const CommandInfo* table = GetCommandInfoTable();
    for (const Row& row : rows) {
        // Rows count from 1 and the array from 0, so entry 162 is table[161].
        const CommandInfo& info = table[row.entry - 1];
        EXPECT_EQ(info.commandId, row.id) << row.entry;
        EXPECT_STREQ(info.identifier, row.identifier) << row.entry;
        EXPECT_EQ(info.nameStringId, row.nameStringId) << row.entry;
        // Compares the text of the class name. Whether entries of one class share the same record
        // is tested separately, by address.
        EXPECT_STREQ(info.commandClass->className, row.className) << row.entry;
    }
}

TEST(CommandInfoTableTest, StandardEditAndOleIdsAndTheChamferLead) {
    const std::map<unsigned, std::string> standard = {
        {57632, "Talwick.Edit.Delete"},
        {57634, "Talwick.Edit.ClipboardCopy"},
        {57635, "Talwick.Edit.ClipboardCut"},
        {57637, "Talwick.Edit.ClipboardPaste"},
        {57639, "Talwick.Edit.ClipboardPasteSpecial"},
        {57643, "Talwick.Edit.Undo"},
        {57644, "Talwick.Edit.Redo"},
        {57856, "Talwick.Shape.InsertOleObject"},
    };
    // Counting the ids from 57344 upward and finding exactly as many as the map has rows, together
    // with the lookups below, proves that no other entry uses this range.
    int framework = 0;
    for (const CommandInfo* info : Entries()) {
        framework += info->commandId >= 57344 ? 1 : 0;
    }
    EXPECT_EQ(framework, 8);
    for (const auto& [id, identifier] : standard) {
        const CommandInfo* info = FindById(id);
        // Stops the test before the pointer is followed. The id in the message tells which row of
        // the map was missing.
        ASSERT_NE(info, nullptr) << id;
        EXPECT_EQ(info->identifier, identifier);
    }
    const CommandInfo* chamferLead = FindByIdentifier("Talwick.Shape.CChamferLead");
    ASSERT_NE(chamferLead, nullptr);
    EXPECT_EQ(chamferLead->commandId, 33533u);
    // Compares record addresses, so both entries must use the same Lead2dCommand record and not
    // merely two records with equal names.
    EXPECT_EQ(chamferLead->commandClass, FindByIdentifier("Talwick.Shape.Lead")->commandClass);
    // The identifier is registered with a double C only. Correcting its spelling in the table
    // would break anything that starts the command by that string.
    EXPECT_EQ(FindByIdentifier("Talwick.Shape.ChamferLead"), nullptr);
    // Identifiers are compared exactly.
    EXPECT_EQ(FindByIdentifier("talwick.shape.line"), nullptr);
}

// Goes from each entry through its record to a live object and tests that object's type. The
// checks are first put into a map so that they can be found by the class name in the record.
TEST(CommandInfoTableTest, EveryClassRecordCreatesItsNamedClass) {
    std::map<std::string, bool (*)(const CommandBase*)> checks;
    for (const ClassCheck& check : kClassChecks) {
        checks[check.className] = check.isA;
    }
    // Assigning through operator[] overwrites an earlier row of the same name, so a class listed
    // twice in kClassChecks would show up here as a size below 95.
    ASSERT_EQ(checks.size(), 95u);
    // One record per class, shared by its entries.
    std::map<std::string, const CommandClass*> records;
    for (const CommandInfo* info : Entries()) {
        const CommandClass* record = info->commandClass;
        // emplace leaves an existing element alone, so the iterator leads to the record first seen
        // under this name. A second record with the same className but another address fails the
        // comparison below.
        const auto [it, inserted] = records.emplace(record->className, record);
        EXPECT_EQ(it->second, record) << info->identifier;
        const auto check = checks.find(record->className);
        // A class name without a row in kClassChecks stops the test here, before the end iterator
        // could be dereferenced.
        ASSERT_NE(check, checks.end()) << record->className;
        ASSERT_NE(record->create, nullptr) << record->className;
        // The unique_ptr owns the new command and destroys it at the end of each pass, so the
        // objects do not pile up over the 162 entries.
        const std::unique_ptr<CommandBase> command = record->create();
        ASSERT_NE(command, nullptr) << info->identifier;
        EXPECT_TRUE(check->second(command.get())) << info->identifier;
        // create takes no arguments and a record can serve several entries, so the new object
        // cannot know which one it was made for. It must start without an identifier and without a
        // manager.
        EXPECT_TRUE(command->GetIdentifier().isEmpty()) << info->identifier;
        EXPECT_EQ(command->GetManager(), nullptr) << info->identifier;
    }
    // Each record name was found among the 95 checks, so an equal count means that each checked
    // class is also used by at least one entry.
    EXPECT_EQ(records.size(), 95u);
    // A class record makes a new object on every call.
    const CommandClass* move = FindByIdentifier("Talwick.Edit.Copy")->commandClass;
    EXPECT_EQ(move, FindByIdentifier("Talwick.Edit.Move")->commandClass);
    const std::unique_ptr<CommandBase> first = move->create();
    // Both objects must be alive at the same time. If the first were already destroyed, the second
    // could be given the same address and the comparison would say nothing.
    const std::unique_ptr<CommandBase> second = move->create();
    EXPECT_NE(first.get(), second.get());
    EXPECT_TRUE(IsA<Move2dCommand>(first.get()));
}

// Loads each library from a file and looks up the string id of each entry. A missing text and a
// name used for two different commands both count as errors, in each language separately.
TEST(CommandInfoTableTest, EveryCommandHasADisplayNameInBothLanguages) {
    for (const char* path : {ENG_LIBRARY, JPN_LIBRARY}) {
        QString error;
        const std::unique_ptr<LanguageLibrary> library =
            LanguageLibrary::LoadFile(QString::fromUtf8(path), &error);
        // LoadFile reports failure through a null pointer and puts the reason in error, so the
        // message shows why the file could not be used.
        ASSERT_TRUE(library) << error;
        // Created per library, so equal texts in the two languages do not clash.
        std::map<QString, unsigned> names;
        for (const CommandInfo* info : Entries()) {
            const QString name = library->String(info->nameStringId);
            // The trim makes a name of nothing but blanks fail like an empty one.
            EXPECT_FALSE(name.trimmed().isEmpty()) << path << " " << info->nameStringId;
            // Only the two entries that share a string id share a name.
            const auto [it, inserted] = names.emplace(name, info->nameStringId);
            // Maps each name back to the string id that first produced it. Entries 128 and 129
            // meet under 10640 and pass; the same text under two different ids fails.
            EXPECT_EQ(it->second, info->nameStringId) << path << " " << name;
        }
    }
    QString error;
    const std::unique_ptr<LanguageLibrary> english =
        LanguageLibrary::LoadFile(QString::fromUtf8(ENG_LIBRARY), &error);
    ASSERT_TRUE(english) << error;
    // One known text ties the ids to the right strings. The loop above would still pass if the
    // names in a library were shifted by one, as long as they stayed filled and distinct.
    EXPECT_EQ(english->String(FindById(33412)->nameStringId), QStringLiteral("Line"));
    EXPECT_EQ(english->String(FindById(34632)->nameStringId),
              english->String(FindById(34633)->nameStringId));
}
