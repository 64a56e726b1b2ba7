// The failures Calltally composes itself. Each is a std::runtime_error whose what() is the exact
// text the program writes to standard error before it exits with status 1.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Calltally {

// The SAM file opened but holds no characters at all.
class EmptySamFile : public std::runtime_error {
public:
    EmptySamFile() : std::runtime_error("Calltally failed empty sam alignment file.\n") {}
};

// The SAM file could not be opened, or its first character is not '@'.
class MissingSamHeader : public std::runtime_error {
public:
    MissingSamHeader()
        : std::runtime_error(
              "Calltally failed to parse sam alignment data: expected header record not found\n")
    {
    }
};

// One line of the SAM file could not be read, parsed or applied; carries the line and the inner
// failure's message.
class SamLineFailure : public std::runtime_error {
public:
    SamLineFailure(std::string_view line, std::string_view innerMessage)
        : std::runtime_error(compose(line, innerMessage))
    {
    }

private:
    static std::string compose(std::string_view line, std::string_view innerMessage)
    {
        std::string message = "Calltally failed to parse sam alignment data with: \n";
        message.append(line).append("\n").append(innerMessage).append("\n");
        return message;
    }
};

// A CIGAR text that is not wholly made of count-and-operation elements ("*", "10Q", "M").
class CigarParseError : public std::runtime_error {
public:
    explicit CigarParseError(std::string_view cigar)
        : std::runtime_error("Failed parsing CIGAR string: " + std::string(cigar))
    {
    }
};

// The CIGAR asks for more read characters than SEQ holds. Without this check the walk would read
// past SEQ into the rest of the line and beyond it.
class SequenceShorterThanCigar : public std::runtime_error {
public:
    SequenceShorterThanCigar(std::string_view cigar, std::size_t sequenceLength)
        : std::runtime_error("CIGAR string " + std::string(cigar) +
                             " needs more read bases than the " + std::to_string(sequenceLength) +
                             " that SEQ holds")
    {
    }
};

// A record flagged as mapped at POS 0: SAM positions start at 1, so there is no reference
// position to put its bases at, and a cursor started at POS - 1 would wrap round.
class MappedRecordAtPositionZero : public std::runtime_error {
public:
    MappedRecordAtPositionZero()
        : std::runtime_error("Mapped record at POS 0: alignment positions start at 1")
    {
    }
};

// A reference length that does not fit the 32-bit positions of the consensus file.
class ReferenceTooLong : public std::runtime_error {
public:
    explicit ReferenceTooLong(std::uint64_t referenceLength)
        : std::runtime_error("Reference length " + std::to_string(referenceLength) +
                             " is too long: Calltally handles at most 4294967295 positions\n")
    {
    }
};

} // namespace Calltally
