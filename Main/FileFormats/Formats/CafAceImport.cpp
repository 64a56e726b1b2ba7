// The CAF and ACE import: records of one parse into project items (see CafAceFileFormat.h).
#include "Main/FileFormats/Formats/CafAceFileFormat.h"

#include "Main/ContigModel/CAlignmentDataList.h"
#include "Main/ContigModel/CAmbiguityMgr.h"
#include "Main/ContigModel/COriginalData.h"
#include "Main/ContigModel/CPersistentAlignmentData.h"
#include "Main/Features/CFeatureList.h"
#include "Main/FileFormats/Exchange/CafAceReader.h"
#include "Main/FileFormats/Formats/FeatureRecords.h"
#include "Main/FileFormats/Formats/FormatFactories.h"
#include "Main/FileFormats/Formats/FormatItems.h"
#include "Main/FileFormats/Formats/ImportDriver.h"
#include "Main/ObjectStore/CException.h"
#include "Main/ProjectRecords/CDBAlignment.h"
#include "Main/ProjectRecords/RecordLayouts.h"
#include "Main/UIExtensions/Alerts.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>

namespace {

constexpr std::uint8_t kGapCode = 16;

// The exception alert's context: "An error occurred while importing files."
constexpr std::int16_t kErrorContexts = 4002;
constexpr std::int16_t kImportContext = 4;

struct ImportContext {
    bool caf;
    CHXNeoDatabase* database;
    CAmbiguityMgr& ambiguities;
    std::string path;
};

// Names in the file can be anything, a name longer than the system allows included: such a file
// is simply not there, where the throwing forms would end the whole import.
bool IsAuxiliaryFile(const std::string& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

bool AuxiliaryFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

HXCounted<CPersistentAlignmentData> NewItem(CHXNeoDatabase* database, std::int32_t kind)
{
    auto item = HXCounted<CPersistentAlignmentData>::Adopt(CPersistentAlignmentData::NewForKind(database, kind, false));
    if (!item)
        throw CException(FormatCodes::kOutOfMemory);
    return item;
}

// The letters as codes of the parse's set; "*", the pad of both formats, is a gap.
std::vector<std::uint8_t> EncodeBases(const std::string& letters, const CAmbiguityMgr& ambiguities)
{
    std::vector<std::uint8_t> codes(letters.begin(), letters.end());
    (void)ambiguities.EncodeLetters(codes.data(), std::int32_t(codes.size()));
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (letters[i] == '*')
            codes[i] = kGapCode;
    return codes;
}

void WriteCodes(CPersistentAlignmentData& item, const std::vector<std::uint8_t>& codes)
{
    const std::int32_t count = std::int32_t(codes.size());
    item.SetLength(count, false);
    if (item.GetLength(false) != count || (count > 0 && !item.WriteBases(codes.data(), 0, count, false)))
        throw CException(FormatCodes::kOutOfMemory);
}

std::vector<std::uint8_t> KeptCodes(CPersistentAlignmentData& item)
{
    std::vector<std::uint8_t> codes(std::size_t(std::max(0, item.GetLength(true))));
    if (!codes.empty())
        item.ReadBases(codes.data(), 0, std::int32_t(codes.size()), true);
    return codes;
}

// A CAF read's SCF file that could not be imported: the user gets the exception alert and the
// notice line, and the read goes on without trace. The notice goes out at once, so an import that
// fails later still leaves it in the window.
void ReportAuxiliaryFailure(const std::string& name, const CException& failure, const ImportContext& context)
{
    if (context.caf)
        ReportException(&failure, kErrorContexts, kImportContext);
    ShowUserNotice("Auxilliary file " + name + " not imported due to error #" + std::to_string(failure.code) + ".");
}

// Imports an auxiliary file (a chromatogram) through the import driver; none when it is missing or
// cannot be read, which the user is told unless it is simply absent.
HXCounted<CPersistentAlignmentData> ImportAuxiliary(const std::string& path, const std::string& name,
                                                     ImportContext& context)
{
    if (!IsAuxiliaryFile(path))
        return {};
    CAlignmentDataList items;
    try {
        ImportFileIntoDataList(GetImportExportState(), path, items, context.database, nullptr, 0);
    } catch (const CException& failure) {
        if (failure.code == FormatCodes::kUserCancelled || failure.code == FormatCodes::kOutOfMemory)
            throw;
        ReportAuxiliaryFailure(name, failure, context);
        return {};
    }
    if (items.GetCount() < 1)
        return {};
    return HXCounted<CPersistentAlignmentData>::Share(items.GetAt(1));
}

std::string Folder(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// The file name after a mark such as "CHROMAT_FILE:" in a note, up to the next blank.
std::string NamedInNotes(const std::string& notes, const std::string& mark)
{
    std::size_t at = notes.find(mark);
    if (at == std::string::npos)
        return {};
    at += mark.size();
    while (at < notes.size() && (notes[at] == ' ' || notes[at] == '\t'))
        ++at;
    std::size_t end = at;
    while (end < notes.size() && notes[end] != ' ' && notes[end] != '\t' && notes[end] != '\r' && notes[end] != '\n')
        ++end;
    return notes.substr(at, end - at);
}

// Takes the trace of traceItem into item: its original data, and a trace position for each base,
// matched in order over the bases that are not gaps, when both hold the same number of them.
void TakeTrace(CPersistentAlignmentData& item, CPersistentAlignmentData& traceItem, const CafSequence& record,
               const CAmbiguityMgr& ambiguities, bool turned)
{
    COriginalData* source = traceItem.GetOriginalData();
    if (!source)
        return;
    // The item lies as in the contig; an ACE complemented read's trace is still as sequenced.
    if (record.IsScfAlignmentReversed() != turned)
        traceItem.ReverseComplementAll(ambiguities);
    std::vector<std::uint8_t> itemCodes = KeptCodes(item);
    std::vector<std::uint8_t> traceCodes = KeptCodes(traceItem);
    std::vector<std::uint16_t> tracePositions(traceCodes.size());
    if (traceItem.HasTracePositions() && !traceCodes.empty())
        traceItem.ReadTracePositions(tracePositions.data(), 0, std::int32_t(traceCodes.size()), true);
    std::vector<std::uint16_t> traceCalled;
    for (std::size_t i = 0; i < traceCodes.size(); ++i)
        if ((traceCodes[i] & 0x3F) != kGapCode)
            traceCalled.push_back(tracePositions[i]);
    COriginalData* target = item.GetOrCreateOriginalData();
    if (!target)
        throw CException(FormatCodes::kOutOfMemory);
    target->GetDBRecord()->CopyFrom(*source->GetDBRecord(), true);
    std::size_t called = 0;
    for (std::uint8_t code : itemCodes)
        called += (code & 0x3F) != kGapCode;
    if (called != traceCalled.size() || !traceItem.HasTracePositions())
        return;
    std::vector<std::uint16_t> positions(itemCodes.size());
    std::size_t next = 0;
    std::uint16_t last = 0;
    for (std::size_t i = 0; i < itemCodes.size(); ++i) {
        if ((itemCodes[i] & 0x3F) != kGapCode)
            last = traceCalled[next++];
        positions[i] = last; // a gap sits at the peak before it
    }
    item.SetTracePositions(positions.data(), std::int32_t(positions.size()), true);
}

void ApplyTrace(CPersistentAlignmentData& item, const CafSequence& record, ImportContext& context)
{
    HXCounted<CPersistentAlignmentData> trace;
    if (context.caf) {
        const std::string& name = record.ScfFile();
        if (name.empty())
            return;
        if (!IsPlainFileName(name)) {
            ShowUserNotice("Auxilliary file " + name + " not imported: its name is not a plain file name.");
            return;
        }
        const std::string path = Folder(context.path) + "/" + name;
        if (!AuxiliaryFileExists(path)) {
            // The import driver would fail on it with -43 like on any unreadable file.
            ReportAuxiliaryFailure(name, CException(fnfErr), context);
            return;
        }
        trace = ImportAuxiliary(path, name, context);
    } else {
        std::string notes = record.Comment();
        UnescapeLineBreaks(notes);
        // The assembler's folders sit beside the folder of the ACE file. The read's PHD file comes
        // first (it brings the chromatogram it names); only when there is none is the
        // chromatogram named in the description looked up directly.
        const std::string assembly = Folder(Folder(context.path));
        auto lookUp = [&](const char* mark, const char* folder, bool& present) -> HXCounted<CPersistentAlignmentData> {
            present = false;
            const std::string name = NamedInNotes(notes, mark);
            if (name.empty())
                return {};
            if (!IsPlainFileName(name)) {
                ShowUserNotice("Auxilliary file " + name + " not imported: its name is not a plain file name.");
                return {};
            }
            const std::string path = assembly + "/" + folder + "/" + name;
            present = IsAuxiliaryFile(path);
            return ImportAuxiliary(path, name, context);
        };
        bool phdPresent = false, chromatogramPresent = false;
        trace = lookUp("PHD_FILE:", "phd_dir", phdPresent);
        if (trace && !trace->HasChromatogram())
            trace = {}; // the PHD file's chromatogram is missing: no trace
        if (!phdPresent)
            trace = lookUp("CHROMAT_FILE:", "chromat_dir", chromatogramPresent);
    }
    if (trace)
        TakeTrace(item, *trace, record, context.ambiguities, !context.caf && record.IsComplemented());
}

void StoreRecordTexts(const CafSequence& record, CDBOriginalData& original)
{
    using Text = CDBOriginalData::Text;
    const std::pair<CafSequence::Text, Text> fields[] = {
        {CafSequence::ProcessStatus, Text::kProcessStatus}, {CafSequence::AspedDate, Text::kText3},
        {CafSequence::Template, Text::kTemplate},           {CafSequence::Ligation, Text::kLigationNumber},
        {CafSequence::SequencingVectorName, Text::kSequencingVector},
        {CafSequence::BaseCaller, Text::kBaseCaller},       {CafSequence::Stolen, Text::kStolen},
        {CafSequence::Dye, Text::kDye},                     {CafSequence::Primer, Text::kPrimer},
    };
    for (const auto& [field, text] : fields)
        if (!record.GetText(field).empty())
            original.SetText(text, record.GetText(field).c_str());
    if (!record.GetText(CafSequence::StadenId).empty())
        original.SetStadenID(std::atoi(record.GetText(CafSequence::StadenId).c_str()));
    if (record.InsertSize()) {
        original.SetInsertSize(0, (*record.InsertSize())[0]);
        original.SetInsertSize(1, (*record.InsertSize())[1]);
    }
}

void StoreQualities(CPersistentAlignmentData& item, const CafSequence& record, bool turned)
{
    const std::vector<std::uint8_t>& values = record.Qualities();
    if (values.empty() || item.HasConfidences())
        return;
    const std::vector<std::uint8_t> codes = KeptCodes(item);
    std::vector<std::uint8_t> confidences;
    if (values.size() == codes.size()) {
        confidences = values;
    } else {
        // Qualities of the bases only: a gap gets 60; they must be used up exactly at the end.
        std::size_t next = 0;
        for (std::uint8_t code : codes) {
            if ((code & 0x3F) == kGapCode) {
                confidences.push_back(60);
            } else {
                if (next >= values.size())
                    return;
                confidences.push_back(values[next++]);
            }
        }
        if (next != values.size())
            return;
    }
    item.WriteConfidences(confidences.data(), 0, std::int32_t(confidences.size()), true);
    if (COriginalData* original = item.GetOriginalData()) {
        // The original data keeps the read's own direction, as its bases do.
        std::vector<std::uint8_t> own = values;
        if (turned)
            std::reverse(own.begin(), own.end());
        original->GetDBRecord()->SetConfidences(own.data(), std::int32_t(own.size()));
    }
}

// Offset, gaps between segments and trimmed ends from the record's segments and clippings.
// A CAF record's read and clipping ranges count along the read as sequenced, so for a complemented
// read they are mirrored onto the turned item. An ACE file holds a complemented read already turned
// to the contig's direction, and its QA range counts along that turned read: it is taken as it
// stands (mirroring it would keep the wrong end of every clipped reverse read).
void PlaceInContig(CPersistentAlignmentData& item, const CafSequence& record, bool caf)
{
    const std::int64_t n = std::int64_t(record.Bases().size());
    const bool complemented = caf && record.IsComplemented();
    const std::int64_t length = item.GetLength(true);
    std::int64_t offset = 0, left = 0, right = 0;
    const std::vector<CafSegment>& segments = record.Segments();
    if (!segments.empty()) {
        std::int64_t rf = segments[0][0], rl = segments[0][1], cf = segments[0][2], cl = segments[0][3];
        std::size_t next = 1;
        if (cf == -1 && cl == -1 && segments.size() > 1) {
            // The ACE QA range, then the AF line's padded start: the column (from 1) of the read's
            // first base, so its base rf stands at column padded + rf - 1 (one less than the
            // older form, which put every ACE read one column right of its place).
            const std::int64_t padded = segments[1][3];
            cf = padded + rf - 1;
            cl = padded + rl - 1;
            next = 2;
        }
        if (cf < 0) {
            if (cl < 0)
                cl = rl - rf + 1;
            else
                rf -= cf;
            cf = 1;
        }
        offset = cf - 1;
        left = complemented ? (rl >= n ? 0 : n - rl) : (rf < 2 ? 0 : rf - 1);
        const std::int64_t firstContig = cf;
        std::int64_t previousReadEnd = rl, previousContigEnd = cl, lastRf = rf, lastRl = rl;
        for (; next < segments.size(); ++next) {
            const CafSegment& segment = segments[next];
            bool changed = false;
            // Read bases between the two read ranges are not aligned: they leave the item.
            const std::int64_t skipped = segment[0] - previousReadEnd - 1;
            if (skipped > 0) {
                const std::int64_t at = previousContigEnd - firstContig + 1 + left;
                if (at >= 0 && at + skipped <= item.GetLength(true))
                    item.DeleteBases(std::int32_t(at), std::int32_t(skipped), changed, true);
            }
            const std::int64_t gaps = segment[2] - previousContigEnd - 1;
            if (gaps > 0 && gaps < (1 << 24)) {
                const std::int64_t at = previousContigEnd + (left - firstContig + 1);
                std::vector<std::uint8_t> gapCodes(std::size_t(gaps), kGapCode);
                if (at >= 0 && at <= item.GetLength(true))
                    (void)item.InsertBases(0, gapCodes.data(), std::int32_t(at), std::int32_t(gaps), changed, true,
                                           nullptr, false);
            }
            previousReadEnd = segment[1];
            previousContigEnd = segment[3];
            lastRf = segment[0];
            lastRl = segment[1];
        }
        right = complemented ? (lastRf < 2 ? 0 : lastRf - 1) : (lastRl >= n ? 0 : n - lastRl);
    }
    const std::int64_t whole = item.GetLength(true);
    (void)length;
    bool allTrimmed = false;
    std::int64_t greatestStart = 1, smallestEnd = whole;
    for (const CafTag& clipping : record.Clippings()) {
        if (clipping.end == -1) {
            left = whole;
            right = 0;
            allTrimmed = true;
            break;
        }
        std::int64_t start = clipping.start, end = clipping.end;
        if (complemented) {
            start = whole - clipping.end + 1;
            end = whole - clipping.start + 1;
        }
        greatestStart = std::max(greatestStart, start);
        smallestEnd = std::min(smallestEnd, end);
    }
    if (!allTrimmed && !record.Clippings().empty()) {
        if (left < greatestStart - 1) {
            offset += greatestStart - 1 - left;
            left = greatestStart - 1;
        }
        right = std::max(right, whole - smallestEnd);
    }
    left = std::clamp<std::int64_t>(left, 0, whole);
    right = std::clamp<std::int64_t>(right, 0, whole - left);
    if (right > 0)
        item.TrimRange(std::int32_t(whole - right), std::int32_t(whole));
    if (left > 0)
        item.TrimRange(0, std::int32_t(left));
    item.SetOffset(std::int32_t(std::clamp<std::int64_t>(offset, INT32_MIN, INT32_MAX)));
}

// The record's vector clips and tags as features, typed by vector name or tag type and named by
// their comments, over [start - 1, min(end, length) - 1]; a range outside the bases is left out.
void AddTagFeatures(CPersistentAlignmentData& item, const CafSequence& record)
{
    const std::int64_t length = item.GetLength(true);
    auto add = [&](const CafTag& tag, bool sequencingVector, bool cloneVector) {
        const std::int64_t start = std::int64_t(tag.start) - 1, end = std::min<std::int64_t>(tag.end, length) - 1;
        if (start < 0 || end < start)
            return;
        ImportedFeature imported;
        imported.key = tag.type;
        imported.name = tag.comment;
        imported.start = std::int32_t(start);
        imported.end = std::int32_t(end);
        AddImportedFeature(item, imported);
        if (sequencingVector || cloneVector) {
            CFeature& feature = *item.GetFeatureList()->GetAllFeatures().front();
            feature.GetRecord().SetSequencingVectorFlag(sequencingVector);
            feature.GetRecord().SetCloningVectorFlag(cloneVector);
        }
    };
    if (record.CloneVectorClip())
        add(*record.CloneVectorClip(), false, true);
    if (record.SequencingVectorClip())
        add(*record.SequencingVectorClip(), true, false);
    for (const CafTag& tag : record.Tags())
        add(tag, false, false);
}

HXCounted<CPersistentAlignmentData> MakeItemFromCafRecord(const CafSequence& record, bool contig, ImportContext& context)
{
    auto item = NewItem(context.database, contig ? 2 : 3);
    const CAmbiguityMgr& ambiguities = context.ambiguities;
    std::vector<std::uint8_t> codes = EncodeBases(record.Bases(), ambiguities);
    if (!codes.empty()) {
        if (!context.caf && record.IsComplemented()) {
            ambiguities.ComplementCodes(codes.data(), std::int32_t(codes.size()));
            std::reverse(codes.begin(), codes.end());
            WriteCodes(*item, codes);
            if (!contig)
                item->SaveOriginalData(DataKind::kBases, ambiguities);
            item->ReverseComplementAll(ambiguities);
        } else {
            WriteCodes(*item, codes);
            if (!contig)
                item->SaveOriginalData(DataKind::kBases, ambiguities);
        }
    }
    if (!contig) {
        std::string notes = record.Comment();
        UnescapeLineBreaks(notes);
        if (!notes.empty())
            item->SetNotes(notes.data(), std::int32_t(notes.size()));
        ApplyTrace(*item, record, context);
    }
    SetItemName(*item, record.Name());
    if (!contig)
        item->SetReferenceSequence(record.IsReference());
    AddTagFeatures(*item, record);
    if (!contig) {
        COriginalData* original = item->GetOrCreateOriginalData();
        if (!original)
            throw CException(FormatCodes::kOutOfMemory);
        StoreQualities(*item, record, !context.caf && record.IsComplemented());
        StoreRecordTexts(record, *original->GetDBRecord());
    }
    // An ACE read was turned when its bases were written and keeps its complemented flag from
    // that turn; only a CAF read still lies as sequenced here.
    if (record.IsComplemented() && context.caf)
        item->ReverseComplementAll(ambiguities);
    PlaceInContig(*item, record, context.caf);
    if (record.Origin() != CafSequence::kNoOrigin) {
        item->GetDBRecord()->SetNumberingReversed(record.IsNumberingReversed());
        item->GetDBRecord()->SetNumberingOrigin(record.Origin());
        item->GetDBRecord()->SetNumberingOriginSet(true);
    }
    return item;
}

// The columns before the first member hold nobody (an ACE contig's consensus often starts before
// the first kept read base): the contig starts at its first member, as it does once saved and
// opened again, and its length is the extent of its members.
void StartAtFirstMember(CPersistentAlignmentData& contig)
{
    std::int32_t first = std::numeric_limits<std::int32_t>::max();
    for (CPersistentAlignmentData* member : contig.Children().Items())
        if (member)
            first = std::min(first, member->GetOffset());
    if (first <= 0 || first == std::numeric_limits<std::int32_t>::max())
        return;
    for (CPersistentAlignmentData* member : contig.Children().Items())
        if (member)
            member->SetOffset(member->GetOffset() - first);
    bool featuresChanged = false;
    contig.DeleteBases(0, std::min(first, contig.GetStoredLength(false)), featuresChanged, false);
    contig.RecomputeContigLength();
}

void ImportSinglets(const std::string& path, CAlignmentDataList& items, ImportContext& context)
{
    const std::string singlets = AuxiliaryFilePath(path, AuxiliaryFileName(path, ".singlets"));
    if (singlets.empty() || !IsAuxiliaryFile(singlets))
        return;
    ImportExportState& state = GetImportExportState();
    const std::int32_t saved = state.value;
    state.value = 0;
    CAlignmentDataList read;
    try {
        ImportFileIntoDataList(state, singlets, read, context.database, nullptr, FourCC("PRSN"));
    } catch (...) {
        state.value = saved;
        throw;
    }
    state.value = saved;
    for (CPersistentAlignmentData* item : read.Items())
        items.Append(item);
}

// The ".qual" companion: ">name" headers, then values in decimal; each value keeps its low 8 bits.
void ReadQualFile(const std::string& path, CafAssembly& assembly)
{
    const std::string qual = AuxiliaryFilePath(path, AuxiliaryFileName(path, ".qual"));
    if (qual.empty() || !IsAuxiliaryFile(qual))
        return;
    StdFile file(qual);
    std::string name;
    std::vector<std::uint8_t> values;
    bool haveName = false;
    auto endEntry = [&] {
        if (haveName && !values.empty())
            if (CafSequence* record = assembly.FindByName(name)) {
                if (record->IsComplemented())
                    std::reverse(values.begin(), values.end());
                record->SetQualities(values);
            }
        values.clear();
    };
    int state = 1;
    std::uint32_t number = 0;
    bool pending = false;
    for (int c = file.ReadChar(); c >= 0; c = file.ReadChar()) {
        if (state == 1) {
            if (c == '>') {
                endEntry();
                name.clear();
                haveName = true;
                state = 2;
                continue;
            }
            state = 4;
        }
        if (state == 2) {
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                state = (c == '\r' || c == '\n') ? 1 : 3;
            } else if (name.size() < 255) {
                name.push_back(char(c));
            }
        } else if (state == 3) {
            if (c == '\r' || c == '\n')
                state = 1;
        } else if (state == 4) {
            if (c >= '0' && c <= '9') {
                number = (number * 10 + std::uint32_t(c - '0')) & 0xFFFFFF;
                pending = true;
            } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
                if (pending && haveName)
                    values.push_back(std::uint8_t(number & 0xFF));
                pending = false;
                number = 0;
                if (c == '\r' || c == '\n')
                    state = 1;
            }
        }
    }
    if (pending && haveName)
        values.push_back(std::uint8_t(number & 0xFF));
    endEntry();
}

} // namespace

bool IsPlainFileName(const std::string& name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string AuxiliaryFileName(const std::string& path, const std::string& extension)
{
    const std::size_t slash = path.rfind('/');
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t ace = name.find(".ace");
    return ace == std::string::npos ? std::string() : name.substr(0, ace) + extension;
}

std::string AuxiliaryFilePath(const std::string& path, const std::string& name)
{
    if (name.empty())
        return {};
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? name : path.substr(0, slash) + "/" + name;
}

void UnescapeLineBreaks(std::string& text)
{
    std::string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            result.push_back('\r');
            ++i;
        } else {
            result.push_back(text[i]);
        }
    }
    text = std::move(result);
}

// The notice of an ACE file whose contigs name reads it holds no bases for: one heading naming the
// file, then a line of the reads' names (as many as a line can hold, then how many more).
void ReportReadsWithoutBases(const CafAssembly& assembly, const std::string& path)
{
    std::vector<std::string> names;
    for (const CafSequence* record : assembly.TopLevel()) {
        if (record->Kind() != CafKind::Contig)
            continue;
        for (const CafSequence* child : record->Children())
            if (!child->HasBases())
                names.push_back(child->Name());
    }
    if (names.empty())
        return;
    const std::string file = std::filesystem::path(path).filename().string();
    ShowUserNotice("\"" + file + "\" ended before the bases of " + std::to_string(names.size())
                   + (names.size() == 1 ? " read" : " reads") + " it names; the file may have been cut short.");
    constexpr std::size_t kLongestLine = 200;
    std::string line = "Reads without bases:";
    std::size_t shown = 0;
    for (const std::string& name : names) {
        if (line.size() + name.size() + 2 > kLongestLine)
            break;
        line += (shown == 0 ? " " : ", ") + name;
        ++shown;
    }
    if (shown < names.size())
        line += " and " + std::to_string(names.size() - shown) + " more";
    ShowUserNotice(line + ".");
}

void ImportCafOrAceFile(StdFile& file, CAlignmentDataList& items, bool caf, CHXNeoDatabase* database,
                        CAmbiguityMgr& ambiguities)
{
    const long size = file.GetSize();
    std::string text(std::size_t(std::max(0L, size)), '\0');
    file.Seek(0);
    if (file.Read(text.data(), text.size()) != text.size())
        ThrowFormatError(FormatCodes::kReadError, file.GetPath(), 0, "The assembly file could not be read");
    std::unique_ptr<CafAssembly> assembly = ParseCafText(text, caf);
    std::string().swap(text);
    // A second sequence under one name is told only to a user who already has the window open:
    // the warning alone never opens it.
    if (UserNoticeWindowExists())
        for (const std::string& warning : assembly->Warnings())
            ShowUserNotice(warning);

    // An ACE file names a contig's reads (AF) before their records (RD) come: a file cut short
    // names reads whose bases never came. They would stand as reads of no bases, so the user is
    // told which, and that the file ended early.
    if (!caf)
        ReportReadsWithoutBases(*assembly, file.GetPath());

    CAmbiguityMgr parseSet(database, caf ? 1002 : 1007);
    (void)ambiguities;
    ImportContext context{caf, database, parseSet, file.GetPath()};
    if (!caf) {
        ImportSinglets(file.GetPath(), items, context);
        ReadQualFile(file.GetPath(), *assembly);
    }

    std::map<std::string, HXCounted<CPersistentAlignmentData>> folders;
    for (CafSequence* record : assembly->TopLevel()) {
        ThrowIfImportCancelled();
        if (record->Kind() == CafKind::Contig) {
            auto contig = MakeItemFromCafRecord(*record, true, context);
            std::vector<HXCounted<CPersistentAlignmentData>> members;
            for (CafSequence* child : record->Children()) {
                auto member = MakeItemFromCafRecord(*child, false, context);
                child->ReleaseBuffers();
                if (member->GetLength(false) < 1)
                    items.Append(member.Get());
                else
                    members.push_back(member);
            }
            if (members.size() < 2) {
                for (auto& member : members)
                    items.Append(member.Get());
            } else {
                for (auto& member : members)
                    contig->AppendChild(member.Get(), false, true);
                items.Append(contig.Get());
                contig->RecomputeContigLength();
                contig->RemoveGapColumns(false, false);
                StartAtFirstMember(*contig);
            }
        } else if (record->Kind() == CafKind::Unknown || record->Kind() == CafKind::Read) {
            auto item = MakeItemFromCafRecord(*record, false, context);
            if (!record->FolderName().empty()) {
                auto& folder = folders[record->FolderName()];
                if (!folder) {
                    folder = NewItem(database, 1);
                    folder->GetDBRecord()->SetRefrigerator(true);
                    SetItemName(*folder, record->FolderName());
                    items.Append(folder.Get());
                }
                folder->AppendChild(item.Get(), false, true);
            } else {
                items.Append(item.Get());
            }
        }
        record->ReleaseBuffers();
    }
}

void CCAFFileFormat::ImportToDataList(StdFile& input, CAlignmentDataList& items)
{
    if (input.IsBinary())
        ThrowFormatError(FormatCodes::kNotThisFormat, input.GetPath(), 0, "The assembly file holds binary data");
    // Only the ACE entry reads ACE: the two CAF export entries, when chosen for an import, read CAF.
    const bool caf = GetFileType() != FourCC("_ACE");
    CAlignmentDataList read;
    try {
        ImportCafOrAceFile(input, read, caf, database, CurrentAmbiguityMgr());
    } catch (...) {
        // Nothing half made stays: contigs give their members back before the list goes.
        for (CPersistentAlignmentData* item : read.Items()) {
            const std::vector<CPersistentAlignmentData*> members = item->Children().Items();
            for (CPersistentAlignmentData* member : members)
                item->DetachChild(member);
        }
        throw;
    }
    for (CPersistentAlignmentData* item : read.Items())
        items.Append(item);
}

RW_FORMAT_FACTORY(CAFFileFormat) { return std::make_unique<CCAFFileFormat>(answers); }
RW_FORMAT_FACTORY(ACEFileFormat) { return std::make_unique<CCAFFileFormat>(answers); }
RW_FORMAT_FACTORY(CAFFileFormat_SCF2) { return std::make_unique<CCAFFileFormat>(answers); }
RW_FORMAT_FACTORY(CAFFileFormat_SCF3) { return std::make_unique<CCAFFileFormat>(answers); }
