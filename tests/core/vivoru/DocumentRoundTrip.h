#pragma once

// Whole documents through the saved stream, and component definitions made
// from features, as the component and group tests use them.

#include "core/vivoru/model/Draw2dDocument.h"
#include "core/vivoru/model/DrawComponent2dFeatureDefine.h"
#include "core/vivoru/model/DrawViewInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QDataStream>
#include <QString>

#include <vector>

namespace documentroundtrip {

// The saved stream of source.
inline QByteArray Saved(Draw2dDocument& source) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream stream(&buffer);
    source.SaveToArchive(stream, DrawViewInfo());
    return bytes;
}

// Saves source and reads it into reopened; the read's repair lines.
inline QString Reopen(Draw2dDocument& source, Draw2dDocument& reopened) {
    QByteArray bytes = Saved(source);
    DrawViewInfo views;
    QString message;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream stream(&buffer);
    reopened.LoadFromArchive(stream, views, message);
    return message;
}

// A definition of copies of the features; its id, or -1.
inline RecordId DefineComponent(Draw2dDocument& document, const QString& name,
                                const std::vector<const Feature2dBase*>& members) {
    DrawComponent2dFeatureDefine define;
    define.SetComponentName(name);
    for (const Feature2dBase* member : members) {
        define.AddComponentFeature(*member);
    }
    return document.AddDrawComponentDefine(define);
}

}  // namespace documentroundtrip
