// Checked signal connections and the connector over them.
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
    const QByteArray markedSignal = QtConnector::asQtSignal(signal);
    const QByteArray markedMethod = QtConnector::asQtSlot(method);
    return checked_connect(sender, markedSignal.constData(), receiver, markedMethod.constData(), type);
}

// The markers are the digits QSIGNAL_CODE (2) and QSLOT_CODE (1) that SIGNAL() and SLOT() prepend.
QByteArray QtConnector::asQtSignal(const char* signature)
{
    return QByteArray("2") + signature;
}

QByteArray QtConnector::asQtSlot(const char* signature)
{
    return QByteArray("1") + signature;
}

QMetaObject::Connection QtConnector::connect(const char* signal, const char* method) const
{
    return checked_connect(sender, signal, receiver, method);
}

QMetaObject::Connection QtConnector::connectSignalToSlot(const char* signal, const char* slot) const
{
    return checked_connect(sender, asQtSignal(signal).constData(), receiver, asQtSlot(slot).constData());
}

QMetaObject::Connection QtConnector::connectSignalToSignal(const char* signal, const char* receiverSignal) const
{
    return checked_connect(sender, asQtSignal(signal).constData(), receiver, asQtSignal(receiverSignal).constData());
}
