// Saving a project when the disk fails: after any run of failed saves, retried saves and closes,
// the project file reopens as exactly the last state a save reported as saved. A retried save must
// not answer true without writing the failed save's changes, and a close must not delete the
// journal of a save it could not roll back.
#include "Main/ObjectStore/CException.h"
#include "Main/ObjectStore/CNeoIterator.h"
#include "Main/ObjectStore/NeoFileSystem.h"
#include "Main/ProjectRecords/CHXNeoDatabase.h"
#include "Main/ProjectRecords/CNeoFeature.h"
#include "Main/ProjectRecords/NeoRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <cstring>
#include <random>
#include <string>
#include <unistd.h>

namespace {

// The platform's file system, except that once told to, it fails its n-th changing operation
// (write, resize, sync, create, delete, folder sync) and every later one with a full disk, until
// space is freed. Reads go through: a full disk still reads.
class FillingDisk : public NeoFileSystem {
public:
    void FailFrom(int n)
    {
        fFailFrom = n;
        fCount = 0;
        fOnce = false;
    }
    // Fails only the n-th changing operation: space freed at once by another program.
    void FailOnlyAt(int n)
    {
        FailFrom(n);
        fOnce = true;
    }
    void FreeSpace() { fFailFrom = 0; }
    bool Failing() const { return fFailFrom != 0 && fCount >= fFailFrom; }
    // Whether the operation told to fail was reached.
    bool Reached() const { return fCount >= fFailFrom; }

    int16_t Step()
    {
        if (fFailFrom == 0)
            return 0;
        ++fCount;
        const bool fail = fOnce ? fCount == fFailFrom : fCount >= fFailFrom;
        return fail ? int16_t(dskFulErr) : int16_t(0);
    }

    class File : public NeoFile {
    public:
        File(FillingDisk& disk, std::unique_ptr<NeoFile> real) : fDisk(disk), fReal(std::move(real)) {}
        int16_t Read(uint64_t offset, void* buffer, size_t count) override { return fReal->Read(offset, buffer, count); }
        int16_t Write(uint64_t offset, const void* buffer, size_t count) override
        {
            const int16_t error = fDisk.Step();
            return error ? error : fReal->Write(offset, buffer, count);
        }
        int16_t GetSize(uint64_t& size) override { return fReal->GetSize(size); }
        int16_t SetSize(uint64_t size) override
        {
            const int16_t error = fDisk.Step();
            return error ? error : fReal->SetSize(size);
        }
        int16_t Sync() override
        {
            const int16_t error = fDisk.Step();
            return error ? error : fReal->Sync();
        }

    private:
        FillingDisk& fDisk;
        std::unique_ptr<NeoFile> fReal;
    };

    std::unique_ptr<NeoFile> Open(const std::string& path, bool writable, int16_t& error) override
    {
        auto real = Platform().Open(path, writable, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    std::unique_ptr<NeoFile> Create(const std::string& path, uint32_t creator, uint32_t type, int16_t& error) override
    {
        if ((error = Step()) != 0)
            return nullptr;
        auto real = Platform().Create(path, creator, type, error);
        return real ? std::make_unique<File>(*this, std::move(real)) : nullptr;
    }
    bool Exists(const std::string& path) override { return Platform().Exists(path); }
    bool IsFolder(const std::string& path) override { return Platform().IsFolder(path); }
    int16_t Remove(const std::string& path) override
    {
        const int16_t error = Step();
        return error ? error : Platform().Remove(path);
    }
    int16_t SyncFolder(const std::string& path) override
    {
        const int16_t error = Step();
        return error ? error : Platform().SyncFolder(path);
    }

private:
    int fFailFrom = 0;
    int fCount = 0;
    bool fOnce = false;
};

struct Feature {
    std::string name;
    std::int32_t start = 0;
    bool operator==(const Feature&) const = default;
};
void PrintTo(const Feature& feature, std::ostream* out)
{
    *out << "{" << feature.name.size() << " letters " << feature.name.substr(0, 6) << ", start " << feature.start << "}";
}
using Features = std::map<NeoID, Feature>;

class ProjectSaveFailure : public testing::TestWithParam<unsigned> {
protected:
    ProjectSaveFailure()
    {
        fFolder = std::filesystem::temp_directory_path() / ("rw-savefail-" + std::to_string(::getpid()));
        std::filesystem::create_directories(fFolder);
        (void)FSSpecFromPOSIXPath((fFolder / "project.rwp").string(), &fSpec);
        fPrevious = NeoFileSystem::Install(&fDisk);
    }
    ~ProjectSaveFailure() override
    {
        fProject.reset();
        NeoFileSystem::Install(fPrevious);
        std::filesystem::remove_all(fFolder);
    }

    // Every feature the open project holds, as read through the store.
    Features Read()
    {
        Features found;
        CNeoDatabase* database = fProject->GetDatabase();
        NeoDatabaseScope scope(database);
        std::unique_ptr<CNeoIterator> walk(database->NewIterator(CNeoFeature::kClassID, nullptr));
        for (CNeoPersist* object = walk->CurrentObject(); walk->IsValid() && object != nullptr; object = walk->Next()) {
            CNeoDBFeature feature(static_cast<CNeoFeature*>(object));
            std::string name(static_cast<size_t>(feature.GetNameLength()) + 1, '\0');
            feature.GetName(name.data(), static_cast<std::int32_t>(name.size()));
            name.resize(std::strlen(name.c_str()));
            found[object->GetID()] = Feature{name, feature.GetStart()};
        }
        return found;
    }

    void Reopen()
    {
        fProject = std::make_unique<CHXNeoDatabase>(3);
        bool readOnly = false;
        fProject->Open(fSpec, readOnly, false);
        ASSERT_FALSE(readOnly);
    }

    std::filesystem::path fFolder;
    FSSpec fSpec{};
    FillingDisk fDisk;
    NeoFileSystem* fPrevious = nullptr;
    std::unique_ptr<CHXNeoDatabase> fProject;
};

TEST_P(ProjectSaveFailure, ReopeningGivesTheLastStateReportedAsSaved)
{
    std::mt19937 random(GetParam());
    const auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    const auto text = [&] {
        // Some names span pages, so that commits write, grow and free whole pages.
        const int length = pick(4) == 0 ? 3000 + pick(6000) : pick(60);
        std::string name(static_cast<size_t>(length), ' ');
        for (char& c : name)
            c = static_cast<char>('a' + pick(26));
        return name;
    };

    fProject = std::make_unique<CHXNeoDatabase>(3);
    fProject->Create();
    ASSERT_TRUE(fProject->Save(&fSpec));
    Features current, saved;
    int failedSaves = 0, hotCloses = 0;

    for (int step = 0; step < 400; ++step) {
        const std::string where = "seed " + std::to_string(GetParam()) + " step " + std::to_string(step);
        CNeoDatabase* database = fProject->GetDatabase();
        const int action = pick(100);
        if (action < 30) {
            CNeoDBFeature feature;
            const Feature value{text(), pick(100000)};
            feature.SetName(value.name.c_str());
            feature.SetStart(value.start);
            feature.Store(*fProject);
            current[feature.GetRecord()->GetID()] = value;
        } else if (action < 45 && !current.empty()) {
            auto entry = std::next(current.begin(), pick(static_cast<int>(current.size())));
            auto record = FindStoredRecord<CNeoFeature>(database, entry->first);
            ASSERT_TRUE(record) << where;
            CNeoDBFeature feature(record.Get());
            if (pick(2) == 0) {
                entry->second.name = text();
                feature.SetName(entry->second.name.c_str());
            }
            entry->second.start = pick(100000);
            feature.SetStart(entry->second.start);
        } else if (action < 55 && !current.empty()) {
            auto entry = std::next(current.begin(), pick(static_cast<int>(current.size())));
            auto record = FindStoredRecord<CNeoFeature>(database, entry->first);
            ASSERT_TRUE(record) << where;
            NeoDatabaseScope scope(database);
            database->RemoveObject(record.Get(), false);
            current.erase(entry);
        } else if (action < 82) {
            // A save, on a disk that fills up part-way through it one time in two.
            if (pick(2) == 0)
                fDisk.FailFrom(1 + pick(40));
            bool answered = false;
            try {
                answered = fProject->Save(nullptr);
            } catch (const CException& failure) {
                EXPECT_EQ(failure.code, dskFulErr) << where;
                EXPECT_TRUE(fDisk.Failing()) << where << ": a save failed on a disk that did not";
                ++failedSaves;
            }
            // A save may answer true on a full disk when only the steps after its commit point
            // failed; the reopen below tells whether it really saved.
            if (answered)
                saved = current;
            // The user frees space at once, or only after the next close.
            if (pick(2) == 0)
                fDisk.FreeSpace();
        } else if (action < 92) {
            hotCloses += fDisk.Failing() ? 1 : 0;
            fProject->Close();
            fProject.reset();
            fDisk.FreeSpace();
            Reopen();
            current = saved;
            ASSERT_EQ(Read(), saved) << where << ": reopened";
        } else {
            ASSERT_EQ(Read(), current) << where << ": in memory";
        }
    }
    fDisk.FreeSpace();
    ASSERT_TRUE(fProject->Save(nullptr));
    fProject->Close();
    Reopen();
    EXPECT_EQ(Read(), current);
    // The sequence must have tried what it is for.
    EXPECT_GT(failedSaves, 5);
    EXPECT_GT(hotCloses, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ProjectSaveFailure, testing::Values(1u, 2u, 3u, 4u));

// Save As to a file that does not exist yet, on a disk that fails at each changing operation in
// turn, once (a full disk) or from then on (a machine that stopped): the save either reports the
// failure or leaves a file that opens with everything in it. A project saved elsewhere before
// keeps its own file whole either way.
using ProjectSaveAsFailure = ProjectSaveFailure;

std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST_F(ProjectSaveAsFailure, ANewFileIsWholeOrTheSaveReportsFailure)
{
    FSSpec original{};
    (void)FSSpecFromPOSIXPath((fFolder / "original.rwp").string(), &original);
    const std::string target = (fFolder / "project.rwp").string();
    struct Case {
        const char* name;
        bool savedBefore;
        bool flushedBefore;
        bool once;
    };
    const Case cases[] = {
        {"untitled, full disk", false, false, true},
        {"untitled, stopped machine", false, false, false},
        {"untitled and flushed, full disk", false, true, true},
        {"untitled and flushed, stopped machine", false, true, false},
        {"saved elsewhere, full disk", true, false, true},
        {"saved elsewhere, stopped machine", true, false, false},
    };
    for (const Case& c : cases) {
        int failed = 0;
        bool finished = false;
        for (int failAt = 1; failAt < 200 && !finished; ++failAt) {
            const std::string where = std::string(c.name) + ", operation " + std::to_string(failAt);
            std::filesystem::remove(target);
            std::filesystem::remove(target + "-journal");
            std::filesystem::remove(fFolder / "original.rwp");
            fProject = std::make_unique<CHXNeoDatabase>(3);
            fProject->Create();
            Features expected;
            for (int i = 0; i < 6; ++i) {
                CNeoDBFeature feature;
                // One name spans pages, so that the new file takes several page writes.
                const Feature value{std::string(i == 2 ? 9000 : 10 + i, char('a' + i)), 100 * i};
                feature.SetName(value.name.c_str());
                feature.SetStart(value.start);
                feature.Store(*fProject);
                expected[feature.GetRecord()->GetID()] = value;
                if (i == 3 && c.flushedBefore)
                    fProject->Flush();
            }
            std::string originalBytes;
            if (c.savedBefore) {
                ASSERT_TRUE(fProject->Save(&original)) << where;
                originalBytes = FileBytes(fFolder / "original.rwp");
            }
            if (c.once)
                fDisk.FailOnlyAt(failAt);
            else
                fDisk.FailFrom(failAt);
            bool answered = false;
            try {
                answered = fProject->Save(&fSpec);
            } catch (const CException&) {
            }
            finished = !fDisk.Reached();
            if (finished) {
                EXPECT_TRUE(answered) << where << ": a save on a sound disk";
            }
            failed += answered ? 0 : 1;
            // The machine stops: nothing more of the open project reaches the disk.
            fDisk.FailFrom(1);
            try {
                fProject->Close();
            } catch (const CException&) {
            }
            fProject.reset();
            fDisk.FreeSpace();
            if (answered) {
                Reopen();
                EXPECT_EQ(Read(), expected) << where << ": a save that answered true";
                fProject.reset();
            }
            if (c.savedBefore) {
                // Saving elsewhere writes nothing into the file saved from.
                EXPECT_EQ(FileBytes(fFolder / "original.rwp"), originalBytes) << where;
                fProject = std::make_unique<CHXNeoDatabase>(3);
                bool readOnly = false;
                ASSERT_NO_THROW(fProject->Open(original, readOnly, false)) << where;
                EXPECT_EQ(Read(), expected) << where << ": the file saved before";
                fProject.reset();
            }
        }
        EXPECT_TRUE(finished) << c.name;
        EXPECT_GT(failed, 3) << c.name << ": the save wrote through the failing disk";
    }
}

} // namespace
