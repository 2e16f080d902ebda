#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QImage>
#include <QWidget>

class Draw2dDocument;
class HatchPatternBase;

// The rendering of one user hatch pattern in the pattern editors, on
// white, drawn again only after MarkDirty.
class HatchPatternPreview : public QWidget {
    Q_OBJECT

public:
    explicit HatchPatternPreview(QWidget* parent = nullptr);

    // Both are borrowed; the layer stands for the numbers 0 (by layer).
    void SetPattern(const Draw2dDocument* document, const HatchPatternBase* pattern,
                    RecordId layerId);
    void MarkDirty();
    // The picture last drawn (rendered now when dirty).
    const QImage& GetImage();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Draw2dDocument* m_document = nullptr;
    const HatchPatternBase* m_pattern = nullptr;
    RecordId m_layerId = -1;
    bool m_dirty = true;
    QImage m_image;
};
