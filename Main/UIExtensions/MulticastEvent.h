// Events of one argument type that grids, tables and scroll controls fire and windows listen to:
// an ordered list of callbacks and an enabled flag (on when made). Firing calls every callback in
// the order added; a disabled event calls none. A callback that is empty raises
// std::bad_function_call when it is reached, after the ones before it have run.
//
// Callbacks added or removed while the event fires take effect from the next firing. Not
// thread-safe: events live on the main thread with the views that fire them.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

class MulticastEventBase {
public:
    virtual ~MulticastEventBase() = default;
    bool IsEnabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }

protected:
    bool enabled_ = true;
};

template <typename Argument>
class MulticastEvent : public MulticastEventBase {
public:
    using Callback = std::function<void(Argument)>;
    using Handle = std::int32_t;

    // Answers a handle for Remove.
    Handle Add(Callback callback)
    {
        callbacks_.emplace_back(nextHandle_, std::move(callback));
        return nextHandle_++;
    }
    // A bound member function: object->method(value) on every firing. The object must outlive
    // its callback (remove it in the object's destructor).
    template <typename Object>
    Handle Add(Object* object, void (Object::*method)(Argument))
    {
        return Add([object, method](Argument value) { (object->*method)(value); });
    }
    void Remove(Handle handle)
    {
        for (auto it = callbacks_.begin(); it != callbacks_.end(); ++it)
            if (it->first == handle) {
                callbacks_.erase(it);
                return;
            }
    }
    void Clear() { callbacks_.clear(); }
    std::size_t Count() const { return callbacks_.size(); }

    void Fire(Argument value) const
    {
        if (!enabled_)
            return;
        // A copy, so that a callback may add or remove callbacks (or drop its own) safely.
        const auto callbacks = callbacks_;
        for (const auto& entry : callbacks)
            entry.second(value);
    }
    void operator()(Argument value) const { Fire(value); }

private:
    std::vector<std::pair<Handle, Callback>> callbacks_;
    Handle nextHandle_ = 1;
};
