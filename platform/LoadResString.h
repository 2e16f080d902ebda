#pragma once

#include <QString>

// The text of string id in the attached language library (platform::LanguageLibrary::Attach);
// empty for an unknown id or when no library is attached. Safe on any thread.
QString LoadResString(unsigned int id);
