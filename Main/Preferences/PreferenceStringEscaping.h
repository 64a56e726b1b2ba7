// The escaping pass run over the user store's XML text before it goes into the preference file:
// the content of every element that starts exactly as <element key="..." type="string"> is
// escaped up to its </element>; everything else (other types, attributes in another order or with
// other spacing, text between elements) is copied unchanged. It never fails.
//
// Escaped: " as &quot;, ' and byte 0xD5 as &#039;, > as &gt;, byte 0xA5 as &bull;, < as &lt;,
// and & as &amp; where it does not already start an entity. The attribute store writes < and & of
// its values as entities itself, so an & in its text always starts one; escaping it again would
// turn "A&B" into A&amp;amp;B in the file. A CDATA section (how the store keeps a value made only
// of white space) is copied unchanged, since escaping its brackets would change the value.
#pragma once

#include <string>
#include <string_view>

std::string EscapePreferenceStrings(std::string_view xml);

// The reader's side: "&bull;" back to byte 0xA5, which the XML parser does not know.
std::string UnescapePreferenceBullets(std::string_view xml);
