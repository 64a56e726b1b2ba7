/*
 * Appends Qt's log messages to the file named by CORVANT_LOG, flushing after each one; when the
 * variable is empty or the file cannot be opened, Qt's current handling stays.
 */
#include "UI/Application/app/LogFile.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <mutex>

namespace {

std::FILE* logFile = nullptr;
std::mutex logMutex;

void writeToLogFile(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    const QByteArray text = message.toUtf8();
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(logFile, "%s: %s\n", context.category ? context.category : "default", text.constData());
    std::fflush(logFile);
}

} // namespace

void installLogFileFromEnvironment()
{
    const QByteArray path = qgetenv("CORVANT_LOG");
    if (path.isEmpty() || logFile)
        return;
    logFile = std::fopen(path.constData(), "ae");
    // Installing only after a successful open means the handler does not meet a null file.
    if (logFile)
        qInstallMessageHandler(writeToLogFile);
}
