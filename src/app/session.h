#pragma once

#include "app/zovini.h"
#include "platform/interaction.h"
#include "platform/language.h"
#include "platform/locations.h"
#include "rename/renamerun.h"
#include "rename/undo.h"
#include "structure/structurecommands.h"

#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

namespace zov {

class Player;
class PlayerPlaylist;
class SingleInstance;

// The directory shown when no other is to be shown: the user's music directory when it exists,
// else the home directory.
QString defaultStartDirectory();

// One run of ZOV: where its files are, the registry, the settings of ZOV.INI, the player and
// the journal's state. Both programs start and end through it; the window only shows it.
// Every failure on the way is told to the user through the Interaction it was given.
class Session {
public:
    Session(Locations locations, Interaction &interaction);
    ~Session();
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;

    const Locations &locations() const { return m_locations; }
    Interaction &interaction() const { return m_interaction; }

    // The interface language the registry records (English when none is recorded).
    static Language registryLanguage(const QString &configDir);
    // Installs that language.
    void applyRegistryLanguage() const;

    enum class Start {
        Run,            // this process is the one instance, WorkDir is writable
        AlreadyRunning, // another instance runs; the path was handed to it
        NotWritable,    // WorkDir cannot be written: the program must end
    };
    // The start of the program with a window: one instance per desktop (a second one started
    // without arguments says so; with arguments it hands its path to the first and ends
    // silently), the write test of WorkDir, the leftovers of an earlier run removed.
    Start startInstance(const QStringList &arguments);

    // A tag write that a crash interrupted is rolled back: every file it was changing gets
    // its old tail again. Both programs do this at start (the window in startInstance); what
    // it did, or could not do, is told through the Interaction. False when the journal it
    // left could not be put back (it stays for the next start).
    bool rollBackTagWrites();

    // ZOV.INI: written with its default lines when missing, then read. False when it could
    // not be read; the settings then keep the values they had.
    bool loadSettings(QSize screen);
    const IniValues &settings() const { return m_settings; }
    IniValues &settings() { return m_settings; }

    // The directory to show first: `startDirectory` (from the command line) when given, else
    // the last directory of ZOV.INI. Where neither names a directory ("/" in ZOV.INI means
    // that none was shown before), defaultStartDirectory() is shown; a last directory that is
    // gone is reported first.
    QString firstDirectory(const QString &startDirectory) const;

    // A configured player program that no longer exists is reported, forgotten and its line
    // in ZOV.INI repaired; then the player is made anew for the path.
    void checkPlayerPath();
    // The player the settings name, unchecked (the command line changes no settings).
    void connectPlayer();
    bool playerConfigured() const;
    Player &player() const { return *m_player; }
    PlayerPlaylist &playlist() const { return *m_playlist; }

    // The batch operations on this session's journal, player and messages. Both keep "&Undo"
    // in step with the journal.
    // `structure` runs the build or reorganization of a run with "create" or "reorganize".
    RenameRunResult rename(RenameInputs inputs, Host &host, Progress &progress,
                           StructureStep *structure = nullptr);
    // The preview of such a run (RenamePreviewRun): its rows, with nothing on disk changed.
    RenameRunResult previewRename(RenameInputs inputs, Host &host, Progress &progress);
    UndoResult undo(Host &host, Progress &progress);
    // Whether these batches wait for another batch on WorkDir to end (zov-cli --wait) rather
    // than stop with a message (the window's way: see BatchLock).
    void setWaitForBatches(bool wait) { m_waitForBatches = wait; }
    bool waitsForBatches() const { return m_waitForBatches; }

    // The directory structure commands with `inputs.settings` (structureSettings(): those of
    // ZOV.INI); WorkDir and the replacement characters are this session's.
    enum class StructureCommand { Create, Break, Reorganize };
    StructureReport structure(StructureCommand command, StructureCommandInputs inputs, Host &host,
                              Progress &progress);
    StructureSettings structureSettings() const;

    RenameSession &renameSession() { return m_rename; }
    // The journal in WorkDir holds moves to undo.
    bool journalHoldsPairs() const;
    // "&Undo" follows the journal: enabled exactly when it holds moves to undo.
    void updateUndoAvailability();

    // The shell entry for directories exists (in either language).
    bool shellEntryEnabled() const;
    // Writes the shell entry for the interface language, or removes it, and records
    // "ZOV Directory" and "Language" in the registry.
    void registerShell(bool enabled);

    // The shutdown: the general settings saved, this run's work files removed, the shell
    // entry and the registry rewritten. Not after a start that stopped.
    void shutdown(const IniShutdownState &state, bool shellEnabled);

private:
    void report(const QString &text) const;

    Locations m_locations;
    Interaction &m_interaction;
    ZovIni m_ini;
    IniValues m_settings;
    RenameSession m_rename;
    std::unique_ptr<Player> m_player;
    std::unique_ptr<PlayerPlaylist> m_playlist;
    std::unique_ptr<SingleInstance> m_instance;
    bool m_waitForBatches = false;
};

} // namespace zov
