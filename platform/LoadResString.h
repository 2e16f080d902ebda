#pragma once

#include <QString>

// The text of string id in the attached language library (platform::LanguageLibrary::Attach);
// empty for an unknown id or when no library is attached. Safe on any thread.
QString LoadResString(unsigned int id);

// The tool tip in a command's string ("prompt\ntool tip"): its second line
// without a bracketed mnemonic "(&X)"; empty when the string has none.
QString LoadCommandToolTip(unsigned int id);
// The same from a command's string already loaded.
QString CommandToolTipOfText(const QString& text);
