// The stored records over the object store's real file streams: each record kind and version is
// placed in a project file, written by the store, read back into a fresh record, and decoded from
// the file by the independent reader.
#include "Main/ObjectStore/CNeoFileStream.h"
#include "Main/ProjectRecords/CNeoAmbiguity.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/CNeoParameter.h"
#include "Main/ProjectRecords/CRwNeoApp.h"
#include "Main/ProjectRecords/tests/RecordManifest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

class ProjectFile {
public:
    explicit ProjectFile(int version)
    {
        CRwNeoApp::EnsureApplication();
        fPath = (std::filesystem::temp_directory_path()
                 / ("rw-records-" + std::to_string(::getpid()) + "-" + std::to_string(version) + ".rwp"))
                    .string();
        std::filesystem::remove(fPath);
        fDatabase.SetKind(version);
        fDatabase.SetNewFileKind(std::uint32_t(version));
        fDatabase.SetFilePath(fPath);
        fDatabase.GetStream()->CreateFile();
        fDatabase.NewDatabaseID();
        EXPECT_EQ(fDatabase.Open(CNeoDatabase::kReadWritePermission, true), 0);
        CNeoDatabase::SetCurrent(&fDatabase);
    }
    ~ProjectFile()
    {
        (void)fDatabase.Close(0);
        if (CNeoDatabase::GetCurrent() == &fDatabase)
            CNeoDatabase::SetCurrent(nullptr);
        std::filesystem::remove(fPath);
    }

    // Places the record in the file and has the store write it.
    void Write(CNeoPersist& record)
    {
        record.AssignMark();
        record.Commit(*fDatabase.GetStream(), true, false, false);
        fDatabase.GetStream()->Flush(true);
    }
    // Reads the record stored at a mark into a fresh object.
    template <class Record> TNeoRef<Record> Read(NeoMark mark)
    {
        auto record = TNeoRef<Record>::Adopt(new Record);
        record->fMark = mark;
        record->ReadObject(*fDatabase.GetStream(), NeoFourCC("obj "));
        return record;
    }

    CRwNeoDatabase fDatabase;
    std::string fPath;
};

TEST(NeoRecordFile, ParameterRoundTripsInEveryVersion)
{
    for (const int version : {1, 2, 3}) {
        ProjectFile file(version);
        CNeoDBParameter written;
        written.SetMinOverlap(31);
        written.SetAlgorithm(1);
        written.SetUseRealigner(true);
        std::uint8_t block[256];
        for (int i = 0; i < 256; ++i)
            block[i] = std::uint8_t(255 - i);
        written.SetSettingsBlock(block, 256);
        written.SetAttributeString("AssemblyUserParseRules", "_(\\d+)");
        written.SaveAttributes();
        file.Write(*written.GetRecord());

        auto read = file.Read<CNeoParameter>(written.GetRecord()->GetMark());
        EXPECT_EQ(read->fMinOverlap, 31) << version;
        EXPECT_EQ(read->fAlgorithm, 1) << version;
        EXPECT_EQ(read->fSettingsBlock[10], 245) << version;
        EXPECT_EQ(read->fUseRealigner, version >= 2) << version;
        EXPECT_EQ(read->fSpareSetting, version == 1 ? 8 : 5) << version;
        EXPECT_EQ(read->fAttributeText.GetSize() > 0, version == 3) << version;
    }
}

std::string BlobBytes(ENeoBlob& blob)
{
    std::string bytes(std::size_t(blob.GetSize()), '\0');
    if (!bytes.empty())
        blob.ReadBytes(0, blob.GetSize(), bytes.data());
    return bytes;
}

// Every kind without part lists, written by the store into a project file of each version and
// decoded from the file by the independent reader.
TEST(NeoRecordFile, IndependentReaderDecodesTheStoredRecords)
{
    for (const int version : {1, 2, 3}) {
        ProjectFile file(version);
        Manifest manifest;

        CNeoDBParameter parameter;
        parameter.SetMaxLoopSize(4);
        parameter.SetMinMatchPercentage(91);
        parameter.SetAssembleToReference(true);
        parameter.SetAttributeInteger("AssemblyPrefer3PrimeGap", 1);
        parameter.SaveAttributes();
        file.Write(*parameter.GetRecord());
        CNeoParameter& p = *parameter.GetRecord();
        manifest.Begin("parameter", "parameter", version, p.GetMark());
        manifest.Number("maxLoopSize", 4);
        manifest.Number("minMatchPercentage", 91);
        if (version >= 2)
            manifest.Flag("assembleToReference", true);
        if (version == 3)
            manifest.Bytes("attributeText", BlobBytes(p.fAttributeText));
        manifest.Number("length", p.GetFileLength(file.fDatabase.GetStream()->GetWriteFormat()));
        manifest.End();

        CNeoDBFeature feature;
        feature.SetName("primer site");
        feature.SetTagType("FEAT");
        feature.SetStart(10);
        feature.SetEnd(20);
        feature.SetSequencingVectorFlag(true);
        feature.SetStyle(PackDisplayStyle({5, 2, true, false}));
        feature.SetQualifiers({{"note", "a <note> & more"}});
        feature.SaveAttributes();
        file.Write(*feature.GetRecord());
        CNeoFeature& f = *feature.GetRecord();
        manifest.Begin("feature", "feature", version, f.GetMark());
        manifest.Number("start", 10);
        manifest.Number("end", 20);
        manifest.Number("style", PackDisplayStyle({5, 2, true, false}));
        if (version == 1) {
            manifest.Bytes("name", "primer site");
            manifest.Bytes("tagType", "FEAT");
            manifest.Flag("sequencingVector", true);
        } else {
            manifest.Number("flags", 1);
            manifest.Bytes("name", std::string("primer site", 12));
            manifest.Bytes("tagType", std::string("FEAT", 5));
        }
        if (version == 3)
            manifest.Bytes("attributeText", BlobBytes(f.fAttributeText));
        manifest.End();

        CNeoDBAmbiguity set;
        const unsigned char name[] = "\x07" "Default";
        set.SetSetName(name);
        set.SetCodeLetter('A', 1);
        set.SetAllowedFull(true, 1);
        file.Write(*set.GetRecord());
        manifest.Begin("ambiguity", "ambiguity", version, set.GetRecord()->GetMark());
        manifest.Number("codeLetter1", 'A');
        manifest.Flag("allowedFull1", true);
        manifest.Flag("allowedRestricted1", false);
        manifest.Number("codeLetter2", ' ');
        manifest.End();

        EXPECT_EQ(RunIndependentReader(file.fPath, manifest.Text(), false), 0) << "version " << version;
    }
}

} // namespace
