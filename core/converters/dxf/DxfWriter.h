#pragma once

#include "core/converters/dxf/RuRuvaRariExport.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QString>

class ACadConvSetting;
class Draw2dDocument;

// Writes a document as an ASCII DXF file other DXF readers open: its layers,
// line types, component definitions as blocks, entities and drawings as
// layouts, as the writing values of the setting say, and the document's
// images as files beside it. Results as AcadConvert's.
class RURUVARARI_API DxfWriter {
public:
    DxfWriter(Draw2dDocument& document, ACadConvSetting& setting,
              NotifyProgressFunction progress = nullptr, void* progressData = nullptr);

    int Write(const QString& path);

    // How many image files a write of the drawing named drawingName ("" for
    // every drawing) writes, and the path of the index-th (1-based).
    static int CountImageFiles(const Draw2dDocument& document, const QString& drawingName);
    static bool GetImageFilePath(const QString& target, int index, int imageKind, QString& path);

private:
    Draw2dDocument& m_document;
    ACadConvSetting& m_setting;
    NotifyProgressFunction m_progress;
    void* m_progressData;
};
