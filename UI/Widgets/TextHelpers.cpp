/*
 * Converts strings between the standard library and Qt, builds table rows as HTML, and writes
 * durations in boost's simple form.
 */
#include "UI/Widgets/TextHelpers.h"

#include <boost/date_time/posix_time/posix_time.hpp>

QString htmlTableRow(const QString& label, const QString& value)
{
    return QStringLiteral("<tr><th align=\"right\">") + label + QStringLiteral("</th><td> : </td><td>") + value
           + QStringLiteral("</td></tr>");
}

QString qStringFromStdString(const std::string& text)
{
    // Passing the size keeps text after an embedded null byte, where a plain C string would end.
    return QString::fromUtf8(text.data(), int(text.size()));
}

std::string qStringToStdString(const QString& text)
{
    return text.toUtf8().toStdString();
}

QString qStringFromDuration(const boost::posix_time::time_duration& duration)
{
    return qStringFromStdString(boost::posix_time::to_simple_string(duration));
}
