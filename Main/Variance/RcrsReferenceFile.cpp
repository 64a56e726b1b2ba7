// Reading the rCRS text from the user's file: the checks say exactly what is wrong, so that a
// wrong file (another genome, a truncated download, a second record) is never compared against.
#include "Main/Variance/RcrsReferenceFile.h"

#include "Main/Variance/MitoValidation.h"

#include <cctype>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Both constants are twenty letters long, the count ParseRcrsText passes to compare as a literal;
// the three must change together.
constexpr const char* kRcrsStart = "GATCACAGGTCTATCACCCT";
constexpr const char* kRcrsEnd = "TTAAATAAGACATCACGATG";

std::string NotTheRcrs(const std::string& shownName, const std::string& why)
{
    return "The file \"" + shownName + "\" does not hold the revised Cambridge Reference Sequence (16,569 bases): " + why;
}

} // namespace

// Headers and letters are checked line by line, then the length, the placeholder count and the two
// ends, so the message names the first check that fails.
std::string ParseRcrsText(const std::string& contents, const std::string& shownName)
{
    std::string text;
    text.reserve(kRcrsLength);
    bool sawHeader = false, sawSequence = false;
    std::istringstream lines(contents);
    std::string line;
    std::size_t lineNumber = 0;
    while (std::getline(lines, line)) {
        ++lineNumber;
        if (!line.empty() && line[0] == '>') {
            // Blank lines may precede the one header, but a header after any base is refused, even
            // in a file that began without one.
            if (sawHeader || sawSequence)
                throw NotTheRcrs(shownName, "it holds more than one sequence (line " + std::to_string(lineNumber) + ").");
            sawHeader = true;
            continue;
        }
        for (const char c : line) {
            // The cast keeps bytes above 127 from reaching the ctype functions as negative values,
            // which is undefined. The '\r' that getline leaves on CRLF lines counts as a space.
            const unsigned char byte = static_cast<unsigned char>(c);
            if (std::isspace(byte))
                continue;
            const char letter = char(std::toupper(byte));
            if (letter != 'A' && letter != 'C' && letter != 'G' && letter != 'T' && letter != 'N' && letter != '-') {
                std::ostringstream why;
                why << "line " << lineNumber << " holds the character ";
                if (std::isprint(byte))
                    why << "'" << c << "'";
                else
                    why << "with code " << unsigned(byte);
                why << ".";
                throw NotTheRcrs(shownName, why.str());
            }
            sawSequence = true;
            // Storing stops one character past the limit: a file of 20,000 bases ends with 16,570
            // stored, enough to be reported as longer, while its remaining letters are still
            // checked. 'N' becomes '-' here, so the count below looks for '-' alone.
            if (text.size() < std::size_t(kRcrsLength) + 1)
                text.push_back(letter == 'N' ? '-' : letter);
        }
    }
    if (text.size() != std::size_t(kRcrsLength))
        throw NotTheRcrs(shownName, text.size() > std::size_t(kRcrsLength) ? std::string("its sequence is longer.")
                                                                            : "its sequence has " + std::to_string(text.size()) + " characters.");
    std::size_t placeholders = 0;
    for (const char c : text)
        placeholders += c == '-';
    if (placeholders != 1)
        throw NotTheRcrs(shownName, "it has " + std::to_string(placeholders) + " placeholder positions ('N' or '-') instead of one.");
    // The length check above guarantees that size() - 20 cannot wrap around. The text is upper
    // case by now, so a lower-case file matches too.
    if (text.compare(0, 20, kRcrsStart) != 0 || text.compare(text.size() - 20, 20, kRcrsEnd) != 0)
        throw NotTheRcrs(shownName, "its first or last bases differ from the rCRS's.");
    return text;
}

std::string ReadRcrsFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::string("The file \"" + path + "\" cannot be read.");
    const std::string contents{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        throw std::string("The file \"" + path + "\" cannot be read.");
    // The full path serves as the shown name, so parse errors name the file as the read errors do.
    return ParseRcrsText(contents, path);
}
