#include "platform/mprisplayer.h"

// The MPRIS player as a module of its own, for a program that loads it only when it first
// talks to the player (zov-cli): the one entry point makes the player of a program.
extern "C" Q_DECL_EXPORT zov::Player *zov_mpris_player(const QString &programPath)
{
    return new zov::MprisPlayer(programPath);
}
