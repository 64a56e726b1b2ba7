// What the tests expect the independent reader (read_records.py) to decode from an image: a JSON
// manifest of records (kind, version, mark, expected fields), and running the reader on it.
#pragma once

#include "Main/ProjectRecords/tests/RecordByteStreams.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Builds a JSON text of the records expected in an image and runs a Python reader against it in a
// child process. A record is written as Begin, then its fields, then one of the two End overloads.
// Number, Flag, Bytes, Blob and List turn a value into JSON text, and all end in Field, which
// places the commas. Text wraps the finished records, and RunIndependentReader saves that text
// beside the image, hands both paths to the reader and returns its exit status.
inline std::string HexText(std::string_view bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char c : bytes) {
        // The cast to an unsigned byte comes before the shift, because a negative char would give
        // a negative index. The byte 0xA5 becomes "a5".
        out += digits[std::uint8_t(c) >> 4];
        out += digits[std::uint8_t(c) & 15];
    }
    return out;
}

class Manifest {
public:
    // Leaves the "expect" object open, so an End must follow before the next Begin or Text. The
    // name and kind go in unescaped and must hold no quotes or backslashes.
    void Begin(const std::string& name, const char* kind, int version, std::uint32_t mark)
    {
        if (!fRecords.empty())
            fRecords += ",\n";
        fRecords += "{\"name\": \"" + name + "\", \"kind\": \"" + kind + "\", \"version\": "
                    + std::to_string(version) + ", \"mark\": " + std::to_string(mark) + ", \"expect\": {";
        fFirstField = true;
    }
    // The value must already be JSON text: a string needs its own quotes, as Bytes adds them.
    void Field(const std::string& name, const std::string& jsonValue)
    {
        fRecords += (fFirstField ? "" : ", ") + ("\"" + name + "\": ") + jsonValue;
        fFirstField = false;
    }
    void Number(const std::string& name, long long value) { Field(name, std::to_string(value)); }
    void Flag(const std::string& name, bool value) { Field(name, value ? "true" : "false"); }
    void Bytes(const std::string& name, std::string_view bytes) { Field(name, "\"" + HexText(bytes) + "\""); }
    void Blob(const std::string& name, const RecordBytes::TestBlob& blob) { Bytes(name, blob.bytes); }
    void List(const std::string& name, const RecordBytes::TestPartList& list)
    {
        std::string ids;
        for (const std::int32_t id : list.ids)
            ids += (ids.empty() ? "" : ", ") + std::to_string(id);
        Field(name, "{\"count\": " + std::to_string(list.ids.size()) + ", \"partClass\": "
                        + std::to_string(list.partClass) + ", \"unordered\": "
                        + (list.unordered ? "true" : "false") + ", \"ids\": [" + ids + "]}");
    }
    // Closes a record of the store's files, whose flags word carries its dirty level.
    void End() { fRecords += "}}"; }
    void End(std::uint32_t length)
    {
        Number("length", RecordBytes::kHeaderLength + length);
        Number("objectFlags", RecordBytes::kNewObjectFlags);
        Number("objectVersion", 1);
        fRecords += "}}";
    }
    std::string Text() const { return "{\"records\": [\n" + fRecords + "\n]}\n"; }

private:
    std::string fRecords;
    bool fFirstField = true;
};

inline int RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    // These pointers borrow from the strings in the arguments, which must stay unchanged until
    // execv has run. The null pushed after them ends the list, as execv requires.
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers inherited
        // from the test program, which would otherwise run or be flushed twice.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the reader on an image file and a manifest text; answers its exit status.
inline int RunIndependentReader(const std::string& imagePath, const std::string& manifestText, bool idLists)
{
    const std::string manifestPath = imagePath + ".json";
    if (FILE* out = std::fopen(manifestPath.c_str(), "w")) {
        std::fputs(manifestText.c_str(), out);
        std::fclose(out);
    }
    std::vector<std::string> arguments = {"/usr/bin/python3",
                                          std::string(RW_SOURCE_DIR) + "/Main/ProjectRecords/tests/read_records.py",
                                          imagePath, manifestPath};
    if (idLists)
        arguments.push_back("--id-lists");
    const int status = RunProgram(arguments);
    // After any other status the manifest stays on disk beside the image.
    if (status == 0)
        std::remove(manifestPath.c_str());
    return status;
}

} // namespace
