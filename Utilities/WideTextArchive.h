// Boost wide-character text archives with the header "22 serialization::archive 9": the stored form of
// RW Zerodivovav' search parameters and channels. As with TextArchive.h, the header is written and
// checked here and the Boost archive is opened without one; archives of any other version are refused.
//
// The stream is imbued with a locale that fixes three things Boost leaves to it:
//   - no code conversion (codecvt_null): wide characters go into the wide text as they are;
//   - narrow texts inside the archive widen byte b to U+00b and narrow back, so every byte of a narrow
//     text (UTF-8 organism names, database names) survives the round trip;
//   - doubles are written with 17 significant digits in the general form ("%.17g": 10.0 gives "10",
//     1e-05 gives "1.0000000000000001e-05"), the form our archives have always had; Boost's own
//     writer would give scientific notation.
#pragma once

#include <boost/archive/text_wiarchive.hpp>
#include <boost/archive/text_woarchive.hpp>

#include <istream>
#include <locale>
#include <ostream>
#include <string>

namespace HXUtilities {

// L"22 serialization::archive 9".
std::wstring wideTextArchiveHeader();
// The locale described above; the archives below imbue their stream with it.
std::locale wideArchiveLocale();

class WideTextOutputArchive {
public:
    explicit WideTextOutputArchive(std::wostream& stream);

    template <class Item>
    WideTextOutputArchive& operator<<(const Item& item)
    {
        output << item;
        return *this;
    }
    boost::archive::text_woarchive& archive() { return output; }

private:
    boost::archive::text_woarchive output;
};

// Throws TextArchiveHeaderError (TextArchive.h) when the header is not ours; malformed items raise
// boost::archive::archive_exception.
class WideTextInputArchive {
public:
    explicit WideTextInputArchive(std::wistream& stream);

    template <class Item>
    WideTextInputArchive& operator>>(Item& item)
    {
        input >> item;
        return *this;
    }
    boost::archive::text_wiarchive& archive() { return input; }

private:
    boost::archive::text_wiarchive input;
};

} // namespace HXUtilities
