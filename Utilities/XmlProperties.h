// Reader of the "<properties>" text in which property maps are stored:
//   <properties>
//   <property value="x" name="k" />
//   </properties>
// A fixed grammar, not a general XML parser: it accepts exactly the shapes the writer produces,
// with free white space between tokens. Attributes in the other order, other elements, comments,
// a double quote inside a value or "<properties/>" are not accepted.
#pragma once

#include <map>
#include <string>

namespace HXUtilities::XmlProperties {

// Property name to raw (still encoded) value text. Text that is not accepted as a whole gives an
// empty map, also discarding properties read before the fault; never throws for bad input. When a
// name occurs twice, the first value stays.
std::map<std::string, std::string> parse(const std::string& text);

// Replaces "&amp;", "&lt;", "&gt;", "&#039;", "&quot;" and "&bull;" (the Mac OS Roman bullet,
// byte 0xA5) in one pass from the left; any other "&" sequence is copied unchanged.
std::string decodeXmlString(const std::string& text);

} // namespace HXUtilities::XmlProperties
