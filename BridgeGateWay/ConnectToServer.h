// Connecting to RW Zerodivovav, which may have been started only a moment before: half a second
// of waiting, then up to eleven attempts, the first two back to back and every later failed one
// (the last included) followed by another half second. At most 5.5 seconds on the calling thread.
#pragma once

#include <chrono>
#include <thread>

namespace vxr {

// Client: anything with `bool connect()` that opens a new connection (replacing any it held).
// What connect throws passes through; nothing else is thrown.
template <class Client>
bool connectToServer(Client& client, std::chrono::milliseconds pause = std::chrono::milliseconds(500))
{
    std::this_thread::sleep_until(std::chrono::system_clock::now() + pause);
    if (client.connect())
        return true;
    for (int attempt = 0; attempt < 10; ++attempt) {
        if (client.connect())
            return true;
        std::this_thread::sleep_until(std::chrono::system_clock::now() + pause);
    }
    return false;
}

} // namespace vxr
