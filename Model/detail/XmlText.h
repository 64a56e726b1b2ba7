// XML character encoding of property values (internal to the model).
#pragma once

#include <string>

namespace HXModel::detail {

// Each byte on its own: '"' &quot;, '&' &amp;, '\'' and 0xD5 &#039;, '<' &lt;, '>' &gt;,
// 0xA5 &bull;; every other byte stays.
std::string encodeXmlText(std::string const& text);

} // namespace HXModel::detail
