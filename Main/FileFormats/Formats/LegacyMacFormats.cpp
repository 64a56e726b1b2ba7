// GeneJockey, Genentech, GeneWorks and MacVector files.
#include "Main/FileFormats/Formats/LegacyMacFormats.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/FileFormats/Formats/FileFormatSettings.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/RecordLayouts.h"

#include <algorithm>
#include <cstring>

namespace {

std::uint32_t BigEndian(const unsigned char* bytes, int count)
{
    std::uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | bytes[i];
    return value;
}

void StoreCodes(CPersistentAlignmentData& item, const std::vector<std::uint8_t>& codes)
{
    item.SetLength(std::int32_t(codes.size()), false);
    if (!codes.empty() && !item.WriteBases(codes.data(), 0, std::int32_t(codes.size()), false))
        throw CException(FormatCodes::kOutOfMemory);
}

class CGeneJockeyFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        if (input.GetSize() < 68)
            ThrowFormatError(FormatCodes::kNotThisFormat, input.GetPath(), 0,
                             "The file is shorter than a GeneJockey header");
        std::vector<char> bytes = input.ReadWhole(68);
        bytes.erase(std::remove_if(bytes.begin(), bytes.end(),
                                   [](char c) {
                                       const unsigned char u = static_cast<unsigned char>(c);
                                       return u <= 32 || u >= 127;
                                   }),
                    bytes.end());
        ItemData item = NewFragmentData(database);
        StoreBases(item.Get(), bytes.data(), std::int32_t(bytes.size()));
        items.Append(item.Get());
    }
};

class CGenentechFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        std::vector<char> sequence;
        std::string comment, notes;
        bool inComment = false, pending = false, beforeFirstLetter = true;
        input.Seek(0);
        int c = input.ReadChar();
        while (c >= 0) {
            if (c == '\r' || c == '\n') {
                if (c == '\r') {
                    const int next = input.ReadChar();
                    if (next != '\n' && next >= 0) {
                        EndOfLine(inComment, pending, beforeFirstLetter, comment, notes);
                        c = next;
                        continue;
                    }
                }
                EndOfLine(inComment, pending, beforeFirstLetter, comment, notes);
            } else if (c == '<') {
                if (!inComment)
                    inComment = pending = true;
            } else if (c == '>') {
                inComment = false;
                const int next = input.ReadChar();
                if (next < 0)
                    break;
                if (next == '<') {
                    comment.push_back('>');
                    inComment = pending = true;
                } else {
                    c = next;
                    continue;
                }
            } else if (inComment) {
                comment.push_back(char(c));
            } else if (!std::isspace(c)) {
                sequence.push_back(char(c));
                // Comments ending a line after the first letters would mark this letter as a
                // feature; items have no feature lists yet, so the comment text is dropped.
                if (pending) {
                    comment.clear();
                    pending = false;
                }
                beforeFirstLetter = false;
            }
            c = input.ReadChar();
        }
        notes += comment;
        ItemData item = NewFragmentData(database);
        StoreBases(item.Get(), sequence.data(), std::int32_t(sequence.size()));
        if (!notes.empty())
            SetItemNotes(*item, notes);
        items.Append(item.Get());
    }

    void WriteItem(StdFile& output, CPersistentAlignmentData& item) override
    {
        std::string text;
        const std::string notes = item.GetNotes();
        if (!notes.empty()) {
            std::size_t start = 0;
            const std::string body = notes.substr(0, notes.find('\0'));
            for (;;) {
                const std::size_t end = body.find('\r', start);
                std::string line = body.substr(start, end == std::string::npos ? std::string::npos : end - start);
                std::replace(line.begin(), line.end(), '<', '[');
                std::replace(line.begin(), line.end(), '>', ']');
                if (!body.empty() && body[start] == '>')
                    text += "><" + line.substr(1) + ">\n";
                else
                    text += "<" + line + ">\n";
                if (end == std::string::npos)
                    break;
                start = end + 1;
            }
        }
        const char* letters = GetItemExportBases(item);
        const std::size_t count = std::strlen(letters);
        const bool lower = FileFormatSettings::Instance().GetLowerCaseLetters();
        int onLine = 0;
        for (std::size_t n = 0; n < count; ++n) {
            text += letters[n] == 0 ? (lower ? 'n' : 'N') : letters[n];
            if (++onLine == 60) {
                text += '\n';
                onLine = 0;
            }
        }
        if (onLine > 0)
            text += '\n';
        output.WriteText(text);
    }

private:
    static void EndOfLine(bool& inComment, bool& pending, bool beforeFirstLetter, std::string& comment, std::string& notes)
    {
        inComment = false;
        if (pending) {
            comment.push_back('\r');
            if (beforeFirstLetter) {
                notes += comment;
                comment.clear();
                pending = false;
            }
        }
    }
};

class CGeneWorksFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;
    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const std::vector<char> bytes = input.ReadWhole(0);
        ItemData item = NewFragmentData(database);
        std::vector<std::uint8_t> codes(bytes.begin(), bytes.end());
        StoreCodes(*item, codes);
        items.Append(item.Get());
    }
    void WriteItem(StdFile& output, CPersistentAlignmentData&) override
    {
        ThrowFormatError(FormatCodes::kNoExportFormat, output.GetPath(), 0, "GeneWorks files cannot be written");
    }
};

class CMacVectorFileFormat final : public CTableFileFormat {
public:
    using CTableFileFormat::CTableFileFormat;

    bool RecognizesExtension(const std::string& fileName) const override
    {
        std::string lower = fileName;
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        return lower.find(".mcv") != std::string::npos;
    }

    void ImportToDataList(StdFile& input, CAlignmentDataList& items) override
    {
        const long size = input.GetSize();
        unsigned char count[4];
        input.Seek(32);
        if (input.Read(count, 4) != 4)
            ThrowFormatError(FormatCodes::kWriteError, input.GetPath(), 0, "The MacVector file has no base count");
        const std::uint32_t baseCount = BigEndian(count, 4);
        if (std::int64_t(baseCount) > std::int64_t(size) - 36)
            ThrowFormatError(FormatCodes::kWriteError, input.GetPath(), 0,
                             "The MacVector file says it holds more bases than it does");
        std::vector<std::uint8_t> codes(baseCount);
        if (baseCount > 0 && input.Read(codes.data(), baseCount) != baseCount)
            ThrowFormatError(FormatCodes::kWriteError, input.GetPath(), 0, "The MacVector file ends inside its bases");
        ItemData item = NewFragmentData(database);
        StoreCodes(*item, codes);
        // The feature records after the bases wait for the items' feature lists.
        COriginalData* original = item->GetOrCreateOriginalData();
        if (!original)
            throw CException(FormatCodes::kOutOfMemory);
        original->WriteBases(codes.data(), std::int32_t(codes.size()));
        original->GetDBRecord()->SetDataKind(FourCC("MacV"));
        items.Append(item.Get());
    }
};

} // namespace

int RecognizeGenentech(StdFile& input, bool& found)
{
    found = false;
    try {
        input.Seek(0);
        long special = 0, quoteLines = 0, continued = 0, topLevel = 0, plainLineOpen = 0;
        int depth = 0;
        bool lineStart = true, lineIsQuote = false, anyByte = false;
        int c;
        int previous = -1;
        while ((c = input.ReadChar()) >= 0) {
            anyByte = true;
            if (c == '\r' || c == '\n') {
                lineStart = true;
                depth = 0;
                previous = c;
                continue;
            }
            if (lineStart) {
                lineStart = false;
                lineIsQuote = c == '>';
                if (c == '!' || c == '.' || c == ';')
                    ++special;
                if (c == '>') {
                    const int next = input.ReadChar();
                    if (next == '<') {
                        ++continued;
                        c = next;
                    } else {
                        ++quoteLines;
                        if (next < 0)
                            break;
                        if (next == '\r' || next == '\n') {
                            lineStart = true;
                            continue;
                        }
                        c = next;
                    }
                }
            }
            if (c == '<') {
                if (depth == 0)
                    ++topLevel;
                ++depth;
                if (!lineIsQuote)
                    ++plainLineOpen;
            } else if (c == '>' && depth > 0) {
                --depth;
            }
            previous = c;
        }
        (void)previous;
        input.Seek(0);
        found = anyByte && special == 0 && quoteLines == 0 && topLevel > 0 && (continued > 0 || plainLineOpen > 0);
        return 0;
    } catch (const CException& error) {
        found = false;
        return error.code;
    }
}

RW_FORMAT_FACTORY(GeneJockeyFileFormat) { return std::make_unique<CGeneJockeyFileFormat>(answers); }
RW_FORMAT_FACTORY(GenentechFileFormat) { return std::make_unique<CGenentechFileFormat>(answers); }
RW_FORMAT_FACTORY(GeneWorksFileFormat) { return std::make_unique<CGeneWorksFileFormat>(answers); }
RW_FORMAT_FACTORY(MacVectorFileFormat) { return std::make_unique<CMacVectorFileFormat>(answers); }
