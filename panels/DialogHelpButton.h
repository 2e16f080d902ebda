#pragma once

class QDialog;
class QDialogButtonBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// The help button of the program's dialogs, added to their button row: the
// help picture without text, never the default button, named after its
// control id. A press opens the help topics, or tells the user they are not
// available.
QPushButton* AddDialogHelpButton(QDialogButtonBox* buttons);

// The bottom row of a property sheet: the help button at the left edge, beside it middle (when
// given), then OK and Cancel ("Buttons"), which accept and reject the sheet; no Apply.
QHBoxLayout* MakeSheetButtonRow(QDialog* sheet, QWidget* middle = nullptr);
