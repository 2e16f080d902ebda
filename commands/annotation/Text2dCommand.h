#pragma once

#include "commands/framework/CommandBase.h"

#include <QString>

namespace QK2Command {

// Places texts with the document's current text setting. "Talwick.Shape.Text"
// takes its text from the command bar and repeats; "Talwick.Shape.TextParagraph"
// asks for it in the text edit dialog when it starts and ends after placing
// it.
class Text2dCommand : public CommandBase {
public:
    enum ItemId : int {
        kAngle = 0,
        kText = 1,
        kPosition = 2,
    };

protected:
    void CreateParameters() override;
    bool OnBegin() override;
    int Execute(int parameterIndex) override;
    void DrawPreview(const QPoint& client, const TqGePnt2d& world, const TqGePnt2d& local,
                     unsigned keyFlags) override;

private:
    bool IsParagraph() const;
    // The text to place; false while there is none.
    bool GetPlacedText(QString& text) const;
    // Makes the text in an AnnotationBuilder mode; true when it was added or
    // drawn.
    bool CreateText(const QString& text, double angle, const TqGePnt2d& position, int mode);

    QString m_paragraphText;
};

}  // namespace QK2Command
