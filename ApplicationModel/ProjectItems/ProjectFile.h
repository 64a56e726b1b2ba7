// The companion's own project file (".rwp3"). A text file: a magic line, a format line, then
// sections of the form "<kind> <byte count>\n<bytes>\n" ending with "end\n". The kinds are
// "properties" (the project's property map as XML), "contig" and "fragment" (model archives of one
// contig with its fragments, or one loose fragment). The magic line tells a foreign file apart,
// the format number an older or newer file; the file is replaced atomically on save, so a failed
// save leaves the previous file as it was.
//
// Each contig and loose fragment is followed by "scalars" sections (label, comment, colour, dates:
// what an archive does not carry), one for the item and, for a contig, one for each of its
// fragments in the contig's order. After a fragment's scalars come, when it has them, "original"
// (an archive of the bases it was first read with), "experiment" (its trace file's properties as
// XML) and "traces" (an archive of the six trace statistics and the four lanes A, C, G, T). Format 1
// files have no scalars, format 2 files no original bases or traces: those open, marked older.
#pragma once

#include <cstdint>
#include <string>

namespace HXModel {
class ProjectContents;
}

class ProjectFile {
public:
    static constexpr const char* magicLine = "RWP3 companion project";
    // 1: archives only; 2: with scalars; 3: with original bases and traces.
    static constexpr int currentFormat = 3;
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
