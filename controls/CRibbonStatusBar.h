#pragma once

#include <QStatusBar>

#include <cstdint>

class CRibbonStatusBarPane;

// The main window's status bar. Besides its panes it has an information
// pane for timed messages, drawn in colours of the program's choosing on a
// band of its background colour; a text too long for the pane ends in an
// ellipsis, and an ampersand shows as it is.
class CRibbonStatusBar : public QStatusBar {
    Q_OBJECT

public:
    // COLORREF layout (0x00BBGGRR); all bits set: the bar's own colours.
    static constexpr std::uint32_t kDefaultColour = 0xFFFFFFFFu;

    explicit CRibbonStatusBar(QWidget* parent = nullptr);

    // The colours of the information text and of its band.
    std::uint32_t m_clrInfoTextColor = kDefaultColour;
    std::uint32_t m_clrInfoBackground = kDefaultColour;

    // The pane the information shows in; the owner places it among the
    // others and shows it while the information lasts.
    CRibbonStatusBarPane* GetInformationPane() const { return m_information; }
    // Sets the information text (the colours as the fields stand) and
    // repaints; an empty text clears it.
    void SetInformation(const QString& text);
    QString GetInformation() const;

    // Draws the information text in rect: 2 pixels in from the left and
    // right, on a band of the background colour when one is set, in the
    // information text colour or else the bar's text colour.
    virtual void OnDrawInformation(QPainter& painter, const QString& text, const QRect& rect);

private:
    CRibbonStatusBarPane* m_information;
};
