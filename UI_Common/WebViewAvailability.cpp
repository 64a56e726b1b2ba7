// The check of the web engine's one fatal start-up condition, made before any view exists.
#include "UI_Common/WebViewAvailability.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

#include <unistd.h>

bool webViewCanStart(QString* why)
{
    if (::getuid() != 0 && ::geteuid() != 0)
        return true;
    if (qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        return true;
    QStringList switches = QCoreApplication::arguments();
    switches << QString::fromLocal8Bit(qgetenv("QTWEBENGINE_CHROMIUM_FLAGS")).split(' ', Qt::SkipEmptyParts);
    if (switches.contains(QStringLiteral("--no-sandbox")))
        return true;
    if (why)
        *why = QCoreApplication::translate("WebViewAvailability",
                                           "Web pages cannot be shown while the program runs as root, unless the "
                                           "web view's sandbox is turned off (QTWEBENGINE_DISABLE_SANDBOX=1).");
    return false;
}
