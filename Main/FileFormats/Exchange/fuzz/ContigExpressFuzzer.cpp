// libFuzzer entry over the ContigExpress grammar and the edit operations: every element the grammar
// delivers is replayed the way the import does, on buffers sized by the fragment, so that the
// operations' index checks are reached with the file's own numbers.
#include "Main/FileFormats/Exchange/ContigExpressGrammar.h"

#include <memory>
#include <stdexcept>
#include <string_view>

using namespace ContigExpress;

// Parses the input as ContigExpress text and replays the collected edit operations whenever the
// grammar reports a complete fragment. The callbacks store bases, confidences, trace and
// operations in locals that the replay lambda shares by reference, so these must outlive the Parse
// call. A new identity or a finished replay empties the operation list, while the other values
// stay until a callback replaces them.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::shared_ptr<FragmentOperation>> operations;
    std::string bases;
    std::vector<std::uint8_t> confidences;
    ChromatogramValues trace;
    auto replay = [&] {
        try {
            std::string original = bases;
            // The operations change these copies, so the values stored by the callbacks stay as
            // delivered. Both confidence buffers start equal; one is undone, the other marked.
            std::vector<std::uint8_t> codes(bases.begin(), bases.end()), current = confidences, before = confidences;
            ChromatogramValues undone = trace;
            for (const auto& operation : operations) {
                operation->UndoInConfidences(before);
                operation->MarkInBases(codes);
                operation->MarkInConfidences(current);
                operation->UndoInBases(original);
            }
            if (undone.HasValidTrace()) {
                // All operations are undone before the first redo, so the second loop starts from
                // a fully undone trace.
                for (const auto& operation : operations)
                    operation->UndoInTrace(undone);
                for (const auto& operation : operations)
                    operation->RedoInBasePositions(undone);
            }
        } catch (const std::out_of_range&) {
        }
        // Stands after the catch so that a replay cut short by an index check also leaves no
        // operations for the next fragment.
        operations.clear();
    };
    Callbacks callbacks;
    callbacks.bases = [&](const std::string& text) { bases = text; };
    // The list keeps its own copy, since the callback only gets a reference.
    callbacks.deleteOperation = [&](const DeleteOperation& op) { operations.push_back(std::make_shared<DeleteOperation>(op)); };
    callbacks.insertOperation = [&](const InsertOperation& op) { operations.push_back(std::make_shared<InsertOperation>(op)); };
    callbacks.editOperation = [&](const EditOperation& op) { operations.push_back(std::make_shared<EditOperation>(op)); };
    callbacks.confidences = [&](const std::vector<std::uint8_t>& values) { confidences = values; };
    callbacks.chromatogram = [&](const ChromatogramValues& values) { trace = values; };
    callbacks.feature = [](const Feature& feature) { Feature(feature).JoinQualifierContinuations(); };
    callbacks.fragmentComplete = replay;
    callbacks.identity = [&](const IdNameAndComment&) { operations.clear(); };
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const ParseResult result = Parse(text, callbacks);
    (void)result.Line(text, result.furthest);
    return 0;
}
