#pragma once

#include "controls/CFlatComboBox.h"

#include <QIcon>
#include <QPointer>

class QTreeWidget;
class QTreeWidgetItem;

// A combo that shows one entry and drops down a tree instead of a list: the
// shared face, placement, mouse and key handling of the layer and drawing
// combos. The combo only holds the chosen entry; selEndOk tells the owner
// that a choice was made (also when it did not change).
class CDropDownTreeComboBox : public CFlatComboBox {
    Q_OBJECT

public:
    // Bounds of the drop-down, in pixels.
    static constexpr int kMaxDropDownWidth = 200;
    static constexpr int kMaxDropDownHeight = 300;

    explicit CDropDownTreeComboBox(QWidget* parent = nullptr);
    ~CDropDownTreeComboBox() override;

    void ShowDropDown();
    // Hides a visible drop-down without a choice; the combo gets the focus back.
    void CloseDropDown();
    bool IsDropDownVisible() const;
    // The drop-down tree while it exists (tests drive it).
    QTreeWidget* GetDropDown() const;

    // The text the face shows; empty paints none.
    virtual QString GetFaceText() const = 0;

    void showPopup() override;
    void hidePopup() override;

Q_SIGNALS:
    void selEndOk();

protected:
    // The tree to show, filled and bound to the combo; the base places and
    // shows it. Called at every opening.
    virtual QTreeWidget* PrepareDropDown() = 0;
    // Marks the shown entry in the opened tree.
    virtual void SelectShownEntry() = 0;
    // Takes the tree's target entry as the shown one; false without target.
    virtual bool TakeTarget() = 0;
    // Whether hot tracking and clicks may choose the item.
    virtual bool IsItemChoosable(const QTreeWidgetItem* item) const;
    // Drawn before the text when it is not null.
    virtual QIcon GetFaceIcon() const { return {}; }
    // Alt+Down opens the drop-down (and is taken).
    bool m_altDownOpens = true;
    // A 16-pixel picture slot before the text, empty when there is no icon.
    bool m_pictureSlot = false;

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // Makes the tree a popup of the combo (once per tree).
    void AdoptDropDown(QTreeWidget* tree);
    void AcceptDropDown();
    // Stops watching the tree, before it is deleted.
    void ForgetDropDown();

private:
    void PlaceDropDown(QTreeWidget* tree);

    QPointer<QTreeWidget> m_dropDown;
};
