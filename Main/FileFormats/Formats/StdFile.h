// StdFile: the checked C stream that every format and the import driver read and write through.
// Every failure is a CException with the formats' codes: 10003 cannot open for reading, 10004
// cannot open or create for writing, 10005 read error (or a refused push-back), 10006 write error,
// 10007 seek error. A clean end of file is never an error: ReadChar answers -1, ReadLine null.
//
// Files opened for writing get their Finder type and creator: the creator is the application's
// ('§DAZ') except for 'TEXT' files, whose creator follows the text creator choice of the file
// format settings. Not supported: files of 2 GiB or more (offsets are long, as the C stream's).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace FormatCodes {
constexpr std::int16_t kNotThisFormat = 10000;
constexpr std::int16_t kNoSuchVariant = 10001;
constexpr std::int16_t kUnsupported = 10002;
constexpr std::int16_t kCannotOpenForReading = 10003;
constexpr std::int16_t kCannotOpenForWriting = 10004;
constexpr std::int16_t kReadError = 10005;
constexpr std::int16_t kWriteError = 10006;
constexpr std::int16_t kSeekError = 10007;
constexpr std::int16_t kNoImportFormat = 10020;
constexpr std::int16_t kNotRecognised = 10021;
constexpr std::int16_t kNoExportFormat = 10022;
constexpr std::int16_t kOutOfMemory = -108;
constexpr std::int16_t kUserCancelled = -128;
} // namespace FormatCodes

// A four-character code from its text, the first character most significant ("TEXT" -> 'TEXT').
constexpr std::uint32_t FourCC(const char (&text)[5])
{
    return (std::uint32_t(std::uint8_t(text[0])) << 24) | (std::uint32_t(std::uint8_t(text[1])) << 16) |
           (std::uint32_t(std::uint8_t(text[2])) << 8) | std::uint32_t(std::uint8_t(text[3]));
}
// The application's creator code, bytes A4 47 45 4C.
constexpr std::uint32_t kApplicationCreator = 0xA447454Cu;

// Throws CException(code) with a message of the form "<what>: <path>" (and the line when > 0), so
// that the user learns which file and line stopped an import.
[[noreturn]] void ThrowFormatError(std::int16_t code, const std::string& path, std::int64_t line,
                                   const std::string& what);

class StdFile {
public:
    // Opens for reading with mode "rb".
    explicit StdFile(std::string path);
    // Opens with the C mode; a writing mode ('w', 'a' or '+') sets the file's type and creator.
    StdFile(std::string path, const char* mode, std::uint32_t fileType);
    StdFile(const StdFile&) = delete;
    StdFile& operator=(const StdFile&) = delete;
    ~StdFile();

    const std::string& GetPath() const { return fPath; }
    // The name after the last '/'.
    std::string GetFileName() const;
    std::FILE* GetStream() const { return fStream; }

    void Seek(long offset);
    void SeekRelative(long offset);
    long Tell();
    int ReadChar();
    std::size_t Read(void* buffer, std::size_t count);
    void Write(const void* buffer, std::size_t count);
    void WriteText(const std::string& text) { Write(text.data(), text.size()); }
    void WriteFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The next line without its end (CR, LF or CR LF), or null at the end of the file before any
    // character of a new line. Valid until the next call.
    const char* ReadLine();
    // Lines read so far by ReadLine, counting from 1 for the first.
    std::int64_t GetLineNumber() const { return fLineNumber; }
    // The bytes from offset to the end of the file (10005 when they cannot all be read).
    std::vector<char> ReadWhole(long offset = 0);
    // The remaining lines, each followed by "\r".
    std::string ReadAllText();
    long GetSize();
    // Whether the first 512 bytes hold a zero byte, or control bytes in more than one of 16.
    bool IsBinary();
    std::uint32_t GetFirstFourBytes();
    // Flushes and closes; errors on the way are write errors. The destructor closes quietly.
    void Close();

    // A writer whose file kind depends on what it writes (a Strider file of only A, C, G and T is
    // 'xDNA', any other 'xDGN') or that carries another program's creator ('D@Sr', 'PAUP') names
    // the codes here. They are set at once and remembered, so that an atomic export gives them to
    // the destination that replaces this file. 0 means the code stays as opened.
    void SetFileTypeCode(std::uint32_t fileType);
    void SetFileCreatorCode(std::uint32_t creator);
    std::uint32_t GetRequestedFileType() const { return fRequestedType; }
    std::uint32_t GetRequestedCreator() const { return fRequestedCreator; }

private:
    std::string fPath;
    std::FILE* fStream = nullptr;
    std::string fLine;
    std::uint32_t fFirstFour = 0;
    bool fClassified = false;
    bool fBinary = false;
    std::int64_t fLineNumber = 0;
    std::uint32_t fRequestedType = 0;
    std::uint32_t fRequestedCreator = 0;
};

// Sets a file's Finder type and creator (kept by the platform's file manager). Failures are
// ignored: the bytes are what matters on this platform.
void SetFileTypeAndCreator(const std::string& path, std::uint32_t fileType, std::uint32_t creator);
// The file's Finder type, 0 when it has none.
std::uint32_t GetFinderFileType(const std::string& path);
// The file's Finder creator, 0 when it has none.
std::uint32_t GetFinderCreator(const std::string& path);
