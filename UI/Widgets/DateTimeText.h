// Times of the data model (boost ptime, UTC) as the companion shows and compares them.
//
// Display text: "%a, %b %d, %Y, %I:%M:%S %p" in local time with English names, e.g.
// "Tue, Mar 03, 2015, 02:07:09 PM"; fractions of a second are dropped. Not-a-date-time, and any
// time before 1970-01-01 UTC (which has no local-time conversion), show as "--" rather than
// throwing into an item view. Seconds are 64-bit, so times after 2038 are right.
#pragma once

#include <QDateTime>
#include <QString>

#include <boost/date_time/posix_time/ptime.hpp>

#include <cstdint>

// Whole seconds from the epoch, rounded toward zero.
std::int64_t secondsSinceEpoch(const boost::posix_time::ptime& time);
boost::posix_time::ptime ptimeFromQDateTime(const QDateTime& time);
// Local time; an invalid QDateTime for not-a-date-time and the infinities.
QDateTime qDateTimeFromPtime(const boost::posix_time::ptime& time);
QString formatDateTime(const boost::posix_time::ptime& time);
// "WWW, WWW 99, 9999, 99:99:93 WW": what date columns are sized by; never shown.
QString dateTimeSizingText();
