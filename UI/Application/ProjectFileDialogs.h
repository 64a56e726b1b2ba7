// Asking the user for a project file with the standard file dialogs. They only ask: the callers
// choose the start location and record the answer in the recent lists. Both return an empty path
// when the user cancels; the save dialog adds no extension.
#pragma once

#include <QString>

#include <boost/filesystem/path.hpp>

// The project file extension, with its dot.
extern const char* const projectFileExtension;

QString saveProjectFilter();
QString openProjectFilter();

boost::filesystem::path getSaveProjectFileName(boost::filesystem::path startPath);
boost::filesystem::path getOpenProjectFileName(boost::filesystem::path startPath);
