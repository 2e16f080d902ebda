#pragma once

#include "commands/framework/CommandBase.h"
#include "core/tqge/TqGePnt2d.h"

#include <QImage>
#include <QString>

#include <memory>

class Draw2dView;
class Text2dFeature;
class TextSetting;
class QMimeData;

namespace QK2Command {

class ClipboardDocument;

// Paste and Paste Special: what the clipboard holds goes into the active
// drawing at the point the user gives, scaled and turned, one undo step per
// paste: the program's own features (native data) with their layers,
// component definitions and hatch patterns, a text as a text feature, a
// picture as an image feature. The content follows the cursor until it is
// placed; the command repeats until the user ends it.
class ClipboardPaste2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kScale = 1,
        kAngle = 2,
        kInsertionPoint = 3,
    };
    // What the clipboard is pasted as.
    enum PasteMode : int {
        kPasteNone = 0,
        kPasteNative = 1,
        kPasteOleObject = 2,  // never chosen: there are no OLE objects here
        kPasteText = 3,
        kPasteBitmap = 4,
    };

    ClipboardPaste2dCommand();
    ~ClipboardPaste2dCommand() override;

    // The mode the data calls for: native data of either product first,
    // then text, then a picture Qt can read. chosenFormat is the format
    // picked in Paste Special; empty, every format of the data counts.
    static int GetPasteModeFor(const QMimeData* data, const QString& chosenFormat);

    int GetPasteMode() const { return m_mode; }
    // What was read from the clipboard and what the preview shows; null
    // when there is none.
    const ClipboardDocument* GetLoadedDocument() const { return m_loaded.get(); }
    const ClipboardDocument* GetPasteDocument() const { return m_paste.get(); }
    const TqGePnt2d& GetSourceBasePoint() const { return m_basePoint; }

    // Resets, chooses the mode from the data and reads the content for it.
    // False when there is nothing to paste.
    bool ChoosePasteMode(const QMimeData* data, const QString& chosenFormat);
    // Builds the preview's document anew with the active document's
    // settings; false without content or when nothing could be built.
    bool LoadPasteDocument();
    // The insertion of the mode at point (local coordinates of the active
    // drawing and layout), scaled by (sx, sy) and turned by degrees about it.
    // True when everything was inserted.
    bool PasteByMode(Draw2dDocument& document, Draw2dView& view, double sx, double sy,
                     double degrees, const TqGePnt2d& point);

protected:
    void OnDocumentChanging(Draw2dDocument* oldDocument) override;
    void OnDocumentNotify(const NotifyInfoBase* info) override;
    void OnViewChanged() override;
    void CreateParameters() override;
    bool OnBegin() override;
    bool ValidateItem(int parameterIndex, const ParameterItemBase& item) override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;
    void OnReset() override;
    void OnActiveDrawingChanged(DrawingFeatureBase* drawing, PartDrawingLayout* layout) override;

private:
    bool IsPasteSpecial() const;
    // Paste Special's format list over the frame; false when cancelled.
    bool RunPasteSpecial(const QMimeData* data, QString& chosenFormat);
    void ClearContent();

    bool LoadNativeDocument(const QMimeData* data, const QString& chosenFormat);
    bool ReadClipboardText(const QMimeData* data);
    bool ReadClipboardBitmap(const QMimeData* data, const QString& chosenFormat);

    bool BuildNativePasteDocument(ClipboardDocument& paste) const;
    bool BuildTextPasteDocument(ClipboardDocument& paste) const;
    bool BuildBitmapPasteDocument(ClipboardDocument& paste) const;
    // The clipboard's text at point, upright, in setting, written at the
    // sheet's size when the view shows a part drawing at a scale; null when
    // no text can be made.
    std::unique_ptr<Text2dFeature> MakeClipboardText(const TqGePnt2d& point,
                                                     const TextSetting* setting) const;
    // One entry, the paste model's paper, current.
    static void SetSingleViewInfo(ClipboardDocument& paste);
    void BuildDragPreview();

    // Mode 1: every feature of the clipboard document's current drawing.
    bool InsertPastedFeatures(Draw2dDocument& document, Draw2dView& view, double sx, double sy,
                              double degrees, const TqGePnt2d& point);
    // Modes 3 and 4 place the new feature at the point, then scale and turn
    // it about the point, as the preview shows it.
    bool PasteText(Draw2dDocument& document, Draw2dView& view, double degrees, double sx, double sy,
                   const TqGePnt2d& point);
    bool PasteBitmap(Draw2dDocument& document, Draw2dView& view, double degrees, double sx,
                     double sy, const TqGePnt2d& point);

    int m_mode = kPasteNone;
    std::unique_ptr<ClipboardDocument> m_loaded;
    QString m_text;
    QImage m_bitmap;
    TqGePnt2d m_basePoint;
    std::unique_ptr<ClipboardDocument> m_paste;
    bool m_inserting = false;
    // Features the last insertion left out, for the user's information.
    int m_leftOut = 0;
};

}  // namespace QK2Command
