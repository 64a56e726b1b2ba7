// Receiving and answering launch events.
#include "Main/External/ReadweaverBrowser/LaunchEvents.h"

#include "Platform/MacMemory.h"
#include "Platform/UI/AppleEventSocket.h"
#include "Platform/UI/AppleEvents.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QUrl>

#include <vector>

namespace Glancer {

namespace {

constexpr OSErr kEventNotHandled = -1708; // errAEEventNotHandled

// The length goes first, high byte first: 300 bytes are announced as 0, 0, 1, 44. An event that
// cannot be flattened still yields a complete frame, with length 0 and no body.
QByteArray Frame(const AppleEvent& event)
{
    const Size size = AESizeOfFlattenedDesc(&event);
    std::vector<char> body(static_cast<std::size_t>(std::max<Size>(size, 0)));
    Size written = 0;
    if (size <= 0 || AEFlattenDesc(&event, body.data(), size, &written) != noErr)
        written = 0;
    QByteArray frame(4, '\0');
    frame[0] = char((written >> 24) & 0xFF);
    frame[1] = char((written >> 16) & 0xFF);
    frame[2] = char((written >> 8) & 0xFF);
    frame[3] = char(written & 0xFF);
    frame.append(body.data(), int(written));
    return frame;
}

// A successful reply carries no error number at all; the parameter is added only for a failure.
QByteArray ReplyFrame(OSErr result)
{
    AppleEvent reply;
    AEInitializeDesc(&reply);
    AECreateAppleEvent(kCoreEventClass, FOUR_CHAR_CODE("ansr"), nullptr, 0, 0, &reply);
    if (result != noErr) {
        // Widened from the 16-bit OSErr, because the parameter is declared as typeSInt32 and its
        // four bytes are copied from this variable.
        SInt32 number = result;
        AEPutParamPtr(&reply, keyErrorNumber, typeSInt32, &number, sizeof number);
    }
    QByteArray frame = Frame(reply);
    AEDisposeDesc(&reply);
    return frame;
}

// The local paths of the file URLs of the event's direct object (one item or a list).
QStringList FilePaths(const AppleEvent& event)
{
    QStringList paths;
    AEDescList list;
    AEInitializeDesc(&list);
    // Asking for typeAEList turns a single descriptor into a list of one, so the loop below serves
    // both forms.
    if (AEGetParamDesc(&event, keyDirectObject, typeAEList, &list) != noErr)
        return paths;
    long count = 0;
    AECountItems(&list, &count);
    // Apple event lists are indexed from 1.
    for (long index = 1; index <= count; ++index) {
        DescType type = 0;
        Size size = 0;
        if (AESizeOfNthItem(&list, index, &type, &size) != noErr || size <= 0 || size > 65536)
            continue;
        std::vector<char> url(static_cast<std::size_t>(size));
        AEKeyword keyword = 0;
        Size actual = 0;
        // An item that cannot be had as a file URL is skipped, and the remaining items are still
        // read.
        if (AEGetNthPtr(&list, index, typeFileURL, &keyword, &type, url.data(), size, &actual) != noErr)
            continue;
        // The actual size reported can exceed the buffer when coercion lengthens the data, so the
        // smaller of the two bounds what is read.
        const QUrl parsed = QUrl::fromEncoded(QByteArray(url.data(), int(std::min(actual, size))));
        if (parsed.isLocalFile())
            paths << parsed.toLocalFile();
    }
    AEDisposeDesc(&list);
    return paths;
}

} // namespace

// The server is a child of this object, so Qt deletes it along with its parent.
LaunchEvents::LaunchEvents(QObject* parent) : QObject(parent), server_(new QLocalServer(this))
{
    connect(server_, &QLocalServer::newConnection, this, &LaunchEvents::accept);
}

LaunchEvents::~LaunchEvents() { server_->close(); }

bool LaunchEvents::listen(const QString& path, QString* error)
{
    // A socket file left behind by an earlier run would otherwise make listen fail because the
    // address is in use.
    QLocalServer::removeServer(path);
    // The option limits access to the current user and takes effect only if set before listen.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        if (error)
            *error = server_->errorString();
        return false;
    }
    return true;
}

void LaunchEvents::accept()
{
    // Several connections may be waiting when the signal arrives, so the queue is drained.
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrames(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            buffers_.remove(socket);
            // Deletion is deferred because the socket is still emitting the signal that runs this
            // code.
            socket->deleteLater();
        });
    }
}

// A read may bring part of a frame or several at once. Bytes collect per socket, the loop takes
// out each complete frame, and a remainder waits for the next readyRead.
void LaunchEvents::readFrames(QLocalSocket* socket)
{
    QByteArray& buffer = buffers_[socket];
    buffer += socket->readAll();
    while (buffer.size() >= 4) {
        // The quint8 casts stop a signed char from spreading its sign bit over the higher bytes.
        const quint32 length = (quint32(quint8(buffer[0])) << 24) | (quint32(quint8(buffer[1])) << 16) |
                               (quint32(quint8(buffer[2])) << 8) | quint32(quint8(buffer[3]));
        // Tested before waiting for the body, so an oversized length never makes the buffer grow
        // to match it.
        if (length > kMaxAppleEventFrame) {
            socket->write(ReplyFrame(errAECorruptData));
            socket->disconnectFromServer();
            buffer.clear();
            return;
        }
        // With a length of 300 and 204 bytes buffered, only 200 belong to the body, so nothing is
        // consumed yet.
        if (quint32(buffer.size() - 4) < length)
            return;
        const QByteArray body = buffer.mid(4, int(length));
        buffer.remove(0, int(length) + 4);
        AppleEvent event;
        AEInitializeDesc(&event);
        if (Platform::ReadAppleEventFrame(reinterpret_cast<const unsigned char*>(body.constData()), std::size_t(body.size()), &event) != noErr) {
            socket->write(ReplyFrame(errAECorruptData));
            socket->disconnectFromServer();
            buffer.clear();
            return;
        }
        // Zero beforehand, so an event whose class or ID cannot be read matches neither known
        // event and is answered as not handled.
        AEEventClass eventClass = 0;
        AEEventID eventID = 0;
        DescType type = 0;
        Size actual = 0;
        AEGetAttributePtr(&event, keyEventClassAttr, typeType, &type, &eventClass, sizeof eventClass, &actual);
        AEGetAttributePtr(&event, keyEventIDAttr, typeType, &type, &eventID, sizeof eventID, &actual);
        if (eventClass == kCoreEventClass && eventID == kAEOpenDocuments) {
            const QStringList paths = FilePaths(event);
            // One usable path is enough for success; the reply fails only when none was found. It
            // is queued before the signal, so it does not depend on how the opening goes.
            socket->write(ReplyFrame(paths.isEmpty() ? OSErr(errAEEventFailed) : OSErr(noErr)));
            AEDisposeDesc(&event);
            if (!paths.isEmpty())
                emit openDocuments(paths);
        } else if (eventClass == kCoreEventClass && eventID == kAEQuitApplication) {
            socket->write(ReplyFrame(noErr));
            // Pushes the reply towards the socket now, since a receiver of quitRequested may end
            // the event loop that would normally send it.
            socket->flush();
            AEDisposeDesc(&event);
            emit quitRequested();
            return;
        } else {
            socket->write(ReplyFrame(kEventNotHandled));
            AEDisposeDesc(&event);
        }
    }
}

}  // namespace Glancer
