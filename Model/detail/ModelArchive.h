// Value classes of the model written to and read from the text of one archive with our header.
#pragma once

#include "Utilities/TextArchive.h"

#include <sstream>
#include <string>

namespace HXModel::detail {

template <class Value>
std::string toArchiveText(Value const& value)
{
    std::ostringstream stream;
    {
        HXUtilities::TextOutputArchive archive(stream);
        archive << value;
    }
    return stream.str();
}

// Throws HXUtilities::TextArchiveHeaderError for a text without our header and
// boost::archive::archive_exception for malformed content; `value` may then be partly loaded.
template <class Value>
void fromArchiveText(std::string const& text, Value& value)
{
    std::istringstream stream(text);
    HXUtilities::TextInputArchive archive(stream);
    archive >> value;
}

} // namespace HXModel::detail
