#pragma once
// An HTTP server on 127.0.0.1 that a test starts on a free port: it keeps
// every request head it is sent and answers by hand, with the bytes the
// test gives, with nothing, or by closing at once. It also serves as an
// HTTP proxy: a proxied request arrives with the absolute address in its
// request line.

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <vector>

class LoopbackHttpServer {
public:
    enum class Behaviour { Answer, Silent, CloseAtOnce };

    LoopbackHttpServer() {
        server_.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&server_, &QTcpServer::newConnection, [this] { Accept(); });
    }
    ~LoopbackHttpServer() {
        for (QTcpSocket* socket : held_)
            if (socket)
                socket->abort();
    }

    bool IsListening() const { return server_.isListening(); }
    quint16 Port() const { return server_.serverPort(); }
    QString Url() const { return QStringLiteral("http://127.0.0.1:%1").arg(Port()); }

    // A complete response with a Content-Length and "Connection: close";
    // headers, when given, are further header lines ending in CR LF.
    static QByteArray Response(int status, const QByteArray& reason, const QByteArray& body,
                               const QByteArray& headers = QByteArray()) {
        return "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason +
               "\r\nContent-Type: text/plain\r\nContent-Length: " +
               QByteArray::number(body.size()) + "\r\nConnection: close\r\n" + headers + "\r\n" +
               body;
    }

    // Sends response to every request held back while Silent.
    void AnswerHeld(const QByteArray& response) {
        for (QTcpSocket* socket : held_)
            if (socket && socket->state() == QAbstractSocket::ConnectedState) {
                socket->write(response);
                socket->disconnectFromHost();
            }
        held_.clear();
    }

    Behaviour behaviour = Behaviour::Answer;
    QByteArray response = Response(200, "OK", "");
    int connections = 0;
    // Every request head (request line and header lines) in arrival order.
    std::vector<QByteArray> requests;

    // The request line of the request at index.
    QByteArray RequestLine(size_t index = 0) const {
        return index < requests.size() ? requests[index].left(requests[index].indexOf("\r\n"))
                                       : QByteArray();
    }
    // The value of the header field name (any case) of the request at
    // index; a null array when it is missing.
    QByteArray Header(const QByteArray& name, size_t index = 0) const {
        if (index >= requests.size())
            return QByteArray();
        const QList<QByteArray> lines = requests[index].split('\n');
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const QByteArray line = lines[i].trimmed();
            const qsizetype colon = line.indexOf(':');
            if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
                return line.mid(colon + 1).trimmed();
        }
        return QByteArray();
    }

private:
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            ++connections;
            if (behaviour == Behaviour::CloseAtOnce) {
                socket->abort();
                socket->deleteLater();
                continue;
            }
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket,
                             [this, socket, head = QByteArray()]() mutable {
                                 head += socket->readAll();
                                 const qsizetype end = head.indexOf("\r\n\r\n");
                                 if (end < 0)
                                     return;
                                 requests.push_back(head.left(end + 2));
                                 head.clear();
                                 if (behaviour == Behaviour::Silent) {
                                     held_.append(socket);
                                     return;
                                 }
                                 socket->write(response);
                                 socket->disconnectFromHost();
                             });
        }
    }

    QTcpServer server_;
    QList<QPointer<QTcpSocket>> held_;
};
