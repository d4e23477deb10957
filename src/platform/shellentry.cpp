#include "platform/shellentry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace zov {
namespace {

Language otherLanguage(Language language)
{
    return language == Language::German ? Language::English : Language::German;
}

// The menu entry is part of the file's content, fixed by the file's language; the file
// managers show it as it stands.
QString entryName(Language language)
{
    return language == Language::German ? QStringLiteral("Verzeichnisinhalt mit ZOV bearbeiten")
                                        : QStringLiteral("Rename contents of directory with ZOV");
}

// One argument of an Exec key in double quotes. Inside the quotes '"', '`', '$' and '\' take
// a backslash; a '%' is doubled, as field codes start with it. The key's value is a string,
// whose own escape rule (a backslash is written "\\") is undone before the quotes are read, so
// every backslash of the quoted argument is written twice.
QString quotedArgument(const QString &argument)
{
    QString quoted;
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') ||
            c == QLatin1Char('\\')) {
            quoted += QLatin1Char('\\');
        } else if (c == QLatin1Char('%')) {
            quoted += QLatin1Char('%');
        }
        quoted += c;
    }
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

ShellEntry::ShellEntry(const QString &applicationsDir) : m_dir(applicationsDir) {}

QString ShellEntry::defaultDirectory()
{
    const QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    const QString base = QDir::isAbsolutePath(dataHome)
                             ? dataHome
                             : QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/applications"));
}

QString ShellEntry::fileName(Language language)
{
    return language == Language::German ? QStringLiteral("zov-open-directory-de.desktop")
                                        : QStringLiteral("zov-open-directory-en.desktop");
}

QString ShellEntry::execValue(const QString &programPath)
{
    return quotedArgument(QFileInfo(programPath).absoluteFilePath()) + QStringLiteral(" -open %f");
}

QString ShellEntry::path(Language language) const
{
    return QDir(m_dir).filePath(fileName(language));
}

bool ShellEntry::enabled() const
{
    return QFile::exists(path(Language::English)) || QFile::exists(path(Language::German));
}

bool ShellEntry::write(Language language, const QString &programPath)
{
    const QString other = path(otherLanguage(language));
    if (QFile::exists(other) && !QFile::remove(other)) {
        return false;
    }
    if (!QDir().mkpath(m_dir)) {
        return false;
    }
    const QStringList lines{
        QStringLiteral("[Desktop Entry]"),
        QStringLiteral("Type=Application"),
        QStringLiteral("Name=") + entryName(language),
        QStringLiteral("MimeType=inode/directory;"),
        QStringLiteral("Exec=") + execValue(programPath),
        QStringLiteral("NoDisplay=true"),
        QStringLiteral("Terminal=false"),
    };
    QSaveFile file(path(language));
    if (!file.open(QIODevice::WriteOnly)) {
        return false;
    }
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit();
}

bool ShellEntry::removeAll()
{
    for (const Language language : {Language::English, Language::German}) {
        const QString file = path(language);
        if (QFile::exists(file)) {
            QFile::remove(file);
        }
    }
    return !enabled();
}

} // namespace zov
