#pragma once

#include "platform/interaction.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace zov {

// The saved cleanup scripts of "cleanup.zov" in WorkDir: entries of two lines each, the
// entry's name (may be empty) and its script ending in ":". UTF-8, written with LF, read
// with LF or CR LF; a missing file holds no entries.

// The most entries the menu shows: the ones saved last when the file holds more.
inline constexpr int kMaxSavedScripts = 128;

// One item of the menu: the caption shown, the script it stands for, and where its entry
// stands in the file (the line of its name, from 0).
struct SavedScriptItem {
    QString caption;
    QString name;
    QString script;
    int nameLine = 0;
};

// The items of the file's lines in menu order: named entries first, the one saved last on
// top, then the unnamed ones (captioned with their script) in file order. An entry whose
// script line is empty has no item; a name line without a script line after it is ignored.
QList<SavedScriptItem> savedScriptItems(const QStringList &lines);

// What "save" takes of the script field: the whole script, or only its last rule.
enum class SaveScope { CompleteScript, LastExpression };
QString scriptToSave(const QString &script, SaveScope scope);

// The script field after choosing a saved script: appended unless the field holds it.
QString withSavedScript(const QString &field, const QString &script);

enum class SaveOutcome {
    Saved,
    Duplicate, // an item has the text as its caption: nothing written
    Failed,    // reported
};

// The file and its items, read anew by `load`. Every failure is reported through the
// interaction; the file is replaced in one step, so that it stays whole when a write breaks
// off.
class SavedScripts {
public:
    SavedScripts(QString workDir, Interaction &interaction);

    // Reads the file; false (reported) when it cannot be read, the items are then empty.
    bool load();
    const QList<SavedScriptItem> &items() const { return m_items; }
    bool hasCaption(const QString &text) const;

    // Appends `name` and `text` as an entry unless an item is captioned `text`; reads the
    // file first, so nothing saved since `load` is lost.
    SaveOutcome save(const QString &name, const QString &text);
    // Removes the entry of items()[index] and reads the file anew. Writes nothing (and says
    // so) when the file no longer holds that entry in its place.
    bool remove(int index);

    QString path() const;

private:
    bool read(QStringList *lines);
    bool write(const QStringList &lines);

    QString m_workDir;
    Interaction &m_interaction;
    QList<SavedScriptItem> m_items;
};

} // namespace zov
