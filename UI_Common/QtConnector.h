// Signal-slot connections by signature text that fail loudly: a missing object is a
// std::domain_error, a connection the toolkit refuses (misspelt signature, mismatched arguments)
// is a failed assertion "Failed checked_connect" instead of a warning lost on the console.
#pragma once

#include <QMetaObject>
#include <QObject>

// Signatures as SIGNAL(...)/SLOT(...) produce them, markers included.
QMetaObject::Connection checked_connect(const QObject* sender, const char* signal, const QObject* receiver,
                                        const char* method, Qt::ConnectionType type = Qt::AutoConnection);

// Bare signatures ("triggered(bool)"); the toolkit's signal and slot markers are added here.
QMetaObject::Connection checked_connect_bare(const QObject* sender, const char* signal, const QObject* receiver,
                                             const char* method, Qt::ConnectionType type = Qt::AutoConnection);
