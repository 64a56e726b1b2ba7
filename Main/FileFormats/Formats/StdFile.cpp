// The checked C stream of the formats.
#include "Main/FileFormats/Formats/StdFile.h"

#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/ObjectStore/CException.h"
#include "Platform/Files.h"

#include <cstdarg>
#include <cstring>
#include <utility>

namespace {

// Reads the file's Finder information, sets one of its codes and writes it back; a file the
// platform cannot name keeps its information.
void SetFinderInfoCode(const std::string& path, OSType FInfo::*field, std::uint32_t code)
{
    FSSpec file{};
    if (FSSpecFromPOSIXPath(path, &file) != noErr)
        return;
    // The result of the read is ignored, so the record starts zeroed and a failed read cannot send
    // indeterminate fields to the write.
    FInfo info{};
    (void)FSpGetFInfo(&file, &info);
    info.*field = code;
    (void)FSpSetFInfo(&file, &info);
}

} // namespace

// The text is cut to fit the fixed message array; with a very long path the line number at the end
// is the first thing lost.
void ThrowFormatError(std::int16_t code, const std::string& path, std::int64_t line, const std::string& what)
{
    CException error(code);
    if (line > 0)
        std::snprintf(error.message, sizeof error.message, "%s (file %s, line %lld)", what.c_str(), path.c_str(),
                      static_cast<long long>(line));
    else
        std::snprintf(error.message, sizeof error.message, "%s (file %s)", what.c_str(), path.c_str());
    throw error;
}

void SetFileTypeAndCreator(const std::string& path, std::uint32_t fileType, std::uint32_t creator)
{
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) != noErr)
        return;
    // Read before writing so that the other Finder fields of the file are kept.
    FInfo info{};
    (void)FSpGetFInfo(&spec, &info);
    info.fdType = fileType;
    info.fdCreator = creator;
    (void)FSpSetFInfo(&spec, &info);
}

// A path the platform cannot name and a failed read also answer 0, so a caller cannot tell them
// from a file without a type.
std::uint32_t GetFinderFileType(const std::string& path)
{
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) != noErr)
        return 0;
    FInfo info{};
    if (FSpGetFInfo(&spec, &info) != noErr)
        return 0;
    return info.fdType;
}

std::uint32_t GetFinderCreator(const std::string& path)
{
    FSSpec spec{};
    if (FSSpecFromPOSIXPath(path, &spec) != noErr)
        return 0;
    FInfo info{};
    if (FSpGetFInfo(&spec, &info) != noErr)
        return 0;
    return info.fdCreator;
}

StdFile::StdFile(std::string path) : fPath(std::move(path))
{
    // If this fails, the throw leaves the constructor and the destructor does not run; there is no
    // stream to close yet.
    fStream = std::fopen(fPath.c_str(), "rb");
    if (!fStream)
        ThrowFormatError(FormatCodes::kCannotOpenForReading, fPath, 0, "The file cannot be opened for reading");
}

StdFile::StdFile(std::string path, const char* mode, std::uint32_t fileType) : fPath(std::move(path))
{
    // "wb", "ab" and "r+b" each contain one of these characters; "rb" contains none, and then
    // fileType is ignored.
    const bool writing = std::strpbrk(mode, "wa+") != nullptr;
    fStream = std::fopen(fPath.c_str(), mode);
    if (!fStream)
        ThrowFormatError(writing ? FormatCodes::kCannotOpenForWriting : FormatCodes::kCannotOpenForReading, fPath,
                         0, writing ? "The file cannot be created" : "The file cannot be opened for reading");
    // Has to follow fopen, since a new file must exist before it can carry Finder information.
    if (writing)
        SetFileTypeAndCreator(fPath, fileType, FileFormatSettings::Instance().CreatorForFileType(fileType));
}

// A failing fclose is ignored because a destructor must not throw. A writer that needs to know
// whether its last buffered bytes arrived has to call Close.
StdFile::~StdFile()
{
    if (fStream)
        std::fclose(fStream);
}

void StdFile::SetFileTypeCode(std::uint32_t fileType)
{
    // Remembered first, because the Finder call may quietly do nothing and the request must still
    // reach whoever asks for it later.
    fRequestedType = fileType;
    SetFinderInfoCode(fPath, &FInfo::fdType, fileType);
}

void StdFile::SetFileCreatorCode(std::uint32_t creator)
{
    fRequestedCreator = creator;
    SetFinderInfoCode(fPath, &FInfo::fdCreator, creator);
}

void StdFile::Close()
{
    if (!fStream)
        return;
    // The member is emptied before anything can throw, so neither the destructor nor a second
    // Close closes the stream again.
    std::FILE* stream = std::exchange(fStream, nullptr);
    // Asked before fclose, after which the stream may not be touched. It catches an earlier failed
    // write that fclose itself need not report.
    const bool failed = std::ferror(stream) != 0;
    if (std::fclose(stream) != 0 || failed)
        ThrowFormatError(FormatCodes::kWriteError, fPath, 0, "The file could not be written");
}

std::string StdFile::GetFileName() const
{
    const std::size_t slash = fPath.rfind('/');
    return slash == std::string::npos ? fPath : fPath.substr(slash + 1);
}

void StdFile::Seek(long offset)
{
    if (std::fseek(fStream, offset, SEEK_SET) != 0)
        throw CException(FormatCodes::kSeekError);
    // Line numbers count from the start of the file, so going back there restarts them; a seek
    // elsewhere leaves the count as it is.
    if (offset == 0)
        fLineNumber = 0;
}

void StdFile::SeekRelative(long offset)
{
    if (std::fseek(fStream, offset, SEEK_CUR) != 0)
        throw CException(FormatCodes::kSeekError);
}

long StdFile::Tell()
{
    const long position = std::ftell(fStream);
    if (position < 0)
        throw CException(FormatCodes::kSeekError);
    return position;
}

int StdFile::ReadChar()
{
    const int c = std::fgetc(fStream);
    // fgetc answers EOF both at the end and on failure; ferror tells the two apart.
    if (c == EOF && std::ferror(fStream))
        ThrowFormatError(FormatCodes::kReadError, fPath, 0, "The file could not be read");
    return c == EOF ? -1 : c;
}

// A short count at the end of the file is returned, not thrown, so callers that need all the bytes
// must compare it with what they asked for.
std::size_t StdFile::Read(void* buffer, std::size_t count)
{
    const std::size_t got = std::fread(buffer, 1, count, fStream);
    if (got < count && std::ferror(fStream))
        ThrowFormatError(FormatCodes::kReadError, fPath, 0, "The file could not be read");
    return got;
}

// The bytes may only reach the stream's buffer here, so a full disk can first show up in Close.
void StdFile::Write(const void* buffer, std::size_t count)
{
    if (count != 0 && std::fwrite(buffer, 1, count, fStream) != count)
        ThrowFormatError(FormatCodes::kWriteError, fPath, 0, "The file could not be written");
}

void StdFile::WriteFormatted(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int result = std::vfprintf(fStream, format, arguments);
    // Ends the argument list before the check, because the throw would skip it.
    va_end(arguments);
    if (result < 0)
        ThrowFormatError(FormatCodes::kWriteError, fPath, 0, "The file could not be written");
}

const char* StdFile::ReadLine()
{
    fLine.clear();
    for (;;) {
        const int c = ReadChar();
        // A last line without a line end still counts: "a\nb" gives "a", "b" and then null. An
        // empty line gives an empty string, not null.
        if (c < 0) {
            if (fLine.empty())
                return nullptr;
            break;
        }
        if (c == '\r') {
            // A CR may be half of a CR LF pair, so one byte is read ahead. An LF is swallowed; any
            // other byte is pushed back as the start of the next line.
            const int next = ReadChar();
            if (next >= 0 && next != '\n' && std::ungetc(next, fStream) == EOF)
                throw CException(FormatCodes::kReadError);
            // Looking past a final CR set the end-of-file mark. It is cleared here, and the next
            // call meets the end itself and answers null.
            if (next < 0)
                std::clearerr(fStream);
            break;
        }
        if (c == '\n')
            break;
        fLine.push_back(static_cast<char>(c));
    }
    // Counted once the line is complete, so an answer of null leaves the number at the last line
    // read.
    ++fLineNumber;
    return fLine.c_str();
}

// The last line gets its "\r" even when the file ends without a line end: "a\nb" becomes "a\rb\r".
std::string StdFile::ReadAllText()
{
    std::string text;
    while (const char* line = ReadLine()) {
        text.append(line, std::strlen(line));
        text.push_back('\r');
    }
    return text;
}

std::vector<char> StdFile::ReadWhole(long offset)
{
    const long size = GetSize();
    // An offset past the end gives an empty result; a size of 100 less an offset of 112 would
    // otherwise wrap to a huge unsigned count.
    std::vector<char> bytes(std::size_t(size > offset ? size - offset : 0));
    Seek(offset);
    if (!bytes.empty() && Read(bytes.data(), bytes.size()) != bytes.size())
        ThrowFormatError(FormatCodes::kReadError, fPath, 0, "The file could not be read");
    return bytes;
}

// Measures by going to the end and back, so the caller's read position is unchanged.
long StdFile::GetSize()
{
    const long position = Tell();
    if (std::fseek(fStream, 0, SEEK_END) != 0)
        throw CException(FormatCodes::kSeekError);
    const long size = Tell();
    Seek(position);
    return size;
}

// The answer is worked out once and kept, together with the first four bytes; the read position is
// put back afterwards.
bool StdFile::IsBinary()
{
    if (fClassified)
        return fBinary;
    const long position = Tell();
    Seek(0);
    unsigned char buffer[512] = {};
    const std::size_t got = Read(buffer, sizeof buffer);
    // Same byte order as FourCC, so the two compare directly: a file starting "ABCD" gives
    // 0x41424344. The zeroed buffer pads shorter files, "AB" giving 0x41420000.
    fFirstFour = (std::uint32_t(buffer[0]) << 24) | (std::uint32_t(buffer[1]) << 16) | (std::uint32_t(buffer[2]) << 8) |
                 std::uint32_t(buffer[3]);
    // A zero byte makes a file binary. So do control bytes beyond a few: no text format holds
    // them, and random or damaged bytes without a zero among the first 512 used to pass for text
    // that a text format's loose content test then claimed.
    std::size_t controls = 0;
    for (std::size_t i = 0; i < got; ++i) {
        const unsigned char c = buffer[i];
        controls += (c < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r' && c != 0x1A) || c == 0x7F;
    }
    // Of 512 bytes, 32 control bytes still pass as text (32 * 16 = 512) and 33 do not. Searching
    // just the bytes read keeps the buffer's zero padding out of the test, and an empty file
    // counts as text.
    fBinary = std::memchr(buffer, 0, got) != nullptr || controls * 16 > got;
    fClassified = true;
    std::clearerr(fStream);
    Seek(position);
    return fBinary;
}

std::uint32_t StdFile::GetFirstFourBytes()
{
    (void)IsBinary();
    // Called for its side effect of filling fFirstFour; after the first time it costs nothing.
    return fFirstFour;
}
