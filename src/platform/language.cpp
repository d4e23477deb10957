#include "platform/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace zov {
namespace {

Language g_language = Language::English;

QTranslator *germanTranslator()
{
    // Owned by the application object; loaded on first use.
    static QPointer<QTranslator> translator;
    if (!translator) {
        translator = new QTranslator(QCoreApplication::instance());
        if (!translator->load(QStringLiteral(":/i18n/zov_de.qm"))) {
            qWarning("The German translation is missing from the program");
        }
    }
    return translator;
}

// Qt's own German texts: the standard buttons of the message boxes ("Abbrechen"), the
// context menus of the text fields and the like. They come with Qt's translations (Debian:
// qt6-translations-l10n); without them those texts stay English.
QTranslator *qtTranslator()
{
    static QPointer<QTranslator> translator;
    if (!translator) {
        translator = new QTranslator(QCoreApplication::instance());
        (void)translator->load(QStringLiteral("qtbase_de"),
                               QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    }
    return translator;
}

} // namespace

QString qtTranslationFile()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
}

void setLanguage(Language language)
{
    if (language == g_language) {
        return;
    }
    g_language = language; // before the windows hear of the change
    if (language == Language::German) {
        QCoreApplication::installTranslator(qtTranslator());
        QCoreApplication::installTranslator(germanTranslator());
    } else {
        QCoreApplication::removeTranslator(germanTranslator());
        QCoreApplication::removeTranslator(qtTranslator());
    }
}

Language currentLanguage()
{
    return g_language;
}

bool parseLanguage(const QString &text, Language *language)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("en") || t == QLatin1String("english")) {
        *language = Language::English;
        return true;
    }
    if (t == QLatin1String("de") || t == QLatin1String("german")) {
        *language = Language::German;
        return true;
    }
    return false;
}

QString registryLanguageName(Language language)
{
    return language == Language::German ? QStringLiteral("german") : QStringLiteral("english");
}

} // namespace zov
