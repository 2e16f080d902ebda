#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QSize>

#include "controls/CQK2PropertyPage.h"
class CQK2TreeCtrl;
class QBoxLayout;
class QPushButton;
class QTreeWidgetItem;
class QWidget;

// A modal dialog whose tree on the left chooses the page shown on the
// right, with an optional preview pane under the tree and the OK, Cancel
// and Help buttons. The derived dialog owns the pages, adds them to the
// tree and reads their values after the run. Only the selected page has a
// window: leaving a page checks its values (a page that refuses keeps the
// selection) and takes its window down.
class CTreeDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kIdTree = 2022;
    static constexpr int kIdPageArea = 2021;
    static constexpr int kIdPreview = 2025;
    static constexpr int kIdHelp = 57670;

    CTreeDialog(QWidget* parent, bool showPreview);
    ~CTreeDialog() override;

    // An item for page under parent (null: a top item), after the item
    // given (null: appended). fitFrame grows the page area to the page.
    QTreeWidgetItem* AddPage(CQK2PropertyPage* page, const QString& text, int image,
                             int selectedImage, QTreeWidgetItem* parent = nullptr,
                             QTreeWidgetItem* after = nullptr, bool fitFrame = true);
    // Selects the first item (depth first) holding page; false for none.
    bool SelectPage(CQK2PropertyPage* page);
    CQK2PropertyPage* GetCurrentPage() const { return m_currentPage.data(); }
    // The page an item holds; null for none.
    static CQK2PropertyPage* GetItemPage(const QTreeWidgetItem* item);

    // Keeps a copy of image and repaints the pane; nothing without preview.
    void SetPreviewImage(const QImage& image);
    const QImage& GetPreviewImage() const { return m_previewImage; }
    QSize GetPreviewSize() const;
    bool IsPreviewOn() const { return m_previewOn; }

    // Grows the page area to the size page wants; it never shrinks.
    void FitPageFrame(CQK2PropertyPage* page);
    // The dialog's help id: the page on screen's.
    unsigned GetHelpId() const { return m_helpId; }

    CQK2TreeCtrl* GetTree() const { return m_tree; }
    QWidget* GetPageArea() const { return m_pageArea; }

    void accept() override;

protected:
    // Builds the page's window in the page area; false when it cannot be
    // made. Derived dialogs call the base first.
    virtual bool ShowPage(CQK2PropertyPage* page);
    // The row under the page area that a derived dialog fills (its height
    // is the extra height).
    QBoxLayout* GetExtraRow() const { return m_extraRow; }
    // The picture set (":/icons/<set>-<n>.svg") of the tree items; 0 none.
    void SetTreeIconSet(int set) { m_iconSet = set; }

private:
    void OnCurrentItemChanged(QTreeWidgetItem* current, QTreeWidgetItem* previous);

    CQK2TreeCtrl* m_tree = nullptr;
    QWidget* m_preview = nullptr;
    bool m_previewOn = false;
    QImage m_previewImage;
    QWidget* m_pageArea = nullptr;
    QBoxLayout* m_pageLayout = nullptr;
    QBoxLayout* m_extraRow = nullptr;
    QPushButton* m_help = nullptr;
    // Not an owner; goes null when the derived dialog deletes the page.
    QPointer<CQK2PropertyPage> m_currentPage;
    unsigned m_helpId = 0;
    int m_iconSet = 0;
    // Set while the tree goes back to a page that refused to be left.
    bool m_revertingSelection = false;
};
