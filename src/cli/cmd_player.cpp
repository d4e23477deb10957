#include "cli/cliapp.h"

#include "app/playercommands.h"
#include "platform/player.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QJsonObject>
#include <QThread>

#include <functional>
#include <optional>

namespace zov {
namespace {

enum class PlayerVerb { Play, Add, Stop, Next, Pause };

// A player applies a command a moment after it answered it: the state is read once it shows
// the command's effect, or after two seconds.
constexpr int kSettleMs = 2000;

QString stateName(bool running, int playState)
{
    if (!running) {
        return QStringLiteral("none");
    }
    switch (playState) {
    case 1:
        return QStringLiteral("playing");
    case 0:
        return QStringLiteral("stopped");
    default:
        return QStringLiteral("paused");
    }
}

int settledState(Player &player, const std::function<bool(int)> &shows)
{
    const QDeadlineTimer deadline(kSettleMs);
    int state = player.playState();
    while (!shows(state) && !deadline.hasExpired()) {
        QThread::msleep(20);
        state = player.playState();
    }
    return state;
}

// Runs the command and waits until it has run (the player's answers come within their
// timeouts); false when it could not run (the reason is among the messages or on standard
// error).
bool runVerb(PlayerVerb verb, PlayerCommands &commands, Player &player, const QStringList &files)
{
    if ((verb == PlayerVerb::Next || verb == PlayerVerb::Pause) && !player.isRunning()) {
        failure(QStringLiteral("no player is running"));
        return false;
    }
    std::optional<bool> ran;
    QEventLoop loop;
    const auto done = [&ran, &loop](bool r) {
        ran = r;
        loop.quit();
    };
    switch (verb) {
    case PlayerVerb::Play:
        commands.play(files, done);
        break;
    case PlayerVerb::Add:
        commands.add(files, done);
        break;
    case PlayerVerb::Stop:
        commands.stop([&done](bool) { done(true); });
        break;
    case PlayerVerb::Next:
        commands.next([&done](bool) { done(true); });
        break;
    case PlayerVerb::Pause:
        commands.pauseResume([&done](bool) { done(true); });
        break;
    }
    if (!ran) {
        loop.exec(); // a started player is waited for with the events running
    }
    return ran.value_or(false);
}

int runPlayer(Invocation &inv, PlayerVerb verb)
{
    const bool takesFiles = verb == PlayerVerb::Play || verb == PlayerVerb::Add;
    QStringList files;
    bool allFound = true;
    if (takesFiles) {
        if (inv.arguments.isEmpty()) {
            return usageError(QStringLiteral("give the files to play or add"));
        }
        // A file that is not there is named; the others are played all the same.
        allFound = collectFiles(inv.arguments, &files);
    } else if (!inv.arguments.isEmpty()) {
        return usageError(QStringLiteral("this player command takes no files"));
    }
    Session &session = *inv.session;
    bool ran = false;
    int state = 0;
    if (!session.playerConfigured()) {
        failure(QStringLiteral("no player is configured (WinAmp= in line 12 of ZOV.INI)"));
    } else {
        Player &player = session.player();
        const int before = player.playState();
        PlayerCommands commands(session);
        ran = runVerb(verb, commands, player, files);
        state = settledState(player, [ran, verb, before](int s) {
            if (!ran) {
                return true;
            }
            switch (verb) {
            case PlayerVerb::Play:
                return s == 1;
            case PlayerVerb::Stop:
                return s == 0;
            case PlayerVerb::Pause:
                return s != before;
            default:
                return true;
            }
        });
    }
    const QString name =
        stateName(session.playerConfigured() && session.player().isRunning(), state);
    if (inv.json) {
        writeJson(QJsonObject{{QStringLiteral("state"), name},
                              {QStringLiteral("messages"), inv.interaction->messages()}});
    } else {
        writeOut((name + QLatin1Char('\n')).toUtf8());
    }
    return ran && allFound ? kExitOk : kExitFailed;
}

template <PlayerVerb verb> int run(Invocation &inv)
{
    return runPlayer(inv, verb);
}

} // namespace

CommandSpec playerCommand(const char *which)
{
    const QString w = QLatin1String(which);
    const auto make = [](const char *name, const char *arguments, const char *summary,
                         CommandRun runIt) {
        return CommandSpec{name, arguments, summary, {}, runIt, true, ""};
    };
    if (w == QLatin1String("play")) {
        return make("player play", "FILE...", "play the files in the configured player",
                    run<PlayerVerb::Play>);
    }
    if (w == QLatin1String("add")) {
        return make("player add", "FILE...", "add the files to the player's playlist",
                    run<PlayerVerb::Add>);
    }
    if (w == QLatin1String("stop")) {
        return make("player stop", "", "stop the player", run<PlayerVerb::Stop>);
    }
    if (w == QLatin1String("next")) {
        return make("player next", "", "skip to the next song", run<PlayerVerb::Next>);
    }
    return make("player pause", "", "pause or resume the player", run<PlayerVerb::Pause>);
}

} // namespace zov
