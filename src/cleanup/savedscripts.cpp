#include "cleanup/savedscripts.h"

#include "cleanup/cleanupengine.h"
#include "platform/textlines.h"
#include "platform/workfilenames.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace zov {
namespace {

QString changedText(const QString &path)
{
    return QCoreApplication::translate("SavedScripts",
                                       "The saved scripts were changed meanwhile; nothing was "
                                       "deleted: %1")
        .arg(path);
}

} // namespace

QList<SavedScriptItem> savedScriptItems(const QStringList &lines)
{
    QList<SavedScriptItem> entries;
    for (int line = 0; line + 1 < lines.size(); line += 2) {
        if (!lines[line + 1].isEmpty()) {
            entries.append({{}, lines[line], lines[line + 1], line});
        }
    }
    if (entries.size() > kMaxSavedScripts) {
        entries = entries.mid(entries.size() - kMaxSavedScripts);
    }
    QList<SavedScriptItem> named;
    QList<SavedScriptItem> unnamed;
    for (SavedScriptItem &entry : entries) {
        if (entry.name.isEmpty()) {
            entry.caption = entry.script;
            unnamed.append(entry);
        } else {
            entry.caption = entry.name;
            named.prepend(entry);
        }
    }
    return named + unnamed;
}

QString scriptToSave(const QString &script, SaveScope scope)
{
    QString text = script;
    if (!text.endsWith(QLatin1Char(':'))) {
        text += QLatin1Char(':');
    }
    if (scope == SaveScope::LastExpression) {
        const qsizetype colon = text.lastIndexOf(QLatin1Char(':'), text.size() - 2);
        if (colon >= 0) {
            text = text.mid(colon + 1);
        }
    }
    return text;
}

QString withSavedScript(const QString &field, const QString &script)
{
    return appendRule(field, script);
}

SavedScripts::SavedScripts(QString workDir, Interaction &interaction)
    : m_workDir(std::move(workDir)), m_interaction(interaction)
{
}

QString SavedScripts::path() const
{
    return workFilePath(m_workDir, workfile::kCleanupScripts);
}

bool SavedScripts::read(QStringList *lines)
{
    lines->clear();
    if (!QFile::exists(path())) {
        return true;
    }
    QString error;
    std::optional<QStringList> read = readTextLines(path(), &error);
    if (!read) {
        m_interaction.inform(BoxKind::Error, error);
        return false;
    }
    *lines = *std::move(read);
    return true;
}

bool SavedScripts::write(const QStringList &lines)
{
    QString error;
    if (!writeTextLines(path(), lines, &error)) {
        m_interaction.inform(BoxKind::Error, error);
        return false;
    }
    return true;
}

bool SavedScripts::load()
{
    QStringList lines;
    const bool ok = read(&lines);
    m_items = savedScriptItems(lines);
    return ok;
}

bool SavedScripts::hasCaption(const QString &text) const
{
    return std::any_of(m_items.begin(), m_items.end(),
                       [&](const SavedScriptItem &item) { return item.caption == text; });
}

SaveOutcome SavedScripts::save(const QString &name, const QString &text)
{
    if (hasCaption(text)) {
        return SaveOutcome::Duplicate;
    }
    QStringList lines;
    if (!read(&lines)) {
        return SaveOutcome::Failed;
    }
    if (lines.size() % 2 != 0) {
        lines.append(QString()); // a name line left without its script stays an entry of its own
    }
    lines << name << text;
    if (!write(lines)) {
        return SaveOutcome::Failed;
    }
    load();
    return SaveOutcome::Saved;
}

bool SavedScripts::remove(int index)
{
    if (index < 0 || index >= m_items.size()) {
        return false;
    }
    const SavedScriptItem item = m_items[index];
    QStringList lines;
    if (!read(&lines)) {
        return false;
    }
    const int at = item.nameLine;
    if (at + 1 >= lines.size() || lines[at] != item.name || lines[at + 1] != item.script) {
        m_interaction.inform(BoxKind::Error, changedText(path()));
        load();
        return false;
    }
    lines.remove(at, 2);
    const bool written = write(lines);
    load();
    return written;
}

} // namespace zov
