// Glancer, the report viewer: started by Readweaver, it shows the reports named in the events
// Readweaver sends it until told to quit.
#include "Main/External/ReadweaverBrowser/Viewer.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Glancer"));
    QApplication::setOrganizationName(QStringLiteral("Brindle Works"));
    // Closing the last report window keeps the viewer running for the next report.
    QApplication::setQuitOnLastWindowClosed(false);
    Glancer::Viewer viewer;
    QString error;
    if (!viewer.start(&error)) {
        std::fprintf(stderr, "Glancer: cannot listen for reports: %s\n", error.toLocal8Bit().constData());
        return 1;
    }
    return application.exec();
}

#if defined(__SANITIZE_ADDRESS__)
// The session bus and font libraries that Qt opens keep allocations for the life of the process;
// LeakSanitizer reports them at exit, though they are the libraries', not the viewer's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\nleak:libdbus-1\n";
}
#endif
