#pragma once

#include <QDialog>
#include <QImage>
#include <QPointer>

#include <cstdint>

class CSelectToleranceComboBox;
class Draw2dDocument;
class Feature2dList;
class QLineEdit;
class QPushButton;
class QWidget;

// Composes the text of a geometric tolerance frame: up to three rows of a
// characteristic symbol, a tolerance value and datums, with buttons that
// insert the modifier marks and a preview of the frame. Serves the
// tolerance command and the property list's tolerance rows.
class CToleranceEditDialog : public QDialog {
    Q_OBJECT

public:
    static constexpr int kRowCount = 3;
    // Control ids (object names).
    static constexpr int kIdPreview = 2025;
    static constexpr int kIdFirstSymbol = 2480;
    static constexpr int kIdFirstValue = 2483;
    static constexpr int kIdFirstDatum = 2486;
    static constexpr int kIdText = 2489;
    static constexpr int kIdCellButton = 2490;
    static constexpr int kIdFirstEscapeButton = 2490;
    static constexpr int kIdLastEscapeButton = 2498;
    static constexpr int kIdHelp = 57670;

    CToleranceEditDialog(QWidget* parent, Draw2dDocument* document);
    ~CToleranceEditDialog() override;

    // Before DoModal; after OK the composed frame.
    void SetText(const QString& text) { m_text = text; }
    const QString& GetText() const { return m_text; }
    // Held for the caller; the dialog does not read it.
    void SetOptionValue(std::uintptr_t value) { m_optionValue = value; }
    std::uintptr_t GetOptionValue() const { return m_optionValue; }

    int DoModal();

    CSelectToleranceComboBox* GetSymbolCombo(int row) const { return m_symbols[row]; }
    QLineEdit* GetValueEdit(int row) const { return m_values[row]; }
    QLineEdit* GetDatumEdit(int row) const { return m_datums[row]; }
    QLineEdit* GetTextEdit() const { return m_textEdit; }
    // Of id 2490 to 2498.
    QPushButton* GetEscapeButton(int id) const;
    QPushButton* GetOkButton() const { return m_ok; }
    const QImage& GetPreviewImage() const { return m_preview; }

    // A text ending in an odd number of backslashes loses the last one.
    static QString TrimDanglingEscape(const QString& text);
    // The text holds a backslash and a symbol code letter (a written
    // backslash, two of them, is no escape).
    static bool HoldsSymbolCode(const QString& text);

public Q_SLOTS:
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void InitDialog();
    void BuildText();
    void ParseText(bool split);
    void UpdatePreview(Feature2dList& features);
    void OnInsertEscape(int id);
    void OnRowSetFocus(QWidget* control);
    void OnRowKillFocus(QLineEdit* edit);
    // The row edit holding a symbol code warns and takes the focus back;
    // false then.
    bool CheckRowEdit(QLineEdit* edit);
    bool IsRowEdit(const QObject* object) const;

    Draw2dDocument* m_document;
    QString m_text;
    std::uintptr_t m_optionValue = 0;
    QImage m_preview;
    bool m_initialized = false;
    QPointer<QLineEdit> m_lastRowEdit;
    int m_lastCaret = -1;
    bool m_warning = false;

    QWidget* m_previewBox = nullptr;
    CSelectToleranceComboBox* m_symbols[kRowCount] = {};
    QLineEdit* m_values[kRowCount] = {};
    QLineEdit* m_datums[kRowCount] = {};
    QLineEdit* m_textEdit = nullptr;
    QPushButton* m_escapes[kIdLastEscapeButton - kIdFirstEscapeButton + 1] = {};
    QPushButton* m_ok = nullptr;
};
