/*
 * Turns a failed assertion into text, logs it as critical, and shows a box only when called on the
 * application's own thread and on a platform other than offscreen. The box blocks the caller until
 * it is closed.
 */
#include "UI/Application/app/GuiAssertFailureReporter.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QMessageBox>
#include <QRegularExpression>
#include <QThread>

namespace {
Q_LOGGING_CATEGORY(corvantAssert, "corvant.assert", QtInfoMsg)
}

QString GuiAssertFailureReporter::reportText(const char* message, const char* file, int line)
{
    QString shortFile = QString::fromLatin1(file ? file : "");
    // The match is greedy, so the cut falls after the last "foundation":
    // "/a/foundation/Utilities/X.cpp" becomes "Utilities/X.cpp", and a path without the word stays
    // whole.
    shortFile.replace(QRegularExpression(QStringLiteral(".*foundation.")), QString());
    return QStringLiteral("%1\n%2(%3)").arg(QString::fromLatin1(message ? message : ""), shortFile).arg(line);
}

void GuiAssertFailureReporter::assertFailure(const char* message, const char* file, int line)
{
    const QString report = reportText(message, file, line);
    QCoreApplication* application = QCoreApplication::instance();
    // Widgets may be used only on the GUI thread. The null test comes first because without an
    // application there is no thread to compare with.
    if (!application || QThread::currentThread() != application->thread()) {
        qCCritical(corvantAssert, "Assert failed in non-GUI thread:  %s", qUtf8Printable(report));
        return;
    }
    // Logged in every case, so a report stays on record after the box is closed.
    qCCritical(corvantAssert, "Assert failed:  %s", qUtf8Printable(report));
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    QMessageBox box(QMessageBox::Warning, QCoreApplication::translate("GuiAssertFailureReporter", "Assert failed"),
                    QStringLiteral("Assert failed:  ") + report, QMessageBox::Ok);
    box.exec();
}
