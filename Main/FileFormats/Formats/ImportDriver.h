// The import driver: the one road by which a file becomes project items and items are written in a
// chosen format. It keeps the five format lists the registry fills, finds the format of a file (by
// a chosen type, Finder type, signature, contents or name), unwraps MacBinary files, runs the
// format's import and stamps each new item with its origin (name, source file, dates, kind).
//
// Lists (registration order kept; one format may stand in several):
//   text import   CanImport && IsText          key; contents of text files
//   binary import CanImport && !IsText         key; signature and contents of binary files
//   Finder type   CanImport && ByFinderType    key against the file's Finder type
//   extension     CanImport && ByExtension     RecognizesExtension on the file name
//   export        CanExport                    key
//
// A failed import leaves the list empty, contigs the format filled without children, the nesting
// depth as it was and no temporary file. MacBinary names come from the file: only the name's last
// component, cleaned of "/" and "..", is used, so the unwrapped file always lands in the temporary
// folder; a data length beyond the bytes present is refused.
#pragma once

#include "Main/FileFormats/Formats/CFileFormat.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CAlignmentDataList;
class CAmbiguityMgr;
class CHXNeoDatabase;

using FormatHandle = std::shared_ptr<CFileFormat>;

struct FormatListEntry {
    std::uint32_t key;
    FormatHandle format;
};
using FormatList = std::vector<FormatListEntry>;

struct ImportExportState {
    bool forceGenentech = false;
    bool noGenentechGuess = false;
    std::int32_t value = 0;
    std::int32_t depth = 0; // imports under way; only depth 1 stamps its items
};
ImportExportState& GetImportExportState();

// Takes ownership of the format and files it into the lists its answers name.
void RegisterFormat(std::unique_ptr<CFileFormat> format);
// Empties every list (tests, and the registry before it is built again).
void ClearFormatLists();

const FormatList& TextImportList();
const FormatList& BinaryImportList();
const FormatList& FinderTypeList();
const FormatList& ExtensionList();
const FormatList& ExportList();

FormatHandle FindFormatForFile(StdFile& file);
FormatHandle FindImportFormat(std::uint32_t type);
// Applies the text export options of FileFormatSettings to a format that does not ignore them.
FormatHandle FindExportFormat(std::uint32_t type);
bool CanImportType(std::uint32_t type);
// The type of the format that takes the file, 0 when none.
std::uint32_t IdentifyFileType(const std::string& path);

void ImportFileIntoList(ImportExportState& state, const std::string& path, CAlignmentList& items,
                        CHXNeoDatabase* db, CAmbiguityMgr* ambiguityMgr, std::uint32_t type);
void ImportFileIntoDataList(ImportExportState& state, const std::string& path, CAlignmentDataList& items,
                            CHXNeoDatabase* db, CAmbiguityMgr* ambiguityMgr, std::uint32_t type);
void ExportItemsAs(ImportExportState& state, const std::string& destination, const CAlignmentList& items,
                   std::uint32_t type);
void ExportItemRangeAs(ImportExportState& state, const std::string& destination, CPersistentAlignment& item,
                       std::uint32_t type, std::int32_t first, std::int32_t count);

// When the file is a MacBinary file: writes its data fork to a new file in the temporary folder,
// sets out to it and answers true; else out = in and false.
bool UnwrapMacBinary(const std::string& in, std::string& out);

// The folder UnwrapMacBinary writes into (the platform's temporary folder).
std::string UnwrapFolderPath();
// The file name without a known sequence-file extension.
std::string StripSequenceFileExtension(const std::string& fileName);
