#include "platform/LoadResString.h"

#include "platform/LanguageLibrary.h"

QString LoadResString(unsigned int id) {
    const platform::LanguageLibrary* library = platform::LanguageLibrary::Attached();
    return library != nullptr ? library->String(id) : QString();
}
