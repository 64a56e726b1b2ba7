// Where the reports and printed pages take the name of the application's current project (the
// reports' "Project Name:" row, the project-name placeholder of headers and footers). The
// application installs the source; without one the name is empty, as for an unnamed project.
#pragma once

#include <functional>
#include <string>

void SetReportProjectNameSource(std::function<std::string()> source);
std::string ReportProjectName();
