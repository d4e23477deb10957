#include "platform/instancechannel.h"

#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>

namespace zov {
namespace {

constexpr int kTimeoutMs = 2000;

QString socketPath(const QString &runtimeDirectory)
{
    return QDir(runtimeDirectory).filePath(QStringLiteral("ZOV.socket"));
}

// What the sender's bytes may name: an absolute, existing path, cleaned.
QString acceptablePath(const QByteArray &bytes)
{
    QByteArray line = bytes;
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    const QString path = QString::fromUtf8(line);
    if (path.isEmpty() || path.contains(QChar(0)) || path.contains(QLatin1Char('\n')) ||
        !QDir::isAbsolutePath(path) || !QFileInfo::exists(path)) {
        return {};
    }
    return QDir::cleanPath(path);
}

} // namespace

InstanceChannel::InstanceChannel(QString runtimeDirectory, QObject *parent)
    : QObject(parent), m_name(socketPath(runtimeDirectory))
{
}

InstanceChannel::~InstanceChannel() = default;

bool InstanceChannel::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // Only the instance that holds the single-instance lock listens, so a socket file that is
    // there belongs to a dead one.
    QLocalServer::removeServer(m_name);
    if (!m_server->listen(m_name)) {
        return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, &InstanceChannel::accept);
    return true;
}

void InstanceChannel::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // One line; a sender that sends more than a path is cut off.
            if (!socket->canReadLine() && socket->bytesAvailable() < kMaximumBytes) {
                return;
            }
            const QByteArray line = socket->readLine(kMaximumBytes);
            socket->disconnectFromServer();
            const QString path = acceptablePath(line);
            if (!path.isEmpty()) {
                emit pathReceived(path);
            }
        });
    }
}

bool InstanceChannel::send(const QString &runtimeDirectory, const QString &path)
{
    QLocalSocket socket;
    socket.connectToServer(socketPath(runtimeDirectory));
    if (!socket.waitForConnected(kTimeoutMs)) {
        return false;
    }
    socket.write(path.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kTimeoutMs)) {
        return false;
    }
    socket.disconnectFromServer();
    return socket.state() == QLocalSocket::UnconnectedState ||
           socket.waitForDisconnected(kTimeoutMs);
}

} // namespace zov
