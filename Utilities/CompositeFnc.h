// A callback that runs a list of callbacks in order: the form in which the data model returns
// undo functions made of several steps.
#pragma once

#include <boost/function.hpp>

#include <cstddef>
#include <vector>

class CompositeFnc {
public:
    using Callback = boost::function<void()>;
    // The container member types, so that std::back_inserter can fill a CompositeFnc.
    using value_type = Callback;
    using reference = Callback&;
    using const_reference = const Callback&;
    using size_type = std::size_t;

    // Appends callback; an empty one is ignored, so that an edit with nothing to undo adds nothing.
    void push_back(const Callback& callback)
    {
        if (callback)
            callbacks.push_back(callback);
    }

    // Appends a nested composite as one callback; an empty one is ignored like an empty callback
    // (wrapped into a boost::function it would otherwise count as a callback that does nothing).
    void push_back(const CompositeFnc& nested)
    {
        if (nested)
            callbacks.push_back(Callback(nested));
    }

    // Calls every callback once, in the order added. An exception from one passes to the caller
    // and the later ones are not called.
    void operator()() const
    {
        for (const Callback& callback : callbacks)
            callback();
    }

    // True when at least one callback is held.
    explicit operator bool() const { return !callbacks.empty(); }

private:
    std::vector<Callback> callbacks;
};
