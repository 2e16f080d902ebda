#pragma once

#include "core/converters/dxf/DxfEntityWriter.h"
#include "core/converters/dxf/RuRuvaRariExport.h"
#include "core/tqge/TqGeBndBox2d.h"
#include "core/vivoru/features/FeatureAttribute.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class ACadConvSetting;
class DL_Dxf;
class DL_WriterA;
class Dimension2dFeatureBase;
class DrawComponent2dFeature;
class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;
class PartDrawingLayout;
class Image2dFeature;
class Text2dFeature;

// Writes a document as an ASCII DXF file other DXF readers open: its layers,
// line types, text styles and entities, as the writing values of the
// setting say. Results as AcadConvert's. The file is written beside the
// target and moved over it when complete, so a cancel or a failure leaves
// whatever was there before.
//
// Every drawing keeps its own coordinates and is written once. The model
// space holds the drawing setting.DrawingID names (else the active one);
// when that is a paper showing a part drawing through its part layouts, it
// holds that part drawing, and the paper becomes the active paper-space
// layout: its own features on the paper space, each clipped part layout of
// the model a VIEWPORT (an unclipped one shows what the model space shows;
// layouts of other drawings, and ones a viewport cannot show, are drawn onto
// the paper). When every drawing is written, each
// other paper becomes a layout of its own (R12, which has one paper space,
// gives them blocks) and each other part drawing a block named after it.
// A placed component is an INSERT of a block of its definition's members
// (nested components nested INSERTs), one block per definition and per way
// its members take the insert's layer, colour, line type and width.
// Annotations (dimensions, leads, balloons, hatches, arrows) are broken up
// into the lines, arcs and texts they are drawn with; AutoCAD 2000 files
// also get solid hatches as HATCH fills. AutoCAD 2000 files get true colours
// beside the indexed ones; R12 files get polylines for ellipses, splines and
// elliptic arcs, long lines for endless ones and one TEXT per line of a
// multi-line text. Texts are Shift-JIS (code page ANSI_932); characters
// outside it are written as \U+XXXX.
class RURUVARARI_API DxfWriter {
public:
    DxfWriter(Draw2dDocument& document, ACadConvSetting& setting,
              NotifyProgressFunction progress = nullptr, void* progressData = nullptr);
    ~DxfWriter();

    int Write(const QString& path);

    // How many image files a write of the drawing named drawingName ("" for
    // every drawing) writes, and the path of the index-th (1-based).
    static int CountImageFiles(const Draw2dDocument& document, const QString& drawingName);
    static bool GetImageFilePath(const QString& target, int index, int imageKind, QString& path);

private:
    // The features of one drawing, broken up and placed, ready to write.
    struct Target {
        std::string blockName;  // empty: model space
        std::vector<std::unique_ptr<Feature2dBase>> features;
        // A component definition's block: which of layer, colour, line type
        // and width its features take from the insert (layer "0", by block).
        std::array<bool, 4> follows{};
        // A component definition's block: its attribute list, written as
        // the block's attribute definitions.
        FeatureAttribute attributeList;
    };

    // A paper written as a paper-space layout.
    struct Sheet {
        std::string name;  // encoded
        double width = 0.0;
        double height = 0.0;
        // Its features in paper coordinates; the block of a layout that is
        // not the active one.
        Target target;
        std::vector<DxfEntityWriter::Viewport> viewports;
        unsigned long blockRecordHandle = 0;
        unsigned long layoutHandle = 0;
    };

    int Collect();
    // The part drawing a paper shows through a part layout, the first that
    // holds features; null when none does.
    const DrawingFeatureBase* ShownModel(const DrawingFeatureBase& paper) const;
    void CollectSheet(const DrawingFeatureBase& paper, Sheet& sheet);
    // The viewport a clipped part layout of the model is; false for a layout
    // no viewport stands for (unclipped, mirrored, or scaled unevenly).
    bool MakeViewport(const PartDrawingLayout& layout, DxfEntityWriter::Viewport& viewport) const;
    // Its features, and what its part layouts show but those named in
    // skippedLayouts (which show the model).
    void CollectDrawing(const DrawingFeatureBase& drawing, Target& target,
                        const std::vector<RecordId>& skippedLayouts = {});
    // One feature of the drawing, through the layout it is shown by (null:
    // none), into the target; a group's members one by one.
    void CollectFeature(const DrawingFeatureBase& drawing, const Feature2dBase& feature,
                        const PartDrawingLayout* layout, Target& target);
    void Prepare(const DrawingFeatureBase& drawing, const Feature2dBase& feature, int depth,
                 std::vector<std::unique_ptr<Feature2dBase>>& out);
    // Adds the component as an INSERT of the block of its definition its
    // members need, inside a block whose features follow as follows says;
    // false (nothing added) for a component without members.
    bool AddComponent(std::unique_ptr<Feature2dBase> component, const std::array<bool, 4>& follows,
                      Target& target);
    // Through a part layout; a circle or arc the layout stretches becomes an
    // ellipse. Null when the feature cannot be placed.
    std::unique_ptr<Feature2dBase> Place(const PartDrawingLayout& layout,
                                         std::unique_ptr<Feature2dBase> feature) const;
    void NameTables();
    std::string UniqueName(const QString& name, std::vector<QString>& taken) const;
    QString TextFont(const Text2dFeature& text) const;
    std::string StyleName(const Text2dFeature& text) const;

    int WriteFile(const QString& path);
    void WriteHeader(DL_WriterA& writer) const;
    void WriteTables(DL_Dxf& dxf, DL_WriterA& writer) const;
    void WriteBlockRecords(DL_Dxf& dxf, DL_WriterA& writer) const;
    // The dictionaries, the layouts of the model and of every sheet, and
    // the picture definitions (DxfWriterLayouts.cpp).
    void WriteObjects(DL_WriterA& writer) const;
    void WriteLayout(DL_WriterA& writer, unsigned long handle, const std::string& name,
                     int tabOrder, double width, double height,
                     unsigned long blockRecordHandle) const;
    void WriteViewports(const Sheet& sheet, DxfEntityWriter& entities) const;
    bool WriteBlocks(DL_Dxf& dxf, DL_WriterA& writer, DxfEntityWriter& entities);
    bool WriteFeatures(const Target& target, DxfEntityWriter& entities);
    void WriteFeature(const Feature2dBase& feature, DxfEntityWriter& entities) const;
    void WriteText(const Text2dFeature& text, DxfEntityWriter& entities,
                   const DxfEntityWriter::AttributeOf* attribute = nullptr) const;
    // Pairs each component with the texts that show its attribute values:
    // read with it, they follow its record, tagged with the value's name.
    void PairValueTexts(const Target& target);
    std::map<const Feature2dBase*, std::vector<const Text2dFeature*>> m_valueTexts;
    std::set<const Feature2dBase*> m_pairedTexts;
    void WriteComponentValues(const Feature2dBase& component, DxfEntityWriter& entities) const;
    static bool IsWrittenAsDimension(int kind);

    // ---- images (DxfWriterImages.cpp)
    // An image as an IMAGE whose picture is written beside the file (each
    // image record's picture once); in R12, or without a picture, its frame.
    void PrepareImage(const Image2dFeature& image,
                      std::vector<std::unique_ptr<Feature2dBase>>& out);
    void WriteImage(const Image2dFeature& image, const DxfEntityWriter::Attributes& attributes,
                    DxfEntityWriter& entities) const;
    // The picture definitions and the dictionary that names them.
    void WriteImageObjects(DL_WriterA& writer, unsigned long dictionary) const;
    // The pictures beside the file at path; false when one cannot be written.
    bool WritePictures(const QString& path) const;
    struct Picture {
        RecordId record = kNoRecord;
        QByteArray bytes;  // as loaded
        QImage image;
        int width = 1;  // pixels
        int height = 1;
        std::string fileName;  // beside the DXF, encoded
    };
    std::vector<Picture> m_pictures;
    // The images to write as IMAGEs, and their picture.
    std::map<const Feature2dBase*, std::size_t> m_pictureOf;
    QString m_path;
    // The IMAGEs written: their handle and the index of their picture.
    mutable std::vector<std::pair<unsigned long, std::size_t>> m_imageEntities;
    // Picture definitions and reactors take handles from here, past any
    // dxflib gives the rest of the file.
    static constexpr unsigned long kImageHandleBase = 0x10000000;
    void WriteDimension(const Dimension2dFeatureBase& feature,
                        const DxfEntityWriter::Attributes& attributes,
                        DxfEntityWriter& entities) const;

    // The DXF colour (ACI, and 0xRRGGBB or -1) of a colour-table number or a
    // direct colour.
    DxfEntityWriter::Attributes AttributesOf(const Feature2dBase& feature) const;
    void DxfColor(std::int16_t number, ColorRef direct, int& aci, int& trueColor) const;
    int DxfLineWeight(double millimetres) const;
    std::string Encode(const QString& text) const;

    bool Notify(int stage, int position);

    Draw2dDocument& m_document;
    ACadConvSetting& m_setting;
    NotifyProgressFunction m_progress;
    void* m_progressData;

    bool m_r12 = false;
    // Dimensions stay DIMENSION entities (AutoCAD 2000, unless the setting
    // breaks them up), each drawn by an anonymous block of its pieces.
    bool m_trueDimensions = false;
    struct DimensionRef {
        std::size_t block = 0;  // into m_dimensionBlocks
        QString text;           // empty: the measured value
        double measurement = 0.0;
    };
    // The model space first, then the blocks of other drawings.
    std::vector<Target> m_targets;
    // The drawing in the model space.
    const DrawingFeatureBase* m_model = nullptr;
    // The active layout first.
    std::vector<Sheet> m_sheets;
    // Handles of the sheets past the second, from their own range.
    static constexpr unsigned long kLayoutHandleBase = 0x0F000000;
    std::vector<Target> m_dimensionBlocks;
    std::map<const Feature2dBase*, DimensionRef> m_dimensionOf;
    // The blocks of component definitions, each after the blocks it
    // inserts; by definition and follows (as bits), and those the written
    // components insert.
    std::vector<Target> m_componentBlocks;
    std::map<std::pair<RecordId, int>, std::size_t> m_componentBlockOf;
    std::map<const Feature2dBase*, std::size_t> m_insertOf;
    // The groups of the drawings (AutoCAD 2000 only): the features their
    // members became, and the handles of the entities written for them.
    // GROUP objects take handles from their own range.
    std::map<const Feature2dBase*, std::size_t> m_groupOf;
    std::vector<std::vector<unsigned long>> m_groupHandles;
    static constexpr unsigned long kGroupHandleBase = 0x20000000;
    // Every block name given, ignoring case.
    std::vector<QString> m_blockNames;
    // What the features being written take from their insert.
    std::array<bool, 4> m_follows{};
    TqGeBndBox2d m_extents;
    std::map<RecordId, std::string> m_layerNames;
    std::map<int, std::string> m_lineTypeNames;
    // Text style names by font key, and the key's font and vertical flag.
    std::map<QString, std::string> m_styleNames;
    int m_total = 0;
    int m_written = 0;
    int m_nextStep = 0;
};
