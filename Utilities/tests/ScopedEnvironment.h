// Sets environment variables for one test and puts the old values back afterwards.
#pragma once

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

// Remembers the value each variable had before its first change through set() and writes these
// back in the destructor, so a test may change a variable repeatedly.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    // A copy would restore the same variables a second time.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment()
    {
        for (const auto& [name, value] : saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
    }

    // value std::nullopt unsets the variable.
    void set(const std::string& name, const std::optional<std::string>& value)
    {
        // Saving on a later change would record the test's own value as the old one.
        if (!saved.count(name)) {
            const char* old = std::getenv(name.c_str());
            // An unset variable is kept apart from an empty one, so it is unset again.
            saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name.c_str(), value->c_str(), 1);
        else
            unsetenv(name.c_str());
    }

private:
    std::map<std::string, std::optional<std::string>> saved;
};
