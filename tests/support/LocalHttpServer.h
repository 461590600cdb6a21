#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>

// A small HTTP/1.0 server on 127.0.0.1 for the tip page tests. It answers each path with the page
// the test gave it (404 otherwise), never answers paths marked as hanging, and records every
// request it sees as "<host header> <path and query>".
class LocalHttpServer : public QObject {
public:
    QHash<QByteArray, QByteArray> pages;  // path (without query) -> HTML
    QList<QByteArray> hanging;            // paths that get no answer
    QList<QByteArray> requests;

    LocalHttpServer() {
        server_.listen(QHostAddress::LocalHost);
        connect(&server_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = server_.nextPendingConnection())
                serve(socket);
        });
    }

    quint16 port() const { return server_.serverPort(); }

    // How many requests reached `target` (path with query) under any host.
    int count(const QByteArray& target) const {
        int n = 0;
        for (const QByteArray& r : requests)
            if (r.mid(r.indexOf(' ') + 1) == target)
                ++n;
        return n;
    }
    // Whether any request asked for this path (query ignored).
    bool reached(const QByteArray& path) const {
        for (const QByteArray& r : requests) {
            QByteArray target = r.mid(r.indexOf(' ') + 1);
            if (target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?')) == path)
                return true;
        }
        return false;
    }

private:
    void serve(QTcpSocket* socket) {
        auto* buffer = new QByteArray;
        connect(socket, &QTcpSocket::disconnected, socket, [socket, buffer] {
            delete buffer;
            socket->deleteLater();
        });
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const qsizetype end = buffer->indexOf("\r\n\r\n");
            if (end < 0)
                return;
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
            const QByteArray target = requestLine.value(1);
            QByteArray host;
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("host:"))
                    host = line.mid(5).trimmed();
            requests.append(host + ' ' + target);
            buffer->clear();
            const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
            if (hanging.contains(path))
                return;
            const bool found = pages.contains(path);
            const QByteArray body = found ? pages.value(path) : QByteArray("not here");
            socket->write((found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n")
                          + QByteArray("Content-Type: text/html; charset=utf-8\r\nContent-Length: ")
                          + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
            socket->disconnectFromHost();
        });
    }

    QTcpServer server_;
};
