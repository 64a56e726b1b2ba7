// CVectorMgr: the process's one vector manager: five vector slots, the screening settings, the
// vector sites files they are kept in, and the vector screen over a list of project items.
//
// The manager is made on first use (TheVectorMgr) and deleted at the application's final clean-up
// (DeleteVectorMgr); nothing of it survives a run except what the user saves in a sites file.
//
// The entry window (CVectorEntryDoc) edits the manager and reads and writes its sites files; the
// screen hands each finding to the sink its caller gives, the vector trim document for a person's
// screen.
#pragma once

#include "Main/Trimming/VectorScreen.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CAlignmentList;
class CPersistentAlignment;

class CVectorMgr {
public:
    CVectorMgr();
    ~CVectorMgr();

    void GetScreenParams(std::int32_t out[5]) const;
    void SetScreenParams(const std::int32_t in[5]);
    const VectorScreenParams& GetParams() const { return fParams; }
    void SetParams(const VectorScreenParams& params) { fParams = params; }

    // Number 1..5: that vector's name and true; any other number: an empty name and false.
    bool GetVectorName(std::int32_t number, std::string& name) const;
    const VectorEntry& GetVector(std::int32_t slot) const { return fVectors.at(std::size_t(slot)); }
    void SetVector(std::int32_t slot, const std::string& name, const std::uint8_t* codes, std::int32_t count);
    // Slot 0..4; false for a vector without a site.
    bool GetFlanks(std::int32_t slot, std::vector<std::uint8_t>& flank5, std::vector<std::uint8_t>& flank3) const;
    bool HasUsableVector() const;

    // Takes over a file's contents: settings and the five slots, or for a single-vector file the
    // settings and the one vector handed to `singleVector` (the entry window's current row).
    // CException 10000 for a damaged file, with nothing changed.
    void ReadSitesData(const std::uint8_t* data, std::size_t size, std::uint32_t typeCode,
                       const std::function<void(const VectorEntry&)>& singleVector = {});
    // Reads a file (its first 6118 bytes); CException 10000 for a file that is shorter or damaged,
    // -43 for one that cannot be opened.
    void ImportSitesFile(const std::string& path, std::uint32_t typeCode);
    // The 6118 bytes, written atomically; the name gets ".vct" unless it ends so (any case).
    // Returns the path written. CException with the system's code when it cannot be written.
    std::string SaveSitesFile(const std::string& path) const;

    // One finding of the screen: the item, its trims at the 5' and 3' ends with the vectors' numbers.
    struct Finding {
        CPersistentAlignment* item = nullptr;
        std::int32_t fivePrimeTrim = 0;
        std::int32_t vectorNumber5 = 0;
        std::int32_t threePrimeTrim = 0;
        std::int32_t vectorNumber3 = 0;
    };
    struct ScreenReport {
        std::vector<Finding> findings;
        bool contigsRemoved = false; // alert 2135
        bool cancelled = false;
    };
    // Screens the items of the list (the list is not changed): containers replaced by their
    // members, contigs left out, items sorted by name; each item in its own orientation. `cancel`
    // is polled after each searched item.
    ScreenReport ScreenForVectors(const CAlignmentList& list, const std::function<bool()>& cancel = {});

private:
    VectorScreenParams fParams;
    std::array<VectorEntry, kVectorSlotCount> fVectors;
};

CVectorMgr& TheVectorMgr();
bool VectorMgrExists();
// A vector's name as the trim windows show it: up to its last commercial-at (the library keeps
// "name@source"); empty when there is no manager or no such vector.
std::string ShownVectorName(std::int32_t number);
void DeleteVectorMgr();
