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

#include <cstddef>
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

// Boost's wide text input archive, except that a text item's length is checked against the
// characters left in the stream before room is made for it: Boost's own reader sizes the text from
// its length token first, so a damaged length (one digit too many in a channel settings file) had
// it allocate and clear gigabytes before the read failed. A length beyond what is left raises
// archive_exception(input_stream_error), as any other malformed item does. The stream must be able
// to tell its end (a string stream, a file); WideTextInputArchive only reads whole texts.
class CheckedWideTextIArchive : public boost::archive::text_wiarchive_impl<CheckedWideTextIArchive> {
public:
    CheckedWideTextIArchive(std::wistream& stream, unsigned int flags);

protected:
    friend class boost::archive::detail::interface_iarchive<CheckedWideTextIArchive>;
    friend class boost::archive::basic_text_iarchive<CheckedWideTextIArchive>;
    friend class boost::archive::load_access;

    template <class Item>
    void load(Item& item)
    {
        boost::archive::text_wiarchive_impl<CheckedWideTextIArchive>::load(item);
    }
    void load(std::string& text);
    void load(std::wstring& text);

private:
    // The length token of a text item and the blank after it; throws when the length is more than
    // the characters left.
    std::size_t checkedTextLength();
};

// Throws TextArchiveHeaderError (TextArchive.h) when the header is not ours; malformed items raise
// boost::archive::archive_exception, a text whose length passes the end of the archive included.
class WideTextInputArchive {
public:
    explicit WideTextInputArchive(std::wistream& stream);

    template <class Item>
    WideTextInputArchive& operator>>(Item& item)
    {
        input >> item;
        return *this;
    }
    CheckedWideTextIArchive& archive() { return input; }

private:
    CheckedWideTextIArchive input;
};

} // namespace HXUtilities

BOOST_SERIALIZATION_REGISTER_ARCHIVE(HXUtilities::CheckedWideTextIArchive)
