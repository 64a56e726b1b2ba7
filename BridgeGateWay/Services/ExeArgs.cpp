// Argument sets: rendering, the Config.ser file form and the user/default fallback.
#include "BridgeGateWay/Services/ExeArgs.h"

#include "BridgeGateWay/Services/Exceptions.h"
#include "Model/ModelArchive.h"
#include "Model/ModelTextIArchive.h"
#include "Utilities/TextArchive.h"

#include <boost/filesystem/operations.hpp>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = boost::filesystem;

std::string CommandlineArg::asString() const
{
    return argIsFlag() ? argumentText : argumentText + "=" + valueText;
}

void ExeArgs::removeArgumentNamed(const std::string& name)
{
    std::erase_if(arguments, [&](const CommandlineArg& argument) { return argument.argument() == name; });
}

std::string ExeArgs::asString(const std::string& separator) const
{
    std::string text;
    for (const CommandlineArg& argument : arguments)
        if (argument.enabled())
            text += argument.asString() + separator;
    return text;
}

Services::process::args ExeArgs::asArgs() const
{
    Services::process::args list;
    for (const CommandlineArg& argument : arguments)
        if (argument.enabled())
            list += argument.asArg();
    return list;
}

Services::process::args ExeArgs::asSeparateArgs() const
{
    Services::process::args list;
    for (const CommandlineArg& argument : arguments) {
        if (!argument.enabled())
            continue;
        list += argument.argument();
        if (!argument.argIsFlag())
            list += argument.value();
    }
    return list;
}

std::string ExeArgs::archiveText() const
{
    std::ostringstream stream;
    {
        HXUtilities::TextOutputArchive archive(stream);
        archive << *this;
    }
    return stream.str();
}

ExeArgs ExeArgs::fromArchiveText(const std::string& text)
{
    std::istringstream stream(text);
    HXModel::ModelTextIArchive archive(stream, text.size());
    ExeArgs set;
    archive >> set;
    return set;
}

ExeArgs ExeArgs::from(const fs::path& file)
{
    std::ifstream stream(file.string(), std::ios::binary);
    if (!stream)
        throw std::system_error(errno ? errno : ENOENT, std::generic_category(), "cannot open " + file.string());
    std::ostringstream content;
    content << stream.rdbuf();
    if (stream.bad())
        throw std::system_error(EIO, std::generic_category(), "cannot read " + file.string());
    return fromArchiveText(content.str());
}

void ExeArgs::to(const fs::path& file) const
{
    const std::string text = archiveText();
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    std::string temporary = (folder / ("." + file.filename().string() + ".XXXXXX")).string();
    const int descriptor = ::mkstemp(temporary.data());
    if (descriptor < 0)
        throw std::system_error(errno, std::generic_category(), "cannot create a file in " + folder.string());
    auto fail = [&](const char* what) {
        const int error = errno;
        ::close(descriptor);
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), std::string(what) + " " + file.string());
    };
    ::fchmod(descriptor, 0644);
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(descriptor, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            fail("cannot write");
        written += std::size_t(count);
    }
    if (::fsync(descriptor) != 0)
        fail("cannot sync");
    if (::close(descriptor) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot write " + file.string());
    }
    if (::rename(temporary.c_str(), file.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        throw std::system_error(error, std::generic_category(), "cannot replace " + file.string());
    }
}

namespace Services {

ExeArgs readWithFallback(const fs::path& userFile, const fs::path& defaultFile)
{
    bool userFileExists = false;
    try {
        userFileExists = fs::exists(fs::symlink_status(userFile));
        if (userFileExists)
            return ExeArgs::from(userFile);
    } catch (const std::exception&) {
        throw CurrentParamsUnusable();
    }
    try {
        return ExeArgs::from(defaultFile);
    } catch (const std::exception&) {
        throw ServiceInstallationError();
    }
}

ExeArgs checkedMakeExeArgs(const fs::path& userFile, const fs::path& defaultFile)
{
    try {
        return readWithFallback(userFile, defaultFile);
    } catch (const CurrentParamsUnusable&) {
        fs::rename(userFile, userFile.parent_path() / "Config_unusable.ser");
        throw;
    }
}

} // namespace Services
