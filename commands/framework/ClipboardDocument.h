#pragma once

#include "core/tqge/TqGePnt2d.h"
#include "core/vivoru/model/DrawViewInfo.h"

#include <QByteArray>
#include <QString>

#include <memory>

class Draw2dDocument;
class DrawingFeatureBase;

namespace QK2Command {

// A document that is never shown: the clipboard document of a copy, and the
// loaded and preview documents of a paste. It holds what the program's
// documents hold of a drawing, a core model and its tab list, and writes and
// reads the native clipboard data: the document as a native file's document
// stream holds it (the empty item list, then the model with its tab list),
// followed by the base point's x and y as two doubles.
class ClipboardDocument {
public:
    // An empty model: one paper and no layer, no tab.
    ClipboardDocument();
    ~ClipboardDocument();
    ClipboardDocument(const ClipboardDocument&) = delete;
    ClipboardDocument& operator=(const ClipboardDocument&) = delete;

    Draw2dDocument& GetModel() const { return *m_model; }
    DrawViewInfo& GetDrawViewInfo() { return m_views; }
    const DrawViewInfo& GetDrawViewInfo() const { return m_views; }
    // Replaces the tab list; 1.
    int SetDrawViewInfo(const DrawViewInfo& views);
    // The view type and drawing of the current tab entry; -1 and null when
    // there is none or it names nothing the model holds.
    int GetCurrentViewType() const;
    DrawingFeatureBase* GetCurrentDrawing() const;

    QByteArray SaveNativeData(const TqGePnt2d& basePoint) const;
    // Null, with the reason in error, for data that is no whole document
    // followed by a base point.
    static std::unique_ptr<ClipboardDocument> LoadNativeData(const QByteArray& data,
                                                             TqGePnt2d& basePoint,
                                                             QString* error = nullptr);

private:
    std::unique_ptr<Draw2dDocument> m_model;
    DrawViewInfo m_views;
};

}  // namespace QK2Command
