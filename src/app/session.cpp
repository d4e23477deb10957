#include "app/session.h"

#include "app/lifecycle.h"
#include "app/sessiontexts.h"
#include "platform/fileops.h"
#include "platform/player.h"
#include "platform/playerplaylist.h"
#include "platform/registry.h"
#include "platform/shellentry.h"
#include "platform/workfilenames.h"
#include "rename/previewrun.h"
#include "tag/tailjournal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace zov {

using sessiontexts::couldNotMessage;
using sessiontexts::Texts;

Session::Session(Locations locations, Interaction &interaction)
    : m_locations(std::move(locations)), m_interaction(interaction), m_ini(m_locations.configDir),
      m_player(std::make_unique<NoPlayer>()),
      m_playlist(std::make_unique<PlayerPlaylist>(*m_player, m_locations.workDir))
{
    // What a run without a readable ZOV.INI goes on with.
    m_settings.playerPath = QStringLiteral(".");
    m_settings.delimiter = RenameSettings().delimiter;
    m_settings.characters = RenameSettings().replacementChars;
    QDir().mkpath(m_locations.workDir); // the write test of the start tells when this failed
}

Session::~Session() = default;

Language Session::registryLanguage(const QString &configDir)
{
    Language language = Language::English;
    parseLanguage(Registry(configDir).value(QStringLiteral("Language")), &language);
    return language;
}

void Session::applyRegistryLanguage() const
{
    setLanguage(registryLanguage(m_locations.configDir));
}

bool Session::rollBackTagWrites()
{
    const TailRollback rollback = rollBackTailJournal(m_locations.workDir);
    reportTailRollback(rollback, m_interaction);
    return rollback.status != TailRollback::Status::Failed;
}

bool Session::loadSettings(QSize screen)
{
    QString error;
    if (!m_ini.exists() && !m_ini.create(currentLanguage(), screen, &error)) {
        report(couldNotMessage(Texts::tr("ZOV.INI could not be written."), error));
    }
    const std::optional<IniValues> values =
        m_ini.load(currentLanguage(), screen, m_interaction, &error);
    if (!values) {
        report(couldNotMessage(Texts::tr("ZOV.INI could not be read."), error));
        return false;
    }
    m_settings = *values;
    return true;
}

QString defaultStartDirectory()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    if (!music.isEmpty() && QFileInfo(music).isDir()) {
        return QDir::cleanPath(music);
    }
    const QString home = QDir::homePath();
    return QFileInfo(home).isDir() ? QDir::cleanPath(home) : QStringLiteral("/");
}

QString Session::firstDirectory(const QString &startDirectory) const
{
    if (!startDirectory.isEmpty()) {
        return QFileInfo(startDirectory).isDir() ? startDirectory : defaultStartDirectory();
    }
    // "/" is what the default file holds: no directory was shown before.
    const QString &last = m_settings.lastDirectory;
    if (last.isEmpty() || QDir::cleanPath(last) == QLatin1String("/")) {
        return defaultStartDirectory();
    }
    if (QFileInfo(last).isDir()) {
        return last;
    }
    const QString shown = defaultStartDirectory();
    m_interaction.inform(BoxKind::Warning,
                         Texts::tr("ZOV will use %1 as startup directory!\nFollowing "
                                   "diretory doesn´t exist anymore!\n\n")
                                 .arg(shown) +
                             last);
    return shown;
}

void Session::checkPlayerPath()
{
    const QString &path = m_settings.playerPath;
    if (path.size() > 2 && !QFileInfo(path).isFile()) {
        m_interaction.inform(BoxKind::Warning,
                             Texts::tr("WinAmp-directory doesn´t exist anymore!\n\n"
                                       "Please chose new WinAnmp-directory."));
        m_settings.playerPath = QStringLiteral(".");
        QString error;
        if (!m_ini.repairPlayerPath(&error)) {
            report(couldNotMessage(Texts::tr("ZOV.INI could not be written."), error));
        }
    }
    connectPlayer();
}

void Session::connectPlayer()
{
    m_player = makePlayer(m_settings.playerPath);
    m_playlist = std::make_unique<PlayerPlaylist>(*m_player, m_locations.workDir);
}

bool Session::playerConfigured() const
{
    return m_settings.playerPath.size() >= 2; // "." is none
}

RenameRunResult Session::rename(RenameInputs inputs, Host &host, Progress &progress,
                                StructureStep *structure)
{
    inputs.workDir = m_locations.workDir;
    inputs.waitForBatch = m_waitForBatches;
    RenameRun run(std::move(inputs), m_rename, m_interaction, progress, host, *m_player,
                  m_playlist.get(), structure);
    RenameRunResult result = run.run();
    updateUndoAvailability(); // a preview, or a run that moved nothing, leaves none to undo
    return result;
}

RenameRunResult Session::previewRename(RenameInputs inputs, Host &host, Progress &progress)
{
    inputs.workDir = m_locations.workDir;
    return RenamePreviewRun(std::move(inputs), m_interaction, progress, host).run();
}

UndoResult Session::undo(Host &host, Progress &progress)
{
    UndoRun run(m_locations.workDir, m_rename, m_interaction, progress, host, *m_player,
                m_playlist.get());
    run.setWaitForBatch(m_waitForBatches);
    UndoResult result = run.run();
    updateUndoAvailability();
    return result;
}

StructureSettings Session::structureSettings() const
{
    return StructureSettings::fromValues(m_settings.structure, m_settings.excludedAlbums);
}

StructureReport Session::structure(StructureCommand command, StructureCommandInputs inputs,
                                   Host &host, Progress &progress)
{
    inputs.workDir = m_locations.workDir;
    inputs.waitForBatch = m_waitForBatches;
    RenameSettings rename;
    m_settings.applyTo(rename, false);
    inputs.replacements = rename.replacementChars;
    StructureCommands commands(std::move(inputs), m_rename, m_interaction, progress, host,
                               *m_player);
    StructureReport report = command == StructureCommand::Create  ? commands.create()
                             : command == StructureCommand::Break ? commands.breakStructure()
                                                                  : commands.reorganize();
    updateUndoAvailability();
    return report;
}

bool Session::journalHoldsPairs() const
{
    // A pair is a line in each file; a run that moved nothing leaves both empty. A tail
    // appended before the first move is something to undo too.
    const auto holds = [this](const char *name) {
        return fileSize(workFilePath(m_locations.workDir, name)) > 0;
    };
    return (holds(workfile::kUndoOld) && holds(workfile::kUndoNew)) ||
           holds(workfile::kTailChanges);
}

void Session::updateUndoAvailability()
{
    m_rename.undoEnabled = journalHoldsPairs();
}

bool Session::shellEntryEnabled() const
{
    return ShellEntry(ShellEntry::defaultDirectory()).enabled();
}

void Session::registerShell(bool enabled)
{
    ShellEntry entry(ShellEntry::defaultDirectory());
    const bool written =
        enabled ? entry.write(currentLanguage(), QCoreApplication::applicationFilePath())
                : entry.removeAll();
    if (!written) {
        report(couldNotMessage(Texts::tr("The shell entry could not be changed."),
                               QDir::toNativeSeparators(entry.path(currentLanguage()))));
    }
    Registry registry(m_locations.configDir);
    if (!registry.setValue(QStringLiteral("ZOV Directory"), m_locations.workDir + u'/') ||
        !registry.setValue(QStringLiteral("Language"), registryLanguageName(currentLanguage()))) {
        report(couldNotMessage(Texts::tr("The registry file could not be written."),
                               m_locations.configDir));
    }
}

void Session::shutdown(const IniShutdownState &state, bool shellEnabled)
{
    QString error;
    if (!m_ini.saveAtShutdown(state, &error)) {
        report(couldNotMessage(Texts::tr("The settings could not be saved in ZOV.INI."), error));
    }
    const QStringList left = removeShutdownFiles(m_locations.workDir);
    if (!left.isEmpty()) {
        report(couldNotMessage(Texts::tr("These work files could not be removed:"),
                               left.join(QLatin1Char('\n'))));
    }
    registerShell(shellEnabled);
}

void Session::report(const QString &text) const
{
    m_interaction.inform(BoxKind::Error, text);
}

} // namespace zov
