#pragma once

#include <QLabel>

#include <cstdint>

class QIcon;

// A pane of the status bar: a text (or an icon) that keeps the width of a
// template text, so that the bar does not jump while the text changes.
class CRibbonStatusBarPane : public QLabel {
    Q_OBJECT

public:
    // COLORREF layout (0x00BBGGRR); all bits set: the bar's own colour.
    static constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu;

    // A static pane shows; any other takes clicks (clicked).
    CRibbonStatusBarPane(unsigned commandId, const QString& text, bool isStatic, const QIcon& icon,
                         const QString& widthTemplate, QWidget* parent = nullptr);

    unsigned GetCommandId() const { return m_commandId; }
    bool IsStatic() const { return m_static; }
    const QString& GetWidthTemplate() const { return m_widthTemplate; }

    // The colour of the pane's text; kDefaultColour for the bar's.
    std::uint32_t m_clrText = kDefaultColour;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Lets the bar's background show and answers the text colour to use.
    virtual QColor OnFillBackground(QPainter& painter);

private:
    unsigned m_commandId;
    bool m_static;
    QString m_widthTemplate;
};
