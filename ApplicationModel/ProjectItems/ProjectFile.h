// The companion's own project file (".rwp3"). A text file: a magic line, a format line, then
// sections of the form "<kind> <byte count>\n<bytes>\n" ending with "end\n". The kinds are
// "properties" (the project's property map as XML), "contig" and "fragment" (model archives of one
// contig with its fragments, or one loose fragment). The magic line tells a foreign file apart,
// the format number an older or newer file; the file is replaced atomically on save, so a failed
// save leaves the previous file as it was.
//
// What the model archives carry is kept: names, bases with their block sets and strands, contig
// offsets, reference flags and a contig's reference fragment. Traces, original data and the other
// per-sequence properties are not part of the file.
#pragma once

#include <cstdint>
#include <string>

namespace HXModel {
class ProjectContents;
}

class ProjectFile {
public:
    static constexpr const char* magicLine = "RWP3 companion project";
    // Format 2 follows every contig and loose fragment with "scalars" sections (label, comment,
    // colour, dates ...: what an archive does not carry); format 1 files have none.
    static constexpr int currentFormat = 2;
    // A file larger than this is refused before it is read into memory.
    static constexpr std::uint64_t maximumFileSize = std::uint64_t(1) << 32;

    explicit ProjectFile(std::string path);
    virtual ~ProjectFile() = default;

    // Fills default contents from the file, which becomes the contents' file path. Throws
    // HXModel::FileSharingException when the file cannot be read, HXModel::IOException when it is
    // no companion project (or one of a newer format), std::runtime_error when it is damaged.
    // The contents end up not modified.
    virtual void load(HXModel::ProjectContents& contents);
    // Writes the whole contents; std::runtime_error when the file cannot be written. The contents
    // are left not modified after a successful save.
    virtual void save(const HXModel::ProjectContents& contents);

    const std::string& path() const { return filePath; }
    // After load: the file was written in an older format (only Save As may write it again).
    bool isOlderFormat() const { return olderFormat; }
    // After load: the file cannot be opened for writing.
    bool isReadOnly() const { return readOnly; }

private:
    std::string filePath;
    bool olderFormat = false;
    bool readOnly = false;
};
