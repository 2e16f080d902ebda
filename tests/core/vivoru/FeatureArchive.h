#pragma once

// One feature through the document stream, as the archive tests of every
// kind check it.

#include "core/vivoru/features/Feature2dBase.h"
#include "core/vivoru/io/CQK2ArchiveException.h"
#include "core/vivoru/io/DocumentReader.h"
#include "core/vivoru/io/DocumentWriter.h"

#include <QByteArray>

#include <gtest/gtest.h>

#include <memory>

namespace featurearchive {

inline QByteArray Written(const Feature2dBase& feature) {
    DocumentWriter writer;
    writer.WriteFeature(feature);
    return writer.TakeData();
}

// The one feature the bytes hold, with nothing after it.
inline std::unique_ptr<Feature2dBase> ReadBack(const QByteArray& bytes) {
    DocumentReader reader(bytes);
    std::unique_ptr<Feature2dBase> feature = reader.ReadFeature();
    reader.ExpectEnd();
    return feature;
}

// Reads back equal and writes the same bytes again, and every shorter
// prefix is refused; the feature read back, null (and a failure) when none.
inline std::unique_ptr<Feature2dBase> ExpectRoundTrip(const Feature2dBase& feature) {
    const QByteArray bytes = Written(feature);
    std::unique_ptr<Feature2dBase> back;
    EXPECT_NO_THROW(back = ReadBack(bytes));
    EXPECT_NE(back, nullptr);
    if (back == nullptr) {
        return nullptr;
    }
    EXPECT_TRUE(back->IsEqual(feature, 0.0));
    EXPECT_EQ(Written(*back), bytes);
    for (qsizetype length = 0; length < bytes.size(); ++length) {
        EXPECT_THROW(ReadBack(bytes.left(length)), CQK2ArchiveException) << "prefix " << length;
    }
    return back;
}

}  // namespace featurearchive
