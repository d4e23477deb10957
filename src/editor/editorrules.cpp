#include "editor/editorrules.h"

#include "platform/namerules.h"
#include "platform/sortedlisting.h"
#include "rename/namecomposer.h"
#include "tag/tagupdate.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace zov {
namespace {

class Texts {
    Q_DECLARE_TR_FUNCTIONS(TagEditor)
};

constexpr qsizetype kRecordText = 30;

} // namespace

bool refuseLastNameChar(QString *text)
{
    if (text->isEmpty() || !isForbiddenNameChar(text->back().unicode())) {
        return false;
    }
    text->chop(1);
    return true;
}

QString nameOnLeave(const QString &text, const QString &savedName)
{
    return text.trimmed().isEmpty() ? savedName : text;
}

NameProblem checkNewName(const QString &name)
{
    if (name.trimmed().isEmpty()) {
        return NameProblem::Empty;
    }
    if (name == QLatin1String(".") || name == QLatin1String("..")) {
        return NameProblem::DotName;
    }
    for (const QChar c : name) {
        if (isForbiddenNameChar(c.unicode()) || c.unicode() < 0x20) {
            return NameProblem::Forbidden;
        }
    }
    if (name.size() > kMaxNameChars || name.toUtf8().size() > kMaxNameBytes) {
        return NameProblem::TooLong;
    }
    return NameProblem::None;
}

QString nameProblemMessage(NameProblem problem, const QString &name)
{
    switch (problem) {
    case NameProblem::Empty:
        return Texts::tr("A file needs a name.");
    case NameProblem::DotName:
        return Texts::tr("\"%1\" cannot be the name of a file.").arg(name);
    case NameProblem::TooLong:
        return Texts::tr("The name is too long for a file name (at most %1 characters):\n\n%2")
            .arg(kMaxNameChars)
            .arg(name);
    case NameProblem::Forbidden:
        return Texts::tr("A file name cannot hold the characters \\ / : * ? \" < > | or line "
                         "breaks:\n\n%1")
            .arg(name);
    case NameProblem::None:
        break;
    }
    return {};
}

QString freeNamePath(const QString &directory, const QString &name)
{
    const QDir dir(directory);
    QString path = dir.filePath(name + kMp3Extension);
    for (int n = 1; QFileInfo::exists(path); ++n) {
        path = dir.filePath(name + QStringLiteral(" (%1)").arg(n) + kMp3Extension);
    }
    return path;
}

int copyModeTrack(int previousTrack)
{
    return previousTrack <= 0 ? 0 : previousTrack + 1;
}

QString shownYear(const QString &stored)
{
    QString shown;
    for (const QChar c : stored) {
        if (c.unicode() >= 0x20) {
            shown += c;
        }
    }
    return shown.trimmed();
}

int trackFieldValue(int typed)
{
    return trackByteOf(QString::number(typed)).value_or(0);
}

QString fieldLabel(const QString &name, qsizetype length, bool canBeExtended)
{
    const bool extended = canBeExtended && length > kRecordText;
    return name + QStringLiteral(" (") + QString::number(length) +
           (extended ? QStringLiteral(") extended") : QStringLiteral(")"));
}

bool needsExtendedTag(const QString &title, const QString &artist, const QString &album)
{
    return title.size() > kRecordText || artist.size() > kRecordText || album.size() > kRecordText;
}

} // namespace zov
