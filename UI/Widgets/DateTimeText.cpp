/*
 * Converts between boost UTC times and Qt date-times, with whole seconds since 1970 as the common
 * ground, and renders boost times as local text. The special values are caught before any
 * arithmetic or zone conversion.
 */
#include "UI/Widgets/DateTimeText.h"

#include <boost/date_time/c_local_time_adjustor.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <locale>
#include <sstream>

namespace {

const boost::posix_time::ptime epoch(boost::gregorian::date(1970, 1, 1));

} // namespace

std::int64_t secondsSinceEpoch(const boost::posix_time::ptime& time)
{
    // Integer division drops the fraction toward zero: 1.9 s gives 1 and -1.9 s gives -1, not -2.
    return (time - epoch).total_microseconds() / 1000000;
}

boost::posix_time::ptime ptimeFromQDateTime(const QDateTime& time)
{
    return epoch + boost::posix_time::seconds(time.toSecsSinceEpoch());
}

QDateTime qDateTimeFromPtime(const boost::posix_time::ptime& time)
{
    if (time.is_special())
        return QDateTime();
    return QDateTime::fromSecsSinceEpoch(secondsSinceEpoch(time), Qt::LocalTime);
}

QString formatDateTime(const boost::posix_time::ptime& time)
{
    if (time.is_special() || time < epoch)
        return QStringLiteral("--");
    boost::posix_time::ptime local;
    try {
        local = boost::date_time::c_local_adjustor<boost::posix_time::ptime>::utc_to_local(time);
    } catch (const std::exception&) {
        return QStringLiteral("--");
    }
    std::ostringstream text;
    // The locale owns the facet.
    text.imbue(std::locale(text.getloc(), new boost::posix_time::time_facet("%a, %b %d, %Y, %I:%M:%S %p")));
    text << local;
    return QString::fromUtf8(text.str().c_str());
}

QString dateTimeSizingText()
{
    // Wide letters and digits in the layout of formatDateTime's output, 30 characters like "Tue,
    // Mar 03, 2015, 02:07:09 PM"; a change to the format there needs the same change here.
    return QStringLiteral("WWW, WWW 99, 9999, 99:99:93 WW");
}
