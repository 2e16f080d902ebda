#pragma once

class QDialogButtonBox;
class QPushButton;

// The help button of the program's dialogs, added to their button row: the
// help picture without text, never the default button, named after its
// control id. A press opens the help topics, or tells the user they are not
// available.
QPushButton* AddDialogHelpButton(QDialogButtonBox* buttons);
