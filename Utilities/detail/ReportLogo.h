// The product logo shown at the top of every HTML report page.
#pragma once

namespace HXUtilities::detail {

// A PNG image of 180 by 49 pixels, Base64-encoded, ready for a data: address.
extern const char* const reportLogoPngBase64;

} // namespace HXUtilities::detail
