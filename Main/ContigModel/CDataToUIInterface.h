// CDataToUIInterface: the link from one project item to the windows open on it. Every change of
// the item reaches them as a change code and a notice record; the sender of a change does not
// receive its own notice.
//
// Only the delivery and the protein export are here: the windows themselves (editors, trace and
// information windows) do not exist in this program yet; the ones that do register as observers
// when they open.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

class CPersistentAlignment;

struct ChangeNotice {
    std::uint32_t unused = 0;
    std::uint32_t tag = 0; // '+Kid', '-Kid', '+Kds', '-Kds', '\xC6Kid', '\xC6Kds', 'KdKO' or 0
    std::uint32_t unused2 = 0;
    std::uint32_t unused3 = 0;
    std::uint32_t ticks = 0;
    CPersistentAlignment* item = nullptr;
    CPersistentAlignment* secondItem = nullptr;
};

namespace NoticeTag {
constexpr std::uint32_t kAddedChild = 0x2B4B6964;   // '+Kid'
constexpr std::uint32_t kRemovedChild = 0x2D4B6964; // '-Kid'
constexpr std::uint32_t kAddedChildren = 0x2B4B6473; // '+Kds'
constexpr std::uint32_t kRemovedChildren = 0x2D4B6473; // '-Kds'
constexpr std::uint32_t kMovedChild = 0xC64B6964;   // delta sign, 'Kid'
constexpr std::uint32_t kSortedChildren = 0xC64B6473; // delta sign, 'Kds'
} // namespace NoticeTag

class CDataToUIInterface {
public:
    // The item owns the interface and outlives it: it is not counted here.
    explicit CDataToUIInterface(CPersistentAlignment* item = nullptr) : fItem(item) {}

    CPersistentAlignment* GetAlignment() const { return fItem; }

    using Observer = std::function<void(std::int32_t code, const ChangeNotice& notice)>;

    // Returns a handle for Unsubscribe. `window` identifies the observer as a sender.
    std::int32_t Subscribe(const void* window, Observer observer);
    void Unsubscribe(std::int32_t handle);
    // Delivers to every observer but the sender.
    void Broadcast(std::int32_t code, const void* sender, const ChangeNotice& notice);
    void CloseAllWindows();
    std::int32_t CountWindows() const { return std::int32_t(fObservers.size()); }

    // Asks the user to confirm or change the choice (0 the selected bases, 1-3 a reading frame;
    // taken modulo 4) in the "Export Protein" or "Copy Protein" dialog, then writes the item's
    // translation to a file the user picks or copies it. Without a selection (count 0) the
    // selected bases cannot be chosen and the first frame is offered instead. False when the
    // dialog was cancelled or there is no item; true once the text was made, also when the save
    // panel was cancelled.
    bool ExportProteinTranslation(std::int32_t first, std::int32_t count, std::int32_t choice, bool toFile);

private:
    struct Entry {
        std::int32_t handle;
        const void* window;
        Observer observer;
    };
    CPersistentAlignment* fItem = nullptr;
    std::vector<Entry> fObservers;
    std::int32_t fNextHandle = 1;
};
