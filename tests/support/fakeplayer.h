#pragma once

#include "platform/player.h"

#include <QString>
#include <QStringList>

namespace zov::test {

// A player in memory for tests of the logic that drives one. Every call is recorded in order
// as a line of text; the state can be set up front and changes the way a simple player's
// would. Like a real player that is not running, a stopped FakePlayer (setRunning(false))
// ignores every command and reads as 0 / empty, but still records the calls.
//
// As with Audacious, a stopped player holds no file open: stop() forgets the current file.
class FakePlayer final : public Player {
public:
    // Every call: "isRunning", "add /x/a.mp3", "clear", "playFromStart", "playState",
    // "positionMs", "lengthSeconds", "jump 12345", "play", "pauseResume", "stop", "next",
    // "currentFile", "glance".
    const QStringList &calls() const { return m_calls; }
    // The calls that command the player, without the queries.
    QStringList commands() const
    {
        static const QStringList queries = {
            QStringLiteral("isRunning"),   QStringLiteral("playState"),
            QStringLiteral("positionMs"),  QStringLiteral("lengthSeconds"),
            QStringLiteral("currentFile"), QStringLiteral("glance")};
        QStringList out;
        for (const QString &c : m_calls) {
            if (!queries.contains(c)) {
                out.append(c);
            }
        }
        return out;
    }
    void clearCalls() { m_calls.clear(); }

    void setRunning(bool running) { m_running = running; }
    void setPlayState(int state) { m_state = state; }
    void setPositionMs(qint64 ms) { m_positionMs = ms; }
    void setLengthSeconds(int seconds) { m_lengthSeconds = seconds; }
    void setCurrentFile(const QString &path) { m_current = path; }
    void setPlaylist(const QStringList &paths) { m_playlist = paths; }
    const QStringList &playlist() const { return m_playlist; }

    bool isRunning() override
    {
        m_calls.append(QStringLiteral("isRunning"));
        return m_running;
    }
    void addFile(const QString &path) override
    {
        m_calls.append(QStringLiteral("add ") + path);
        if (m_running) {
            m_playlist.append(path);
        }
    }
    void clearPlaylist() override
    {
        m_calls.append(QStringLiteral("clear"));
        if (m_running) {
            m_playlist.clear();
            halt();
        }
    }
    void playFromStart() override
    {
        m_calls.append(QStringLiteral("playFromStart"));
        if (m_running && !m_playlist.isEmpty()) {
            start(m_playlist.constFirst());
        }
    }
    int playState() override
    {
        m_calls.append(QStringLiteral("playState"));
        return m_running ? m_state : 0;
    }
    qint64 positionMs() override
    {
        m_calls.append(QStringLiteral("positionMs"));
        return m_running ? m_positionMs : 0;
    }
    int lengthSeconds() override
    {
        m_calls.append(QStringLiteral("lengthSeconds"));
        return m_running ? m_lengthSeconds : 0;
    }
    void jumpTo(qint64 ms) override
    {
        m_calls.append(QStringLiteral("jump ") + QString::number(ms));
        if (m_running && !m_current.isEmpty()) {
            m_positionMs = ms;
        }
    }
    void play() override
    {
        m_calls.append(QStringLiteral("play"));
        if (!m_running) {
            return;
        }
        if (m_state == 3) {
            m_state = 1;
        } else if (m_state == 0 && !m_playlist.isEmpty()) {
            start(m_playlist.constFirst());
        }
    }
    void pauseResume() override
    {
        m_calls.append(QStringLiteral("pauseResume"));
        if (!m_running) {
            return;
        }
        if (m_state == 1) {
            m_state = 3;
        } else if (m_state == 3) {
            m_state = 1;
        } else if (!m_playlist.isEmpty()) {
            start(m_playlist.constFirst());
        }
    }
    void stop() override
    {
        m_calls.append(QStringLiteral("stop"));
        if (m_running) {
            halt();
        }
    }
    void next() override
    {
        m_calls.append(QStringLiteral("next"));
        const qsizetype i = m_playlist.indexOf(m_current);
        if (m_running && i >= 0 && i + 1 < m_playlist.size()) {
            start(m_playlist.at(i + 1));
        }
    }
    QString currentFile() override
    {
        m_calls.append(QStringLiteral("currentFile"));
        return m_running ? m_current : QString();
    }
    PlayerGlance glance() override
    {
        m_calls.append(QStringLiteral("glance"));
        if (!m_running) {
            return {};
        }
        return {true, m_state, m_current};
    }

private:
    void start(const QString &path)
    {
        m_current = path;
        m_state = 1;
        m_positionMs = 0;
    }
    void halt()
    {
        m_current.clear();
        m_state = 0;
        m_positionMs = 0;
    }

    QStringList m_calls;
    bool m_running = true;
    int m_state = 0;
    qint64 m_positionMs = 0;
    int m_lengthSeconds = 0;
    QString m_current;
    QStringList m_playlist;
};

} // namespace zov::test
