// The restriction-enzyme selection of an alignment record and its "_LST" blob form.
//
// Blob layout, integers big-endian:
//   0..3  "_LST"
//   4..5  slot size, 12
//   6..7  slot count: the name count rounded up to the next multiple of 15 above it
//   8..9  total byte size, slot count * 12 + 10
//   10..  one 12-byte slot per name, upper case and NUL-padded (at most 11 characters); the unused
//         slots are zero.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct EnzymeSelection {
    std::vector<std::string> names;
    bool present = false; // false: the item has no selection of its own

    bool operator==(const EnzymeSelection&) const = default;
};

// The blob bytes of a selection; a selection marked absent gives the empty blob.
std::string EncodeEnzymeSelection(const EnzymeSelection& selection);

// Every slot up to the slot count or the end of the blob, unused slots as empty names; the empty
// blob reads as no selection. Throws DamagedRecord for a blob that is not empty but lacks the
// signature or its 10-byte head.
EnzymeSelection DecodeEnzymeSelection(std::string_view blob);
