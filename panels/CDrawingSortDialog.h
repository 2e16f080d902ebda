#pragma once

#include "core/vivoru/model/ViVoruTypes.h"

#include <QDialog>

#include <vector>

class CSortListBox;
class Draw2dDocument;
class QLabel;
class QListWidget;
class QPushButton;

// Puts either the drawings of a document or the part layouts of one paper in
// a new order. The dialog only answers the ids in their new order; the caller
// writes them to the document.
class CDrawingSortDialog : public QDialog {
    Q_OBJECT

public:
    enum Mode {
        kModeDrawings = 0,
        kModeLayouts = 1,
    };
    // The controls' ids, also their object names, so tests and callers find them.
    static constexpr int kIdList = 2440;
    static constexpr int kIdUp = 2441;
    static constexpr int kIdDown = 2442;
    static constexpr int kIdText = 2443;
    static constexpr int kIdHelp = 57670;

    explicit CDrawingSortDialog(QWidget* parent = nullptr);
    ~CDrawingSortDialog() override;

    // The document (not owned) whose drawings or layouts are listed.
    void SetDocument(Draw2dDocument* document);
    // The row selected at start; none when it lies outside the list.
    void SetStartEntry(int entry);
    // Drawings (0), or the part layouts of the paper (1). Any other mode is
    // refused (0) and changes nothing.
    int SetMode(int mode, RecordId paperId);
    int GetMode() const { return m_mode; }

    // After OK: the drawing or layout ids from top to bottom.
    const std::vector<RecordId>& GetResult() const { return m_result; }

    QListWidget* GetList() const;
    QPushButton* GetUpButton() const;
    QPushButton* GetDownButton() const;
    QLabel* GetText() const { return m_text; }
    QPushButton* GetOkButton() const { return m_ok; }
    QPushButton* GetHelpButton() const { return m_help; }

    void accept() override;

private:
    void Fill();
    void FillLayouts();
    void FillDrawings();
    void SizeEntries();

    CSortListBox* m_list = nullptr;
    QLabel* m_text = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_help = nullptr;
    std::vector<RecordId> m_result;
    Draw2dDocument* m_document = nullptr;
    int m_mode = kModeDrawings;
    RecordId m_paperId = kNoRecord;
    int m_startEntry = 0;
};
