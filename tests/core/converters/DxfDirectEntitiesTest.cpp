#include "core/converters/dxf/ACadConvSetting.h"
#include "core/converters/dxf/AcadConvert.h"
#include "core/converters/dxf/DxfReader.h"
#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawViewInfo.h"

#include "DxfEzdxf.h"
#include "DxfTestFiles.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <string>

// The kinds the filter keeps beside the stream are handed to the adapter
// without dxflib; read both ways, a file must give the same document, byte
// for byte in its saved form.

namespace {

struct DirectAndThroughDxflib {
    int directResult = 0;
    int dxflibResult = 0;
    QByteArray direct;
    QByteArray dxflib;
    int features = 0;
};

DirectAndThroughDxflib ReadBothWays(const QByteArray& bytes, bool modelSpaceOnly,
                                    int resolveMText = 0) {
    DirectAndThroughDxflib read;
    for (const bool direct : {true, false}) {
        Draw2dDocument document;
        document.InitDocument();
        ACadConvSetting setting = dxftest::ModelSpaceOnlySetting();
        setting.ModelSpaceOnlyRead = modelSpaceOnly ? 1 : 0;
        setting.ResolveMtext = resolveMText;
        DxfReader reader(document, setting);
        reader.SetDirectEntities(direct);
        const int result = reader.ReadData(bytes);
        const QByteArray saved = document.SaveToArchive(QByteArray(), DrawViewInfo());
        (direct ? read.directResult : read.dxflibResult) = result;
        (direct ? read.direct : read.dxflib) = saved;
        if (direct) {
            read.features = document.GetFeatureCount();
        }
    }
    return read;
}

void ExpectSameDocument(const QByteArray& bytes, int minimumFeatures, int resolveMText = 0) {
    for (const bool modelSpaceOnly : {true, false}) {
        SCOPED_TRACE(modelSpaceOnly ? "model space only" : "with the paper space");
        const DirectAndThroughDxflib read = ReadBothWays(bytes, modelSpaceOnly, resolveMText);
        EXPECT_EQ(read.directResult, AcadConvert::kDone);
        EXPECT_EQ(read.dxflibResult, read.directResult);
        EXPECT_GE(read.features, minimumFeatures);
        EXPECT_EQ(read.direct.size(), read.dxflib.size());
        EXPECT_TRUE(read.direct == read.dxflib);
    }
}

// Odd records of every kind handed over directly, each between others in
// ways that start, join and break the runs: repeated codes, missing and
// empty layers, colours by block and layer and true colours, weights, line
// types, own handles, extrusion from below, refused dimensions and inserts
// without a block, attributes, arrays, paper space.
TEST(DxfDirectEntitiesTest, OddRecordsOfEveryKindMakeTheSameDocument) {
    const QByteArray tables =
        "0 TABLE|2 LAYER|0 LAYER|2 Walls|70 0|62 1|6 CONTINUOUS|0 LAYER|2 Notes|70 0|62 5|"
        "6 CONTINUOUS|0 ENDTAB|0 TABLE|2 LTYPE|0 LTYPE|2 DASHED|70 0|3 Dashes|72 65|73 2|"
        "40 1.5|49 1|49 -0.5|0 ENDTAB|0 TABLE|2 STYLE|0 STYLE|2 NARROW|70 0|40 0|41 0.7|50 0|"
        "3 txt|0 ENDTAB";
    const QByteArray blocks =
        "0 BLOCK|8 0|2 SEAT|70 2|10 0|20 0|3 SEAT|"
        "0 LINE|8 0|10 0|20 0|11 4|21 0|0 CIRCLE|8 0|62 0|10 2|20 2|40 1|"
        "0 ATTDEF|8 0|10 0|20 -2|40 1|1 ?|2 NAME|3 Name|70 0|"
        "0 TEXT|8 0|10 0|20 5|40 1|1 in block|0 ENDBLK|8 0|"
        "0 BLOCK|8 0|2 FILL|70 0|10 0|20 0|3 FILL|0 HATCH|8 0|62 0|2 SOLID|70 1|91 1|92 1|"
        "93 3|72 1|10 0|20 0|11 2|21 0|72 1|10 2|20 0|11 0|21 2|72 1|10 0|20 2|11 0|21 0|"
        "0 ENDBLK|8 0";
    const QByteArray entities =
        // A run of three, a refused dimension that breaks nothing, a fourth.
        "0 LINE|8 Walls|10 0|20 0|11 10|21 0|0 LINE|8 Walls|10 0|20 1|11 10|21 1|"
        "0 LINE|8 Walls|5 2A|10 0|20 2|11 10|21 2|0 DIMENSION|8 Walls|70 7|10 0|20 0|"
        "0 LINE|8 Walls|10 0|20 3|11 10|21 3|"
        // A polyline between lines of one style, which must not join.
        "0 LWPOLYLINE|8 Walls|90 2|70 0|10 0|20 9|10 5|20 9|0 LINE|8 Walls|10 0|20 4|11 10|21 4|"
        // Circles with no layer, an empty one, colours 0, 256 and true.
        "0 CIRCLE|10 5|20 5|40 2|0 CIRCLE|8 |10 6|20 5|40 2|62 0|"
        "0 CIRCLE|8 Notes|10 7|20 5|40 2|62 256|420 16744448|370 35|6 DASHED|5 1F|"
        "0 ARC|8 Walls|10 1|20 1|40 3|50 10|51 200|210 0|220 0|230 -1|370 -2|6 BYBLOCK|"
        "0 ARC|8 Walls|10 1,5|20 +1|40 3|50 350|51 10|50 20|"
        // Texts: a repeated value, spaces kept, alignments, an unknown style.
        "0 TEXT|8 Notes|10 1|20 2|40 2.5|1 first|1 second|0 TEXT|8 Notes|10 1|20 3|40 2|"
        "1   spaced  |72 1|73 2|11 4|21 5|7 NARROW|0 TEXT|8 Notes|10 0|20 9|11 20|21 9|40 2|"
        "1 fit|72 5|0 TEXT|8 Notes|10 0|20 0|40 2|1 styled|7 NOSUCH|50 45|41 0.5|"
        "0 TEXT|8 Notes|10 0|20 0|40 2|1 %%c10 %%d|62 3|0 TEXT|8 Notes|10 0|20 0|1 |"
        // Inserts: no block name, an array, one with its attribute.
        "0 INSERT|8 0|10 0|20 0|0 INSERT|8 Walls|2 SEAT|10 20|20 0|41 2|42 2|50 90|70 2|71 3|"
        "44 8|45 9|0 INSERT|8 Walls|2 SEAT|5 3C|66 1|10 40|20 0|"
        "0 ATTRIB|8 Walls|10 40|20 -2|40 1|1 A-1|2 NAME|70 0|0 SEQEND|8 Walls|"
        "0 INSERT|8 Walls|2 NOSUCH|10 0|20 0|"
        // Dimensions of every kind, typed and moved texts among them.
        "0 DIMENSION|8 Walls|70 32|1 |10 10|20 5|11 5|21 5|13 0|23 0|14 10|24 0|50 0|"
        "0 DIMENSION|8 Walls|70 160|1 <> mm|10 10|20 -5|11 3|21 -4|13 0|23 0|14 10|24 0|50 0|"
        "0 DIMENSION|8 Walls|70 33|1 aligned|10 12|20 12|11 6|21 6|13 0|23 0|14 10|24 10|"
        "0 DIMENSION|8 Walls|70 34|10 10|20 0|11 5|21 5|13 0|23 0|14 1|24 0|15 0|25 0|16 5|26 3|"
        "0 DIMENSION|8 Walls|70 35|10 25|20 20|11 20|21 20|15 15|25 20|40 0|"
        "0 DIMENSION|8 Walls|70 36|10 25|20 20|11 22|21 20|15 20|25 20|40 0|"
        "0 DIMENSION|8 Walls|70 37|10 64|20 24|11 64|21 24|13 65|23 20|14 60|24 25|15 60|25 20|"
        "0 DIMENSION|8 Walls|70 38|10 0|20 0|11 5|21 5|13 3|23 3|14 5|24 5|"
        "0 ARC_DIMENSION|8 Walls|70 0|10 0|20 7|11 0|21 7|13 5|23 0|14 0|24 5|15 0|25 0|"
        "70 0|71 0|"
        // A hatch between texts, and paper space.
        "0 TEXT|8 Notes|10 1|20 2|40 2.5|1 before|0 HATCH|8 Walls|10 0|20 0|30 0|210 0|220 0|"
        "230 1|2 SOLID|70 1|71 0|91 1|92 1|93 4|72 1|10 0|20 0|11 5|21 0|72 1|10 5|20 0|11 5|"
        "21 5|72 1|10 5|20 5|11 0|21 5|72 1|10 0|20 5|11 0|21 0|97 0|75 0|76 1|98 0|"
        "0 TEXT|8 Notes|10 1|20 2|40 2.5|1 after|"
        // Hatches: a pattern scaled and turned, one of the file's own pattern
        // with neither scale nor angle, a polyline loop with a bulge
        // and an island, a true colour from below, one with an ellipse edge
        // (its loops through dxflib) between two, a broken one, one in a
        // block.
        "0 HATCH|8 Walls|62 3|2 ANSI31|70 0|41 2.5|52 30|91 1|92 1|93 3|72 1|10 0|20 0|11 8|"
        "21 0|72 1|10 8|20 0|11 4|21 6|72 1|10 4|20 6|11 0|21 0|75 1|76 1|98 0|"
        "0 HATCH|8 Notes|420 255|210 0|220 0|230 -1|2 SOLID|70 1|91 2|92 3|72 1|73 1|93 4|"
        "10 0|20 0|42 0.5|10 10|20 0|10 10|20 10|10 0|20 10|92 16|93 4|72 1|10 2|20 2|11 4|21 2|"
        "72 1|10 4|20 2|11 4|21 4|72 1|10 4|20 4|11 2|21 4|72 1|10 2|20 4|11 2|21 2|"
        "0 HATCH|8 Walls|2 USER|70 0|91 1|92 1|93 1|72 3|10 0|20 0|11 5|21 0|40 0.5|50 0|"
        "51 360|73 1|0 HATCH|8 Walls|2 NET|70 0|91 1|92 1|93 3|72 1|10 0|20 0|11 3|"
        "21 0|72 1|10 3|20 0|11 0|21 3|72 1|10 0|20 3|11 0|21 0|75 0|76 2|78 1|53 45|43 0|"
        "44 0|45 -0.5|46 0.5|79 0|98 0|"
        "0 HATCH|8 Walls|2 SOLID|70 1|91 1|92 1|93 2|72 1|10 0|20 0|11 3|21 0|72 1|10 9|20 9|"
        "11 0|21 3|0 INSERT|8 Walls|2 FILL|10 50|20 50|"
        "0 LINE|8 Walls|67 1|10 0|20 0|11 100|21 50|0 CIRCLE|8 Walls|67 1|10 50|20 50|40 5|"
        "0 TEXT|8 Notes|67 1|10 10|20 10|40 3|1 on paper";
    ExpectSameDocument(dxftest::DxfFile(entities, tables, dxftest::kHeader, blocks), 30);
}

// Dimensions are built on worker threads a window at a time ahead of the
// callbacks that add them: well over a window of every kind, with typed
// and moved texts, refused ones and other entities between, must come out
// as built one by one in the file's order.
TEST(DxfDirectEntitiesTest, DimensionsBuiltAheadComeOutAsBuiltOneByOne) {
    QByteArray entities;
    for (int i = 0; i < 1300; ++i) {
        const QByteArray x = QByteArray::number((i % 40) * 30);
        const QByteArray y = QByteArray::number((i / 40) * 30);
        const QByteArray size = QByteArray::number(5 + i % 7);
        const QByteArray text =
            i % 5 == 0 ? QByteArray("<> mm") : (i % 5 == 1 ? QByteArray("R" + size) : QByteArray());
        const QByteArray moved = i % 3 == 0 ? "160" : "32";
        switch (i % 6) {
            case 0:
                entities += "0 DIMENSION|8 D|70 " + moved + "|1 " + text + "|10 " + x + "|20 " + y +
                            "|11 " + x + "|21 " + y + "|13 " + x + "|23 " + y + "|14 " + x +
                            "|24 " + y + "|50 " + QByteArray::number(i % 90) + "|";
                // Its points given again: the last of each counts.
                entities += "0 DIMENSION|8 D|70 32|10 1|20 8|11 5|21 9|13 0|23 0|14 " + size +
                            "|24 0|10 2|14 9|";
                break;
            case 1:
                entities += "0 DIMENSION|8 D|70 33|1 " + text + "|10 " + x + "|20 " + y +
                            "|11 0|21 0|13 0|23 0|14 " + size + "|24 " + size + "|";
                break;
            case 2:
                entities += "0 DIMENSION|8 D|70 36|10 " + x + "|20 " + y + "|11 0|21 0|15 0|25 " +
                            size + "|40 0|";
                break;
            case 3:
                entities += "0 DIMENSION|8 D|70 35|1 " + text + "|10 " + size + "|20 0|11 0|21 0|" +
                            "15 -" + size + "|25 0|40 0|0 DIMENSION|8 D|70 7|";
                break;
            case 4:
                entities += "0 DIMENSION|8 D|70 37|10 4|20 4|11 4|21 4|13 " + size +
                            "|23 0|14 0|24 " + size + "|15 0|25 0|";
                break;
            default:
                entities += "0 LINE|8 D|10 0|20 0|11 " + x + "|21 " + y + "|0 CIRCLE|8 D|10 " + x +
                            "|20 " + y + "|40 " + size + "|";
                break;
        }
    }
    ExpectSameDocument(dxftest::DxfFile(entities), 1300);
}

// A drawing as another program writes it, with dimensions and their blocks,
// attributes, arrays, groups and a paper-space layout.
// Hatches whose loops lie beside are prepared on the same workers, and
// the dimensions between them built: islands, extrusion from below, the
// island styles, the file's own patterns, broken loops, a block's hatch,
// and a hatch that ends the file (finished after the workers stopped).
TEST(DxfDirectEntitiesTest, HatchesPreparedAheadComeOutAsPreparedOneByOne) {
    const QByteArray blocks =
        "0 BLOCK|8 0|2 FILL|70 0|10 0|20 0|3 FILL|0 HATCH|8 0|62 0|2 SOLID|70 1|91 1|92 1|"
        "93 3|72 1|10 0|20 0|11 2|21 0|72 1|10 2|20 0|11 0|21 2|72 1|10 0|20 2|11 0|21 0|"
        "0 ENDBLK|8 0";
    const auto square = [](int x, int y, int size) -> QByteArray {
        const QByteArray x0 = QByteArray::number(x);
        const QByteArray y0 = QByteArray::number(y);
        const QByteArray x1 = QByteArray::number(x + size);
        const QByteArray y1 = QByteArray::number(y + size);
        return "92 1|93 4|72 1|10 " + x0 + "|20 " + y0 + "|11 " + x1 + "|21 " + y0 + "|72 1|10 " +
               x1 + "|20 " + y0 + "|11 " + x1 + "|21 " + y1 + "|72 1|10 " + x1 + "|20 " + y1 +
               "|11 " + x0 + "|21 " + y1 + "|72 1|10 " + x0 + "|20 " + y1 + "|11 " + x0 + "|21 " +
               y0 + "|";
    };
    QByteArray entities;
    for (int i = 0; i < 400; ++i) {
        const int x = (i % 20) * 40;
        const int y = (i / 20) * 40;
        switch (i % 5) {
            case 0:
                entities += "0 HATCH|8 H|62 3|2 SOLID|70 1|91 2|" + square(x, y, 30) +
                            square(x + 10, y + 10, 10) + "75 0|76 1|98 0|";
                break;
            case 1:
                entities += "0 HATCH|8 H|210 0|220 0|230 -1|2 ANSI31|70 0|41 " +
                            QByteArray::number(1 + i % 3) + "|52 " + QByteArray::number(i % 90) +
                            "|91 1|" + square(x, y, 20) + "75 1|76 1|98 0|";
                break;
            case 2:
                entities +=
                    "0 HATCH|8 H|2 SOLID|70 1|91 1|92 1|93 2|72 1|10 0|20 0|11 3|21 0|"
                    "72 1|10 9|20 9|11 0|21 3|";
                break;
            case 3:
                entities += "0 HATCH|8 H|2 OWN|70 0|91 1|" + square(x, y, 25) +
                            "75 0|76 2|78 1|53 45|43 0|44 0|45 -0.5|46 0.5|79 0|98 0|";
                break;
            default:
                entities += "0 HATCH|8 H|2 NET|70 0|91 3|" + square(x, y, 36) +
                            square(x + 6, y + 6, 24) + square(x + 12, y + 12, 12) +
                            "75 1|76 1|98 0|";
                break;
        }
        if (i % 2 == 0) {
            entities += "0 DIMENSION|8 D|70 32|10 " + QByteArray::number(x) + "|20 " +
                        QByteArray::number(y + 35) + "|11 " + QByteArray::number(x + 10) + "|21 " +
                        QByteArray::number(y + 35) + "|13 " + QByteArray::number(x) + "|23 " +
                        QByteArray::number(y) + "|14 " + QByteArray::number(x + 30) + "|24 " +
                        QByteArray::number(y) + "|50 0|";
        }
        if (i % 97 == 0) {
            entities += "0 INSERT|8 H|2 FILL|10 " + QByteArray::number(x) + "|20 -10|";
        }
    }
    entities += "0 HATCH|8 H|2 SOLID|70 1|91 1|" + square(0, -50, 5);
    ExpectSameDocument(dxftest::DxfFile(entities, QByteArray(), dxftest::kHeader, blocks), 500);
}

// Texts are built on the same workers, their colours set as each is added:
// every alignment, styles of their own width, slant, font and vertical
// writing, extrusion from below, colours by layer, by block, numbered and
// true (which add user colours while the workers run), Japanese and escaped
// characters, specials, empty texts, with attributes, multi-line texts,
// dimensions and hatches between, texts in a block, and one ending the file.
TEST(DxfDirectEntitiesTest, TextsBuiltAheadComeOutAsBuiltOneByOne) {
    const QByteArray tables =
        "0 TABLE|2 LAYER|0 LAYER|2 Notes|70 0|62 5|6 CONTINUOUS|0 ENDTAB|"
        "0 TABLE|2 STYLE|0 STYLE|2 NARROW|70 0|40 0|41 0.7|50 0|3 txt|"
        "0 STYLE|2 SLANT|70 0|40 0|41 1|50 15|3 arial.ttf|"
        "0 STYLE|2 TALL|70 4|40 0|41 1|50 0|3 msgothic.ttc|0 ENDTAB";
    const QByteArray blocks =
        "0 BLOCK|8 0|2 TAG|70 2|10 0|20 0|3 TAG|0 TEXT|8 0|62 0|10 0|20 5|40 1|1 in block|"
        "0 ATTDEF|8 0|10 0|20 -2|40 1|1 ?|2 NAME|3 Name|70 0|0 ENDBLK|8 0";
    const char* const kinds[] = {
        "72 0|73 0",           "72 1|73 0|11 9|21 4", "72 2|73 1|11 9|21 4", "72 0|73 2|11 9|21 4",
        "72 1|73 3|11 9|21 4", "72 2|73 3|11 9|21 4", "72 3|11 30|21 12",    "72 4|11 9|21 4",
        "72 5|11 30|21 -6",    "72 5|11 0|21 0"};
    const char* const looks[] = {"7 NARROW|50 30", "7 SLANT|41 0.5", "7 TALL", "7 NOSUCH|41 2",
                                 "230 -1|210 0|220 0|50 20"};
    const char* const colours[] = {"62 1",         "62 256",           "62 0",
                                   "420 16744448", "62 7|420 4210752", "8 0"};
    const char* const texts[] = {"Note",          "\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3 Plan",
                                 "%%c10 %%d %%p", "\\U+5E73\\U+9762",
                                 "  spaced  ",    " "};
    QByteArray entities;
    for (int i = 0; i < 600; ++i) {
        const QByteArray x = QByteArray::number((i % 30) * 20);
        const QByteArray y = QByteArray::number((i / 30) * 10);
        entities += QByteArray("0 TEXT|8 Notes|") + colours[i % 6] + "|10 " + x + "|20 " + y +
                    "|40 " + QByteArray::number(1 + i % 4) + "|1 " + texts[i % 6] + "|" +
                    kinds[i % 10] + "|" + looks[i % 5] + "|";
        if (i % 7 == 0) {
            entities += "0 DIMENSION|8 D|70 32|10 " + x + "|20 " + y + "|11 " + x + "|21 " + y +
                        "|13 " + x + "|23 0|14 " + QByteArray::number((i % 30) * 20 + 8) +
                        "|24 0|50 0|";
        }
        if (i % 11 == 0) {
            entities += "0 HATCH|8 H|2 SOLID|70 1|91 1|92 1|93 3|72 1|10 " + x + "|20 " + y +
                        "|11 " + QByteArray::number((i % 30) * 20 + 5) + "|21 " + y + "|72 1|10 " +
                        QByteArray::number((i % 30) * 20 + 5) + "|20 " + y + "|11 " + x + "|21 " +
                        QByteArray::number((i / 30) * 10 + 5) + "|72 1|10 " + x + "|20 " +
                        QByteArray::number((i / 30) * 10 + 5) + "|11 " + x + "|21 " + y +
                        "|75 0|76 1|98 0|";
        }
        if (i % 53 == 0) {
            entities +=
                "0 MTEXT|8 Notes|10 " + x + "|20 " + y + "|40 2|71 " +
                QByteArray::number(1 + i % 9) +
                "|1 {\\fArial;bold} and \\H2x;big \\Pnext \\S1/2;|0 INSERT|8 Notes|2 TAG|66 1|10 " +
                x + "|20 " + y +
                "|0 ATTRIB|8 Notes|10 0|20 -2|40 1|1 A-1|2 NAME|70 0|0 SEQEND|8 Notes|"
                "0 ATTDEF|8 Notes|10 0|20 0|40 1|1 ?|2 SHOWN|70 0|";
        }
    }
    entities += "0 TEXT|8 Notes|10 0|20 -9|40 2|1 last";
    ExpectSameDocument(dxftest::DxfFile(entities, tables, "9 $ACADVER|1 AC1021", blocks), 600);
}

// Multi-line texts are built on the same workers: formatting codes,
// stacked fractions, paragraphs, Japanese and escaped characters, texts long
// enough to come in chunks, column and width values, every attachment and
// some out of range, rotations given as a direction or an angle, line
// spacing, styles, extrusion and colours of every kind, empty texts, one in
// a block; whole and broken into lines.
TEST(DxfDirectEntitiesTest, MultiLineTextsBuiltAheadComeOutAsBuiltOneByOne) {
    const QByteArray tables =
        "0 TABLE|2 LAYER|0 LAYER|2 Notes|70 0|62 5|6 CONTINUOUS|0 ENDTAB|"
        "0 TABLE|2 STYLE|0 STYLE|2 NARROW|70 0|40 0|41 0.7|50 0|3 txt|"
        "0 STYLE|2 TALL|70 4|40 3|41 1|50 0|3 msgothic.ttc|0 ENDTAB";
    const QByteArray blocks =
        "0 BLOCK|8 0|2 NOTE|70 0|10 0|20 0|3 NOTE|0 MTEXT|8 0|62 0|10 0|20 5|40 1|71 5|"
        "1 in\\Pblock|0 ENDBLK|8 0";
    const QByteArray longLine = QByteArray("long ").repeated(70);
    const QByteArray texts[] = {
        "{\\fArial;bold} \\H2x;big \\C1;red \\L under\\l \\O over\\o \\W0.8;narrow",
        "\\S1/2; \\S3^4; \\S5#8; and \\A1;mid\\Pnext \\Tx1.5;track \\Q15;oblique",
        "\xE5\xB9\xB3\xE9\x9D\xA2\xE5\x9B\xB3\\P\xE6\x96\xAD\xE9\x9D\xA2 \\U+5E73\\U+9762 %%c10",
        "3 " + longLine + "|3 " + longLine + "|1 and the rest\\Pof it",
        "1 {}",
        "1  ",
        "1 line\\P\\Pafter an empty one\\P",
        "1 \\\\ back \\{ braces \\}",
    };
    const char* const places[] = {"71 1",
                                  "71 2|11 1|21 1",
                                  "71 3|50 30",
                                  "71 4|11 0|21 1",
                                  "71 5|50 90|11 -1|21 0",
                                  "71 6|44 2.5",
                                  "71 7|44 0.4|50 200",
                                  "71 8|41 40|46 12",
                                  "71 9|75 2|76 2|48 30|49 2",
                                  "71 0",
                                  "71 12",
                                  ""};
    const char* const looks[] = {"7 NARROW", "7 TALL|40 0", "7 NOSUCH", "230 -1|210 0|220 0",
                                 "40 3.5"};
    const char* const colours[] = {"62 1", "62 256", "62 0", "420 16744448", "8 0"};
    QByteArray entities;
    for (int i = 0; i < 360; ++i) {
        const QByteArray x = QByteArray::number((i % 20) * 30);
        const QByteArray y = QByteArray::number((i / 20) * 15);
        const QByteArray& text = texts[i % 8];
        entities += QByteArray("0 MTEXT|8 Notes|") + colours[i % 5] + "|10 " + x + "|20 " + y +
                    "|40 " + QByteArray::number(1 + i % 3) + "|" +
                    (text.startsWith("1 ") || text.startsWith("3 ") ? text : "1 " + text) + "|" +
                    looks[i % 5] + (places[i % 12][0] != 0 ? "|" : "") + places[i % 12] + "|";
        if (i % 9 == 0) {
            entities += "0 DIMENSION|8 D|70 32|10 " + x + "|20 " + y + "|11 " + x + "|21 " + y +
                        "|13 " + x + "|23 0|14 " + QByteArray::number((i % 20) * 30 + 8) +
                        "|24 0|50 0|0 TEXT|8 Notes|10 " + x + "|20 " + y + "|40 1|1 plain|";
        }
        if (i % 31 == 0) {
            entities += "0 INSERT|8 Notes|2 NOTE|10 " + x + "|20 " + y + "|";
        }
    }
    entities += "0 MTEXT|8 Notes|10 0|20 -9|40 2|1 last";
    for (const int resolve : {0, 1}) {
        SCOPED_TRACE(resolve != 0 ? "broken into lines" : "whole");
        ExpectSameDocument(dxftest::DxfFile(entities, tables, "9 $ACADVER|1 AC1021", blocks), 300,
                           resolve);
    }
}

constexpr char kDrawingBody[] = R"PY(
from ezdxf.enums import TextEntityAlignment
doc.layers.add('Walls', color=1)
lines = [msp.add_line((i, 0), (i, 5), dxfattribs={'layer': 'Walls'}) for i in range(3)]
msp.add_lwpolyline([(0, 0), (5, 5), (9, 0)])
msp.add_line((0, 0), (1, 1), dxfattribs={'layer': 'Walls'})
circle = msp.add_circle((3, 3), 2, dxfattribs={'color': 5, 'lineweight': 35})
msp.add_arc((0, 0), 4, 30, 300, dxfattribs={'extrusion': (0, 0, -1)})
msp.add_text('Left', dxfattribs={'height': 2.5, 'rotation': 30}).set_placement((1, 2))
msp.add_text('Mid', dxfattribs={'height': 3}).set_placement(
    (5, 5), align=TextEntityAlignment.MIDDLE_CENTER)
msp.add_text('Fit', dxfattribs={'height': 2}).set_placement(
    (0, 10), (20, 10), align=TextEntityAlignment.FIT)
msp.add_mtext('one\\Ptwo', dxfattribs={'char_height': 2, 'insert': (0, 20)})
block = doc.blocks.new('Seat')
block.add_line((0, 0), (4, 0))
block.add_circle((2, 2), 1)
block.add_attdef('NAME', (0, -2), dxfattribs={'height': 1})
seat = msp.add_blockref('Seat', (30, 0))
seat.add_auto_attribs({'NAME': 'A-1'})
msp.add_blockref('Seat', (40, 0), dxfattribs={'rotation': 90, 'xscale': 2})
array = msp.add_blockref('Seat', (50, 0))
array.dxf.column_count = 2
array.dxf.row_count = 3
array.dxf.column_spacing = 5
array.dxf.row_spacing = 6
hatch = msp.add_hatch(color=3)
hatch.paths.add_polyline_path([(0, 0), (5, 0), (5, 5), (0, 5)])
msp.add_linear_dim(base=(0, 8), p1=(0, 0), p2=(10, 0)).render()
msp.add_linear_dim(base=(0, -8), p1=(0, 0), p2=(10, 0), text='<> mm').render()
msp.add_aligned_dim(p1=(0, 0), p2=(10, 10), distance=2).render()
msp.add_radius_dim(center=(20, 20), radius=5, angle=45).render()
msp.add_diameter_dim(center=(40, 20), radius=5, angle=30).render()
msp.add_angular_dim_3p(base=(64, 24), center=(60, 20), p1=(65, 20), p2=(60, 25)).render()
msp.add_angular_dim_2l(base=(75, 25), line1=((70, 20), (80, 20)),
                       line2=((70, 20), (78, 28))).render()
msp.add_ordinate_x_dim(feature_location=(3, 3), offset=(2, 2)).render()
msp.add_arc_dim_3p(base=(90, 27), center=(90, 20), p1=(95, 20), p2=(90, 25)).render()
msp.add_text('last', dxfattribs={'height': 2}).set_placement((0, 40))
group = doc.groups.new('Pair')
group.extend([lines[0], circle, seat])
psp.add_line((0, 0), (100, 50))
psp.add_text('on paper', dxfattribs={'height': 3}).set_placement((10, 10))
)PY";

TEST(DxfDirectEntitiesTest, ADrawingFromAnotherProgramMakesTheSameDocument) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("drawing.dxf"));
    ASSERT_TRUE(dxftest::WriteWithEzdxf(kDrawingBody, path, QStringLiteral("R2010")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectSameDocument(file.readAll(), 20);
}

}  // namespace
