#include "core/converters/dxf/DxfWriter.h"

#include <dl_writer_ascii.h>

#include <string>

namespace {

// The root dictionary and the dictionaries it names, under the handles
// AutoCAD 2000 files give them; dxflib's own handles start above them.
constexpr int kRootDictionary = 0xC;
constexpr int kGroupDictionary = 0xD;
constexpr int kPlotStyleDictionary = 0xE;
constexpr int kPlotStylePlaceholder = 0xF;
constexpr int kLineStyleDictionary = 0x17;
constexpr int kLineStyle = 0x18;
constexpr int kPlotSettingsDictionary = 0x19;
constexpr int kLayoutDictionary = 0x1A;
constexpr unsigned long kModelLayout = 0x22;
constexpr unsigned long kModelSpaceRecord = 0x1F;

void BeginDictionary(DL_WriterA& writer, int handle, int owner, bool hardOwner = true) {
    writer.dxfString(0, "DICTIONARY");
    writer.dxfHex(5, handle);
    if (owner != 0) {
        writer.dxfHex(330, owner);
    }
    writer.dxfString(100, "AcDbDictionary");
    if (hardOwner) {
        writer.dxfInt(280, 0);
    }
    writer.dxfInt(281, 1);
}

}  // namespace

void DxfWriter::WriteObjects(DL_WriterA& writer) const {
    writer.dxfString(0, "SECTION");
    writer.dxfString(2, "OBJECTS");
    const bool pictures = !m_imageEntities.empty();
    const unsigned long pictureDictionary = kImageHandleBase + 2 * m_imageEntities.size();

    BeginDictionary(writer, kRootDictionary, 0);
    writer.dxfString(3, "ACAD_GROUP");
    writer.dxfHex(350, kGroupDictionary);
    if (pictures) {
        writer.dxfString(3, "ACAD_IMAGE_DICT");
        writer.dxfHex(350, static_cast<int>(pictureDictionary));
    }
    writer.dxfString(3, "ACAD_LAYOUT");
    writer.dxfHex(350, kLayoutDictionary);
    writer.dxfString(3, "ACAD_MLINESTYLE");
    writer.dxfHex(350, kLineStyleDictionary);
    writer.dxfString(3, "ACAD_PLOTSETTINGS");
    writer.dxfHex(350, kPlotSettingsDictionary);
    writer.dxfString(3, "ACAD_PLOTSTYLENAME");
    writer.dxfHex(350, kPlotStyleDictionary);

    // The groups, unnamed ("*A" and a number) as a drawing's groups have no names.
    BeginDictionary(writer, kGroupDictionary, kRootDictionary);
    for (std::size_t i = 0; i < m_groupHandles.size(); ++i) {
        writer.dxfString(3, "*A" + std::to_string(i + 1));
        writer.dxfHex(350, static_cast<int>(kGroupHandleBase + i));
    }
    for (std::size_t i = 0; i < m_groupHandles.size(); ++i) {
        writer.dxfString(0, "GROUP");
        writer.dxfHex(5, static_cast<int>(kGroupHandleBase + i));
        writer.dxfHex(330, kGroupDictionary);
        writer.dxfString(100, "AcDbGroup");
        writer.dxfString(300, "");
        writer.dxfInt(70, 1);  // unnamed
        writer.dxfInt(71, 1);  // selectable
        for (const unsigned long handle : m_groupHandles[i]) {
            writer.dxfHex(340, static_cast<int>(handle));
        }
    }

    writer.dxfString(0, "ACDBDICTIONARYWDFLT");
    writer.dxfHex(5, kPlotStyleDictionary);
    writer.dxfHex(330, kRootDictionary);
    writer.dxfString(100, "AcDbDictionary");
    writer.dxfInt(281, 1);
    writer.dxfString(3, "Normal");
    writer.dxfHex(350, kPlotStylePlaceholder);
    writer.dxfString(100, "AcDbDictionaryWithDefault");
    writer.dxfHex(340, kPlotStylePlaceholder);
    writer.dxfString(0, "ACDBPLACEHOLDER");
    writer.dxfHex(5, kPlotStylePlaceholder);
    writer.dxfHex(330, kPlotStyleDictionary);

    BeginDictionary(writer, kLineStyleDictionary, kRootDictionary);
    writer.dxfString(3, "Standard");
    writer.dxfHex(350, kLineStyle);
    writer.dxfString(0, "MLINESTYLE");
    writer.dxfHex(5, kLineStyle);
    writer.dxfHex(330, kLineStyleDictionary);
    writer.dxfString(100, "AcDbMlineStyle");
    writer.dxfString(2, "Standard");
    writer.dxfInt(70, 0);
    writer.dxfString(3, "");
    writer.dxfInt(62, 256);
    writer.dxfReal(51, 90.0);
    writer.dxfReal(52, 90.0);
    writer.dxfInt(71, 2);
    for (const double offset : {0.5, -0.5}) {
        writer.dxfReal(49, offset);
        writer.dxfInt(62, 256);
        writer.dxfString(6, "BYLAYER");
    }

    BeginDictionary(writer, kPlotSettingsDictionary, kRootDictionary);

    // The layouts by name: the model's, and one per sheet (an empty one
    // when no paper is written, as every file has a paper space).
    BeginDictionary(writer, kLayoutDictionary, kRootDictionary);
    writer.dxfString(3, "Model");
    writer.dxfHex(350, static_cast<int>(kModelLayout));
    if (m_sheets.empty()) {
        writer.dxfString(3, "Layout1");
        writer.dxfHex(350, 0x1E);
    }
    for (const Sheet& sheet : m_sheets) {
        writer.dxfString(3, sheet.name);
        writer.dxfHex(350, static_cast<int>(sheet.layoutHandle));
    }
    WriteLayout(writer, kModelLayout, "Model", 0, 420.0, 297.0, kModelSpaceRecord);
    if (m_sheets.empty()) {
        WriteLayout(writer, 0x1E, "Layout1", 1, 420.0, 297.0, 0x1B);
    }
    for (std::size_t i = 0; i < m_sheets.size(); ++i) {
        const Sheet& sheet = m_sheets[i];
        WriteLayout(writer, sheet.layoutHandle, sheet.name, static_cast<int>(i) + 1, sheet.width,
                    sheet.height, sheet.blockRecordHandle);
    }

    if (pictures) {
        BeginDictionary(writer, static_cast<int>(pictureDictionary), kRootDictionary, false);
        WriteImageObjects(writer, pictureDictionary);
    }
    writer.dxfString(0, "ENDSEC");
}

void DxfWriter::WriteLayout(DL_WriterA& writer, unsigned long handle, const std::string& name,
                            int tabOrder, double width, double height,
                            unsigned long blockRecordHandle) const {
    writer.dxfString(0, "LAYOUT");
    writer.dxfHex(5, static_cast<int>(handle));
    writer.dxfHex(330, kLayoutDictionary);
    writer.dxfString(100, "AcDbPlotSettings");
    writer.dxfString(1, "");
    writer.dxfString(2, "none_device");
    writer.dxfString(4, "");
    writer.dxfString(6, "");
    // Margins, then the paper's size in millimetres.
    for (const int code : {40, 41, 42, 43}) {
        writer.dxfReal(code, 0.0);
    }
    writer.dxfReal(44, width);
    writer.dxfReal(45, height);
    for (const int code : {46, 47, 48, 49, 140, 141}) {
        writer.dxfReal(code, 0.0);
    }
    writer.dxfReal(142, 1.0);
    writer.dxfReal(143, 1.0);
    writer.dxfInt(70, 688);
    writer.dxfInt(72, 1);  // millimetres
    writer.dxfInt(73, 0);
    writer.dxfInt(74, 5);
    writer.dxfString(7, "");
    writer.dxfInt(75, 16);
    writer.dxfReal(147, 1.0);
    writer.dxfReal(148, 0.0);
    writer.dxfReal(149, 0.0);
    writer.dxfString(100, "AcDbLayout");
    writer.dxfString(1, name);
    writer.dxfInt(70, 1);
    writer.dxfInt(71, tabOrder);
    // The limits: the sheet.
    writer.dxfReal(10, 0.0);
    writer.dxfReal(20, 0.0);
    writer.dxfReal(11, width);
    writer.dxfReal(21, height);
    for (const int code : {12, 22, 32}) {
        writer.dxfReal(code, 0.0);
    }
    // The extents, empty.
    for (const int code : {14, 24, 34}) {
        writer.dxfReal(code, 1e20);
    }
    for (const int code : {15, 25, 35}) {
        writer.dxfReal(code, -1e20);
    }
    writer.dxfReal(146, 0.0);
    for (const int code : {13, 23, 33}) {
        writer.dxfReal(code, 0.0);
    }
    // The UCS: the world's axes.
    writer.dxfReal(16, 1.0);
    writer.dxfReal(26, 0.0);
    writer.dxfReal(36, 0.0);
    writer.dxfReal(17, 0.0);
    writer.dxfReal(27, 1.0);
    writer.dxfReal(37, 0.0);
    writer.dxfInt(76, 0);
    writer.dxfHex(330, static_cast<int>(blockRecordHandle));
}
