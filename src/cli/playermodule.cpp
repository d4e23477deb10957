#include "cli/cliapp.h"
#include "platform/player.h"

#include <QCoreApplication>
#include <QFile>

#include <dlfcn.h>

// zov-cli's players: the MPRIS player comes from a module loaded when the player is first
// asked, so that a command that never asks (most of them) starts without Qt D-Bus.
namespace zov {
namespace {

// The module's entry point (platform/mprismodule.cpp).
using MakeMprisPlayer = Player *(*)(const QString &programPath);

// Installed, the module lies in ZOV's library directory; built, next to zov-cli.
QStringList modulePlaces()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QStringLiteral("/" ZOV_MODULE_DIR "/zov-mpris.so"),
            dir + QStringLiteral("/zov-mpris.so")};
}

// The MPRIS player of `program` from the module; nullptr, with the reason in `error`, when
// the module cannot be loaded. A module loaded stays loaded: its players live on.
std::unique_ptr<Player> loadMprisPlayer(const QString &program, QString *error)
{
    for (const QString &place : modulePlaces()) {
        if (!QFile::exists(place)) {
            continue;
        }
        void *module = ::dlopen(QFile::encodeName(place).constData(), RTLD_NOW | RTLD_LOCAL);
        const auto make =
            module ? reinterpret_cast<MakeMprisPlayer>(::dlsym(module, "zov_mpris_player"))
                   : nullptr;
        if (!make) {
            *error = QString::fromLocal8Bit(::dlerror());
            return nullptr;
        }
        return std::unique_ptr<Player>(make(program));
    }
    *error = QStringLiteral("%1 not found").arg(modulePlaces().constFirst());
    return nullptr;
}

// The MPRIS player, loaded when it is first asked. Where it cannot be, the commands say so
// once and go on as without a player.
class ModulePlayer final : public Player {
public:
    explicit ModulePlayer(QString program) : m_program(std::move(program)) {}

    bool isRunning() override { return player().isRunning(); }
    bool takesCommands() override { return player().takesCommands(); }
    void addFile(const QString &path) override { player().addFile(path); }
    void clearPlaylist() override { player().clearPlaylist(); }
    void playFromStart() override { player().playFromStart(); }
    int playState() override { return player().playState(); }
    qint64 positionMs() override { return player().positionMs(); }
    int lengthSeconds() override { return player().lengthSeconds(); }
    void jumpTo(qint64 ms) override { player().jumpTo(ms); }
    void play() override { player().play(); }
    void pauseResume() override { player().pauseResume(); }
    void stop() override { player().stop(); }
    void next() override { player().next(); }
    QString currentFile() override { return player().currentFile(); }
    PlayerGlance glance() override { return player().glance(); }

private:
    Player &player()
    {
        if (!m_player) {
            QString error;
            m_player = loadMprisPlayer(m_program, &error);
            if (!m_player) {
                failure(QStringLiteral("cannot load the player support: %1").arg(error));
                m_player = std::make_unique<NoPlayer>();
            }
        }
        return *m_player;
    }

    QString m_program;
    std::unique_ptr<Player> m_player;
};

} // namespace

std::unique_ptr<Player> makePlayer(const QString &programPath)
{
    const QString program = playerProgram(programPath);
    if (program.isEmpty()) {
        return std::make_unique<NoPlayer>();
    }
    return std::make_unique<ModulePlayer>(program);
}

} // namespace zov
