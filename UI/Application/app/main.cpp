// CorvantServer: the companion that the bridge library starts with one argument naming where to
// connect back. Exit status 1 for a missing or malformed argument, else the event loop's (0 when
// the bridge ends the server).
#include "UI/Application/app/GuiAssertFailureReporter.h"
#include "UI/Application/app/LogFile.h"
#include "UI/Application/app/ServerApplication.h"
#include "UI_Common/LeakSuppressions.h"

#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2)
        return 1;
    installLogFileFromEnvironment();
    QCoreApplication::setApplicationName("CorvantServer");
    // The report viewers share OpenGL contexts with the windows; this must precede the application.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    try {
        ServerApplication application(argc, argv);
        HXUtilities::AssertFailureReporter::instance().setReporter(new GuiAssertFailureReporter);
        const int status = application.exec();
        HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
        return status;
    } catch (const std::exception&) {
        HXUtilities::AssertFailureReporter::instance().setReporter(nullptr);
        return 1;
    }
}
