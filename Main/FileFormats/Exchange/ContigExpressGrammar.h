// ContigExpress project files (".cep"): the value records of a project, the edit operations that
// carry a fragment's history, and the grammar that reads the text and hands each element to a
// consumer. Free of the project model; the import over the model is
// Main/FileFormats/Formats/ContigExpressFileFormat.h.
//
// The file is a tree of "obj|..." / "end|..." line records with "|"-separated fields. The grammar is
// an ordered-choice reader: a record that fits no named rule is skipped by its structure, and the
// elements of a rule are delivered as soon as they match, also when the enclosing rule fails later
// (the consumer sees a fragment's identity but never its completion; it reports that fragment).
//
// Hostile files: nesting is limited to kMaxDepth records (a deeper record fails like a broken one),
// and each record start is read once: a second attempt at the same place (after an enclosing
// fragment failed) takes the first answer, so reading stays linear and no fragment or contig is
// delivered twice. Indices in the edit operations are checked; one that points outside its
// buffer throws std::out_of_range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ContigExpress {

constexpr int kMaxDepth = 100;

struct IdNameAndComment {
    std::uint32_t id = 0;
    std::string name;
    std::string comment;
};

// 0 circular, 1 linear.
enum Topology : int { kCircular = 0, kLinear = 1 };

// [begin, end) in base positions.
struct Interval {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int64_t Length() const { return end - begin; }
};

struct Feature {
    std::uint32_t keyCode = 0;
    std::string location;
    std::string note;
    std::vector<std::string> qualifiers;
    // Texts that do not start a qualifier ("/...") continue the one before, after one blank.
    void JoinQualifierContinuations();
};

struct FragmentPosition {
    std::uint32_t fragmentId = 0;
    std::uint32_t offset = 0;
    std::vector<Interval> gaps; // each [p, p + 1)
    bool reversed = false;
};

struct Contig {
    std::string text;
    std::string name;
    std::vector<FragmentPosition> placements;
    std::vector<std::uint32_t> missingFragmentIds; // filled by the import
    bool imported = false;                         // set by the import when the contig was built
};

struct ChromatogramValues {
    std::vector<std::uint16_t> basePositions;
    std::vector<std::uint16_t> channel1, channel2, channel3, channel4;
    int peaksRemoved = 0;
    int samplesRemoved = 0;

    bool IsEmpty() const;
    bool HasValidTrace() const;
    std::vector<std::uint16_t>& Channel(int index); // 0 to 3
    const std::vector<std::uint16_t>& Channel(int index) const;
};

// An edit made by hand in the assembler. Its position addresses the edited data after subtracting
// deletedBefore, the original data after subtracting insertedBefore.
class FragmentOperation {
public:
    virtual ~FragmentOperation() = default;
    // Turns the trace of the edited bases back into the trace of the called bases.
    virtual void UndoInTrace(ChromatogramValues&) const {}
    // Turns the restored base positions into those of the edited bases.
    virtual void RedoInBasePositions(ChromatogramValues&) const {}
    virtual void UndoInConfidences(std::vector<std::uint8_t>&) const {}
    virtual void MarkInConfidences(std::vector<std::uint8_t>&) const {}
    virtual void UndoInBases(std::string&) const {}
    virtual void MarkInBases(std::vector<std::uint8_t>&) const {}
    // Redoes the edit on spans given in original coordinates: insertions open one base, deletions
    // close their range. edit(index, +1) inserts one base at index; edit(index, -n) removes n.
    virtual void RedoInSpans(const std::function<void(std::int64_t index, std::int64_t delta)>&) const {}
    virtual bool HasUsableTrace() const { return true; }

    std::int64_t deletedBefore = 0;
    std::int64_t insertedBefore = 0;
};

class EditOperation final : public FragmentOperation {
public:
    void UndoInBases(std::string& letters) const override;
    void MarkInBases(std::vector<std::uint8_t>& codes) const override;

    std::uint32_t position = 0;
    char originalBase = 0;
};

class InsertOperation final : public FragmentOperation {
public:
    void UndoInTrace(ChromatogramValues& trace) const override;
    void RedoInBasePositions(ChromatogramValues& trace) const override;
    void UndoInConfidences(std::vector<std::uint8_t>& confidences) const override;
    void MarkInConfidences(std::vector<std::uint8_t>& confidences) const override;
    void UndoInBases(std::string& letters) const override;
    void MarkInBases(std::vector<std::uint8_t>& codes) const override;
    void RedoInSpans(const std::function<void(std::int64_t, std::int64_t)>& edit) const override;

    std::uint32_t position = 0;
    bool hasConfidence = false;
};

class DeleteOperation final : public FragmentOperation {
public:
    void UndoInTrace(ChromatogramValues& trace) const override;
    void RedoInBasePositions(ChromatogramValues& trace) const override;
    void UndoInConfidences(std::vector<std::uint8_t>& confidences) const override;
    void UndoInBases(std::string& letters) const override;
    void RedoInSpans(const std::function<void(std::int64_t, std::int64_t)>& edit) const override;
    bool HasUsableTrace() const override { return deletedTrace.HasValidTrace(); }

    Interval range;
    std::string deletedBases;
    std::vector<std::uint8_t> deletedConfidences;
    ChromatogramValues deletedTrace;
};

// What the grammar hands over, in file order. Every argument is valid during the call only.
struct Callbacks {
    std::function<void(const IdNameAndComment&)> identity;
    std::function<void(const std::string&)> bases;
    std::function<void(Topology)> topology;
    std::function<void(const DeleteOperation&)> deleteOperation;
    std::function<void(const InsertOperation&)> insertOperation;
    std::function<void(const EditOperation&)> editOperation;
    std::function<void(const std::vector<std::uint8_t>&)> confidences;
    std::function<void(const ChromatogramValues&)> chromatogram;
    std::function<void(const Feature&)> feature;
    std::function<void()> fragmentComplete;
    std::function<void(const Contig&)> contig;
    // Called after each skipped record; throws to stop (the user cancelled). May be empty.
    std::function<void()> cancelCheck;
};

struct ParseResult {
    bool whole = false;         // the text matched to its end
    std::size_t stoppedAt = 0;  // where the match ended
    std::size_t furthest = 0;   // the furthest place any rule reached: where a break lies
    std::size_t Line(std::string_view text, std::size_t at) const; // 1-based line of a place
};

// Reads the text, delivering every recognised element through the callbacks (empty ones are not
// called). Exceptions of a callback end the parse and pass on.
ParseResult Parse(std::string_view text, const Callbacks& callbacks);

// Whether bytes 2 to 22 spell "obj|SequencingProject" (the first 23 bytes of a file).
bool LooksLikeProject(const std::uint8_t* bytes, std::size_t length);

} // namespace ContigExpress
