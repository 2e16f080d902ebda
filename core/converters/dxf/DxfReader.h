#pragma once

#include "core/converters/dxf/DxfGroupFilter.h"
#include "core/converters/dxf/RuRuvaRariExport.h"
#include "core/vivoru/model/ViVoruTypes.h"
#include "core/vivoru/tools/NotifyProgressInfo.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class ACadConvSetting;
class Draw2dDocument;
class Paper2dFeature;

// Reads an ASCII DXF file into a new document: its layers, line types,
// blocks, entities and layouts, as the reading values of the setting say.
// A DXF file is outside input: every count and length it gives is bounded by
// the file's size, and a damaged file ends with a negative result, never a
// crash. Results as AcadConvert's. Exported for the tests and the fuzzer.
class RURUVARARI_API DxfReader {
public:
    DxfReader(Draw2dDocument& document, ACadConvSetting& setting,
              NotifyProgressFunction progress = nullptr, void* progressData = nullptr);

    int Read(const QString& path);
    // The same from the file's bytes (the tests and the fuzzer).
    int ReadData(const QByteArray& data);
    // Whether the kinds the filter keeps beside the stream reach the
    // adapter without dxflib (on by default); off, dxflib reads them as
    // it reads the rest, which the tests compare against.
    void SetDirectEntities(bool on) { m_directEntities = on; }

private:
    // ReadData on bytes of its own, which it frees once they are parsed.
    int ReadBytes(QByteArray data);
    // notify(stage, position): false from a step cancels. The bytes are
    // let go as soon as the filter has read them, the filtered stream and
    // the numbers kept beside it once the drawing is built.
    int Import(QByteArray data, const std::function<bool(int, int)>& notify);
    // Sizes the paper as the setting says and shows the model space on it
    // through a part layout, scaled to fit or at the set scale.
    // A file with viewports on its paper space shows the model through them.
    bool PlaceModelSpace(RecordId paperId, RecordId modelId, const DxfGroupFilter& filter);
    // The paper's size from the limits (when they make a sheet), else the
    // settings' paper.
    // Turns the records a GROUP object's entities became into one group of
    // the drawing that holds them.
    void MakeGroups(const std::vector<std::vector<QByteArray>>& groups,
                    const std::map<long long, std::vector<RecordId>>& recordsByHandle);
    bool SizePaper(RecordId paperId, const DxfGroupFilter::Limits& low,
                   const DxfGroupFilter::Limits& high, Paper2dFeature& paper);
    bool LayOutViewports(RecordId paperId, RecordId modelId,
                         const std::vector<DxfGroupFilter::Viewport>& viewports);

    Draw2dDocument& m_document;
    ACadConvSetting& m_setting;
    NotifyProgressFunction m_progress;
    void* m_progressData;
    // The folder of the file read, where its pictures are looked for.
    QString m_folder;
    // The file's name without folder and extension, while Read reads it.
    QString m_fileTitle;
    bool m_directEntities = true;
};
