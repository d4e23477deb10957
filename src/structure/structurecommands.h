#pragma once

#include "platform/batchlock.h"
#include "platform/host.h"
#include "platform/interaction.h"
#include "platform/player.h"
#include "platform/progress.h"
#include "rename/renamerun.h"
#include "structure/breaker.h"
#include "structure/structurereport.h"
#include "structure/structuresettings.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace zov {

struct StructureCommandInputs {
    QString directory; // the directory shown
    QStringList files; // create: the names of the file list, in its order; empty: its MP3 files
    StructureSettings settings;
    QString replacements; // the rename settings' nine replacement characters
    QString workDir;
    bool apply = true;                  // false: a plan, nothing on disk changes
    std::optional<BreakMode> breakMode; // break: chosen already; else the questions choose
    bool keepLocked = false;            // a rename run goes on with the window locked
    bool waitForBatch = false;          // wait for another batch on WorkDir to end (see BatchLock)
};

// The directory structure commands: create (the build), break, and reorganize (a break, then
// a build of the flattened files). Each locks the window's commands while it runs, stops a
// playing player, writes the journal that Undo reverses and reports what it did; a plan does
// the same reading and reports what it would do.
class StructureCommands {
public:
    StructureCommands(StructureCommandInputs inputs, RenameSession &session,
                      Interaction &interaction, Progress &progress, Host &host, Player &player);

    StructureReport create();
    StructureReport breakStructure();
    StructureReport reorganize();

    static QString playerStoppedMessage();
    static QString safeBreakQuestion();
    static QString breakAllQuestion();
    static QString reorganizeQuestion();
    static QString notMovedMessage(const QList<StructureReport::Failure> &failed);

private:
    // A command that changes the disk holds WorkDir's batch lock throughout; false (told, and
    // in `report`) when another batch holds it.
    bool lock(std::optional<BatchLock> &held, StructureReport &report);
    void begin(const QString &status, bool onlyGoButton);
    void finish(StructureReport &report);
    bool confirmOverflow(bool overflow, StructureReport &report);
    std::optional<BreakMode> chooseBreakMode();
    bool startJournal(JournalWriter &journal, StructureReport &report);
    void endJournal(JournalWriter &journal, StructureReport &report);

    StructureCommandInputs m_in;
    RenameSession &m_session;
    Interaction &m_ui;
    Progress &m_progress;
    Host &m_host;
    Player &m_player;
};

} // namespace zov
