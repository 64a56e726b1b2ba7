// Signal-slot connections by signature text that fail loudly: a missing object is a
// std::domain_error, a connection the toolkit refuses (misspelt signature, mismatched arguments)
// is a failed assertion "Failed checked_connect" instead of a warning lost on the console. The
// connector makes several such connections between one sender and one receiver.
#pragma once

#include <QByteArray>
#include <QMetaObject>
#include <QObject>

// Signatures as SIGNAL(...)/SLOT(...) produce them, markers included.
QMetaObject::Connection checked_connect(const QObject* sender, const char* signal, const QObject* receiver,
                                        const char* method, Qt::ConnectionType type = Qt::AutoConnection);

// Bare signatures ("triggered(bool)"); the toolkit's signal and slot markers are added here.
QMetaObject::Connection checked_connect_bare(const QObject* sender, const char* signal, const QObject* receiver,
                                             const char* method, Qt::ConnectionType type = Qt::AutoConnection);

// One sender and one receiver, connected by as many signatures as a window needs. It holds the two
// pointers only: it neither owns the objects nor outlives their connections' purpose, and a null
// object is reported (std::domain_error) at the first connection, not when the connector is made.
class QtConnector {
public:
    QtConnector(const QObject* sender, const QObject* receiver) : sender(sender), receiver(receiver) { }

    // Texts as SIGNAL(...)/SLOT(...) produce them, passed through unchanged.
    QMetaObject::Connection connect(const char* signal, const char* method) const;
    // Bare signatures: "clicked()" to the receiver's slot "print()".
    QMetaObject::Connection connectSignalToSlot(const char* signal, const char* slot) const;
    // Bare signatures: the receiver emits its signal whenever the sender emits its own.
    QMetaObject::Connection connectSignalToSignal(const char* signal, const char* receiverSignal) const;

    // The encoded forms of bare signatures, with the digits SIGNAL() and SLOT() put in front.
    static QByteArray asQtSignal(const char* signature);
    static QByteArray asQtSlot(const char* signature);

private:
    const QObject* sender;
    const QObject* receiver;
};
