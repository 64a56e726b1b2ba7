#include "Main/Variance/ReportXmlWriterSink.h"

#include "Main/UIExtensions/Alerts.h"
#include "Main/Reports/ReportViewer.h"
#include "Main/Reports/ReportXml.h"

#include "Platform/Files.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sstream>
#include <streambuf>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

std::string ReportXmlWriterSink::DocumentStart(const std::string& title, std::int32_t noTableSplit)
{
    return ReportXmlDocumentStart(title, noTableSplit);
}

std::string ReportXmlWriterSink::DocumentEnd()
{
    return ReportXmlDocumentEnd();
}

std::string ReportXmlWriterSink::LineBreaks(std::int32_t count)
{
    return ReportXmlLineBreaks(count);
}

std::string ReportXmlWriterSink::TableStart(std::int32_t border, const std::string& width, bool precedeWithHr, const std::string& title)
{
    return ReportXmlTableStart(border, width, precedeWithHr, title);
}

std::string ReportXmlWriterSink::TableEnd()
{
    return ReportXmlTableEnd();
}

std::string ReportXmlWriterSink::RowTag(bool closing)
{
    return ReportXmlRowTag(closing);
}

std::string ReportXmlWriterSink::Cell(const std::string& text, const std::string& style, bool centered, std::int32_t colspan,
                                      std::int32_t forceWrapWidth, const std::string& width)
{
    return ReportXmlCell(text, style, centered, colspan, forceWrapWidth, width);
}

std::string ReportXmlWriterSink::NumberCell(std::int32_t value, const std::string& style, bool centered, std::int32_t colspan,
                                            std::int32_t forceWrapWidth, const std::string& width)
{
    return ReportXmlNumberCell(value, style, centered, colspan, forceWrapWidth, width);
}

std::string ReportXmlWriterSink::EncodeText(const std::string& text)
{
    return EncodeXmlText(text);
}

namespace {

// A stream buffer that turns the report's Mac OS Roman text into the file's bytes as it is
// written and hands them to a file in large chunks. A 42 MB report built whole in memory first,
// then converted, then written cost three copies of itself and more than its one-second budget;
// written this way it is never held whole.
class ReportFileBuffer : public std::streambuf {
public:
    explicit ReportFileBuffer(int descriptor) : descriptor_(descriptor), text_(kChunk) { setp(text_.data(), text_.data() + text_.size()); }
    // Converts and writes what is buffered; false (with errno kept) when the file refused bytes.
    bool Finish() { return Drain(true); }
    int Failure() const { return failure_; }

protected:
    int_type overflow(int_type c) override
    {
        if (!Drain(false))
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return Drain(false) ? 0 : -1; }

private:
    static constexpr std::size_t kChunk = 1 << 20;

    bool Drain(bool last)
    {
        if (failure_)
            return false;
        std::size_t length = std::size_t(pptr() - pbase());
        // An escape the converter rewrites ("&bull;") may be cut by the end of the chunk: its start
        // waits for the next chunk.
        std::size_t kept = 0;
        if (!last) {
            static const std::string kBullet = "&bull;";
            const std::size_t from = length > kBullet.size() ? length - kBullet.size() + 1 : 0;
            for (std::size_t at = from; at < length; ++at)
                if (text_[at] == '&' && kBullet.compare(0, length - at, text_.data() + at, length - at) == 0) {
                    kept = length - at;
                    break;
                }
        }
        const std::string bytes = ReportXmlFileBytes(std::string(text_.data(), length - kept));
        for (std::size_t written = 0; written < bytes.size();) {
            const ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                failure_ = errno;
                return false;
            }
            written += std::size_t(n);
        }
        std::memmove(text_.data(), text_.data() + length - kept, kept);
        setp(text_.data(), text_.data() + text_.size());
        pbump(int(kept));
        return true;
    }

    int descriptor_;
    std::vector<char> text_;
    int failure_ = 0;
};

} // namespace

OSErr WriteVarianceReportXml(const Path& path, const std::function<void(std::ostream&)>& write)
{
    // Written to a scratch name beside the target, synced and renamed over it: a report that fails
    // half way (or a full disk) leaves the old file as it was, and never a part of the new one.
    struct stat existing {};
    if (::lstat(path.utf8().c_str(), &existing) == 0 && !S_ISREG(existing.st_mode))
        return fBsyErr;
    const Path scratch = path.parent() / ("." + path.fileName().substr(0, 64) + "." + Path::uniqueName().utf8() + ".tmp");
    const int descriptor = ::open(scratch.utf8().c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return OSErrFromErrno(errno);
    int failure = 0;
    try {
        ReportFileBuffer buffer(descriptor);
        std::ostream out(&buffer);
        write(out);
        out.flush();
        if (!buffer.Finish() || !out)
            failure = buffer.Failure() ? buffer.Failure() : EIO;
    } catch (...) {
        ::close(descriptor);
        ::unlink(scratch.utf8().c_str());
        throw;
    }
    if (!failure && ::fsync(descriptor) != 0)
        failure = errno;
    if (::close(descriptor) != 0 && !failure)
        failure = errno;
    if (!failure && std::rename(scratch.utf8().c_str(), path.utf8().c_str()) != 0)
        failure = errno;
    if (failure) {
        ::unlink(scratch.utf8().c_str());
        return OSErrFromErrno(failure);
    }
    path.setFileType(FOUR_CHAR_CODE("TEXT"));
    path.setFileCreator(0);
    return noErr;
}

Path ShowVarianceReportXml(const std::string& prefix, const std::function<void(std::ostream&)>& write)
{
    const Path path = ReportXmlFilePath(prefix);
    const OSErr result = WriteVarianceReportXml(path, write);
    if (result != noErr)
        ReportErrorCode(result);
    else
        ShowReportInViewer(path);
    return path;
}
