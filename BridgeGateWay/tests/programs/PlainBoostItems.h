// A second reader of bridge items, written against plain Boost text_iarchive with class layouts of
// its own (not the library's): it proves that the items on the wire are what Boost itself reads.
#pragma once

#include <istream>
#include <string>

namespace plain {

// Reads items back to back until one whose more() is false (or the stream ends); each item becomes
// one line of `report`: its kind and fields. Returns false when an item could not be read (the
// error text then ends the report).
bool readItems(std::istream& stream, std::string& report);

} // namespace plain
