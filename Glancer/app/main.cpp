// Glancer, the report viewer: started by Readweaver, it shows the reports named in the events
// Readweaver sends it until told to quit.
#include "Glancer/Viewer.h"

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
