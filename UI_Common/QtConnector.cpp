#include "UI_Common/QtConnector.h"

#include "Utilities/Assert.h"

#include <QByteArray>

#include <stdexcept>

QMetaObject::Connection checked_connect(const QObject* sender, const char* signal, const QObject* receiver,
                                        const char* method, Qt::ConnectionType type)
{
    if (!sender)
        throw std::domain_error("Signaler was not initialized");
    if (!receiver)
        throw std::domain_error("Receiver was not initialized");
    QMetaObject::Connection connection = QObject::connect(sender, signal, receiver, method, type);
    HXASSERT(connection, "Failed checked_connect");
    return connection;
}

QMetaObject::Connection checked_connect_bare(const QObject* sender, const char* signal, const QObject* receiver,
                                             const char* method, Qt::ConnectionType type)
{
    // The markers are the digits QSIGNAL_CODE (2) and QSLOT_CODE (1) that SIGNAL() and SLOT() prepend.
    const QByteArray markedSignal = QByteArray("2") + signal;
    const QByteArray markedMethod = QByteArray("1") + method;
    return checked_connect(sender, markedSignal.constData(), receiver, markedMethod.constData(), type);
}
