/*
 * Escapes Mac OS Roman text byte by byte into markup-ready UTF-8, and replaces report files in one
 * step by filling a hidden scratch file beside the target, syncing it and renaming it. The two
 * functions share no state: a caller's `write` function has to escape its own text.
 */
#include "Main/Variance/ReportFiles.h"

#include "Platform/MacRoman.h"

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <stdexcept>
#include <system_error>

// Escape a text once only: a second pass turns "&amp;" into "&amp;amp;".
std::string EscapeXmlText(const std::string& macRoman)
{
    std::string out;
    out.reserve(macRoman.size());
    for (const char c : macRoman) {
        const auto byte = static_cast<unsigned char>(c);
        switch (byte) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'':
        case 213: out += "&#039;"; break;
        // A named "&bull;" is not an XML entity: a reader refuses the whole file.
        case 165: out += "&#8226;"; break;
        default:
            if (byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r')
                out += "\xEF\xBF\xBD";
            else if (byte < 0x80)
                out += c;
            else
                out += MacRomanToUTF8(std::string(1, c));
        }
    }
    return out;
}

void WriteReportFile(const std::filesystem::path& target, const std::function<void(std::ostream&)>& write)
{
    std::error_code error;
    if (std::filesystem::exists(target, error) && !std::filesystem::is_regular_file(target, error))
        throw std::runtime_error(target.string() + " exists and is not a regular file.");
    // The same folder keeps the rename within one file system; "a.html" is written as
    // ".a.html.partial".
    const std::filesystem::path scratch = target.parent_path() / ("." + target.filename().string() + ".partial");
    try {
        {
            std::ofstream out(scratch, std::ios::out | std::ios::trunc | std::ios::binary);
            if (!out)
                throw std::runtime_error("Cannot create " + scratch.string() + ".");
            write(out);
            out.flush();
            // Buffered output may fail only when flushed, so the stream is tested after the flush.
            if (!out)
                throw std::runtime_error("Cannot write " + scratch.string() + ".");
        }
        // Synced before the rename, so that after a crash the target is the old file or the new
        // one, never an empty one.
        const int descriptor = ::open(scratch.c_str(), O_RDONLY);
        if (descriptor < 0 || ::fsync(descriptor) != 0) {
            // A failed open leaves no descriptor to close.
            if (descriptor >= 0)
                ::close(descriptor);
            throw std::runtime_error("Cannot write " + scratch.string() + ".");
        }
        ::close(descriptor);
        std::filesystem::rename(scratch, target, error);
        if (error)
            throw std::runtime_error("Cannot replace " + target.string() + ": " + error.message());
    } catch (...) {
        // A separate error code keeps a failed removal from hiding the exception being passed on.
        std::error_code ignored;
        std::filesystem::remove(scratch, ignored);
        throw;
    }
}
