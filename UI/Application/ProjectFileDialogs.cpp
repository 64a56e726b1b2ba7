#include "UI/Application/ProjectFileDialogs.h"

#include <QFileDialog>

const char* const projectFileExtension = ".rwp3";

QString saveProjectFilter()
{
    return QStringLiteral("Readweaver Projects ") + "(*" + projectFileExtension + ")";
}

// Only the companion's own files: the main application's ".rwp" projects are of a format the
// companion cannot read, and offering them led only to "not a valid Readweaver project".
QString openProjectFilter()
{
    return QStringLiteral("Readweaver Projects ") + "(*" + projectFileExtension + ")" + ";;" + "All Files " + "(*)";
}

boost::filesystem::path getSaveProjectFileName(boost::filesystem::path startPath)
{
    const QString answer = QFileDialog::getSaveFileName(nullptr, QFileDialog::tr("Save As"),
                                                        QString::fromStdString(startPath.string()),
                                                        saveProjectFilter());
    return boost::filesystem::path(answer.toUtf8().toStdString());
}

boost::filesystem::path getOpenProjectFileName(boost::filesystem::path startPath)
{
    const QString answer = QFileDialog::getOpenFileName(nullptr, QFileDialog::tr("Open Project"),
                                                        QString::fromStdString(startPath.string()),
                                                        openProjectFilter());
    return boost::filesystem::path(answer.toUtf8().toStdString());
}
