// A view of a record's per-base bytes that keeps them resident and busy while any copy lives.
#pragma once

#include <cstdint>
#include <memory>

struct RecordView {
    std::shared_ptr<void> busy;    // the busy marker; the bytes stay valid while it lives
    std::uint8_t* bytes = nullptr; // the whole blob, or none when it is empty
    std::int32_t start = 0;        // the interval of interest, [start, end)
    std::int32_t end = 0;
};
