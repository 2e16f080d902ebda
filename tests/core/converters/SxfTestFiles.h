#pragma once

// Small SXF files written inline for the reader tests, and what reading
// them leaves in a document.

#include "core/converters/sxf/SXFSetting.h"
#include "core/converters/sxf/SxfConverter.h"
#include "core/converters/sxf/SxfFileConverter.h"
#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/model/Draw2dDocument.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QLatin1String>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace sxftest {

// The ISO 10303-21 frame of an SXF file: "feature_mode" for SFC,
// "AP202_mode" for the entity form.
inline QByteArray StepFile(const QByteArray& mode, const QByteArray& instances) {
    return "ISO-10303-21;\nHEADER;\nFILE_DESCRIPTION(('SCADEC level2 " + mode +
           "'),'2;1');\nFILE_NAME('t.p21','2026-12-19T10:00:00',('a'),('b'),"
           "'SCADEC_API_Ver3.30$$2.0','test','');\n"
           "FILE_SCHEMA(('ASSOCIATIVE_DRAUGHTING'));\nENDSEC;\nDATA;\n" +
           instances + "ENDSEC;\nEND-ISO-10303-21;\n";
}

struct Read {
    int result = 0;
    QString error;
    std::unique_ptr<Draw2dDocument> document;
    std::vector<const Feature2dBase*> features;  // on the sheet, in order
    SXFSetting setting;
};

// Reads bytes as P21 or SFC into a new document.
inline Read ReadData(const QByteArray& bytes, bool p21) {
    Read read;
    read.document = std::make_unique<Draw2dDocument>();
    read.document->InitDocument();
    SxfConverter converter;
    read.result = p21 ? converter.ReadP21Data(bytes, *read.document, read.error, &read.setting)
                      : converter.ReadSfcData(bytes, *read.document, read.error, &read.setting);
    for (RecordId id = read.document->GetNextFeatureRecordID(-1, 0); id != -1;
         id = read.document->GetNextFeatureRecordID(id, 0)) {
        read.features.push_back(read.document->GetFeature(id));
    }
    return read;
}

// A good file with one text replaced by another: damage, refused with the
// entity the error names and nothing read.
struct DamageCase {
    const char* what;
    QByteArray from;
    QByteArray to;
    const char* errorHas;
};

inline void ExpectEachDamageRefused(const QByteArray& good, const std::vector<DamageCase>& cases,
                                    const std::function<Read(const QByteArray&)>& readBytes) {
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(good.contains(c.from));
        QByteArray bytes = good;
        bytes.replace(c.from, c.to);
        const Read read = readBytes(bytes);
        EXPECT_EQ(read.result, SxfFileConverter::kMalformed);
        EXPECT_TRUE(read.error.contains(QLatin1String(c.errorHas))) << read.error.toStdString();
        EXPECT_TRUE(read.features.empty());
    }
}

}  // namespace sxftest
