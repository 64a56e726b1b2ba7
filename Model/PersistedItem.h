// The base of every model object that storage can give an id.
#pragma once

#include <cstdint>

namespace HXModel {

class PersistedItem {
public:
    PersistedItem() = default;
    // A copy is a new item: it has no id yet.
    PersistedItem(PersistedItem const&) : id(0) {}
    PersistedItem& operator=(PersistedItem const&) { return *this; }
    virtual ~PersistedItem() = default;

    virtual void forceLoadLazydata() {}
    virtual void clearIds() { id = 0; }

    std::int32_t id = 0;
};

} // namespace HXModel
