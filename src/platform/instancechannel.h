#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace zov {

// How a second start of ZOV hands its path to the instance that runs: a local socket in the
// user's runtime directory, open to this user only. The running instance listens; a second
// one sends one path and ends.
class InstanceChannel : public QObject {
    Q_OBJECT
public:
    explicit InstanceChannel(QString runtimeDirectory, QObject *parent = nullptr);
    ~InstanceChannel() override;

    // Starts listening (a socket left behind by a dead instance is replaced).
    [[nodiscard]] bool listen();
    // Sends `path` to the instance that listens; false when none took it.
    [[nodiscard]] static bool send(const QString &runtimeDirectory, const QString &path);

    // The longest message taken: one path, and not a byte more is read.
    static constexpr qint64 kMaximumBytes = 16 * 1024;

signals:
    // An absolute path that names an existing file or directory.
    void pathReceived(const QString &path);

private:
    void accept();
    QString m_name;
    QLocalServer *m_server = nullptr;
};

} // namespace zov
