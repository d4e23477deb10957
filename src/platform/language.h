#pragma once

#include <QString>

namespace zov {

enum class Language { English, German };

// The interface language. English is the source language of every text; German comes from the
// translation built into the program, and for Qt's own texts (the standard buttons of a message
// box) from Qt's German translation where it is installed. Switching installs or removes both
// on the running application, so texts fetched through tr() afterwards follow the new
// language. Needs a QCoreApplication.
void setLanguage(Language language);
Language currentLanguage();
// Where Qt's German translation is looked for.
QString qtTranslationFile();

// "en"/"de" as given on a command line, or "english"/"german" as the registry stores them.
bool parseLanguage(const QString &text, Language *language);
QString registryLanguageName(Language language); // "english" or "german"

} // namespace zov
