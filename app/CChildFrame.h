#pragma once

#include <QMdiSubWindow>

#include <vector>

class CQK2TabView;
namespace platform {
class Document;
}

// The window of one open document inside the main frame: its tab view. The
// frame the user activates binds the command manager to its document.
class CChildFrame : public QMdiSubWindow {
    Q_OBJECT

public:
    explicit CChildFrame(platform::Document& document, QWidget* parent = nullptr);
    ~CChildFrame() override;

    platform::Document* GetDocument() const { return m_document; }
    CQK2TabView* GetTabView() const { return m_tabView; }

    // 1, 2, ... by its place among its document's windows; 0 when it is the
    // document's only window.
    int GetWindowNumber() const;

    // Binds the command manager to this frame's document.
    void OnMDIActivate(bool activate);

protected:
    // In a tabbed area the window fills the area from its first show on; the
    // tabs are built only then, so that each drawing zooms for the size it
    // is shown at.
    void showEvent(QShowEvent* event) override;
    // Every way the window closes (the tab's button, Ctrl+F4, the window
    // menu) asks the document first; a refusal keeps window and document.
    void closeEvent(QCloseEvent* event) override;

private:
    // The document's title with the window's number (when the document shows
    // in several) and the modified mark "*" after its name, before the
    // recovered or read-only suffix: the window's title and its tab's text.
    static QString MakeTitle(const platform::Document& document, int windowNumber);
    void UpdateTitle();

    platform::Document* m_document;
    CQK2TabView* m_tabView = nullptr;
    std::vector<QMetaObject::Connection> m_documentConnections;
};
