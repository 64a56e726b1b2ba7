// Small text conversions the companion's windows share.
#pragma once

#include <QString>

#include <boost/date_time/posix_time/posix_time_duration.hpp>

#include <string>

// One row of the information windows' tables: the label right-aligned, " : ", the value.
QString htmlTableRow(const QString& label, const QString& value);
QString qStringFromStdString(const std::string& text); // UTF-8
std::string qStringToStdString(const QString& text);   // UTF-8
// "01:02:03", "-00:00:01.500000", "not-a-date-time", "+infinity".
QString qStringFromDuration(const boost::posix_time::time_duration& duration);
