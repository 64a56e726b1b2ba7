// Sequence names made safe for a FASTA header line.
#pragma once

#include <string>

namespace HXModel {

// A copy in which each of these twenty characters becomes "_": space, tab, line feed, carriage return,
// ( ) [ ] , ? / \ < > * | : ; " and '. Every other byte, bytes above 127 included, stays.
std::string fastaSafeName(const std::string& name);

} // namespace HXModel
