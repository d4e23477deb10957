#include "platform/language.h"

#include <QCoreApplication>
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

} // namespace

void setLanguage(Language language)
{
    if (language == g_language) {
        return;
    }
    g_language = language; // before the windows hear of the change
    if (language == Language::German) {
        QCoreApplication::installTranslator(germanTranslator());
    } else {
        QCoreApplication::removeTranslator(germanTranslator());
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
