// Helpers of the export tests that reach into the format layer, declared apart from its headers
// (they and the user-interface headers each declare a few names their own way): the registry,
// items made from letters or from a small chromatogram, and the notices of skipped items.
#pragma once

#include "Main/ContigModel/CPersistentAlignment.h"
#include "TestSupport/ProgramRun.h"

#include <string>
#include <vector>

namespace ExportTest {

using Item = HXCounted<CPersistentAlignment>;

// Every format registered afresh, the file-format settings at their defaults, no notices kept.
void ResetFormats();
// A fragment of the letters, all kept, outside any database.
Item Fragment(const std::string& name, const std::string& letters);
// A fragment read from an SCF file written into the folder: it holds trace data to revert to.
Item TracedFragment(const std::string& folder, const std::string& name, const std::string& letters);
// A contig holding the members in order.
Item Contig(const std::string& name, const std::vector<Item>& members);
// The user notices since the last call.
std::vector<std::string> TakeNotices();
// The records of a FASTA file as "name=LETTERS", read back through the registry's FASTA reader.
std::vector<std::string> ReadFastaRecords(const std::string& path);

// Installed outside programs run from an argument vector, with what they wrote.
using TestSupport::ProgramRun;
using TestSupport::RunProgram;

} // namespace ExportTest
