// What a request to a web service asks for: the address of its query. The web searches derive
// from it; the browser launcher (Path.h) shows the address it gives.
#pragma once

#include <string>

class AppContext {
public:
    AppContext() = default;
    virtual ~AppContext() = default;
    virtual std::string RequestText() = 0;
};
