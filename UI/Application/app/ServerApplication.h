// CorvantServer's application object: started by the bridge with the one argument
// "-readweavernetwork=host:port", it builds the server cluster (whose arrival gate connects back
// to that address) and appends the address to the About text.
#pragma once

#include "UI/Application/app/ReadweaverApplication.h"

#include <string>

class ServerApplication : public ReadweaverApplication {
public:
    // Throws std::runtime_error("bad arg") for a malformed argument, before any window system
    // connection is made.
    ServerApplication(int& argc, char** argv);

    QString aboutText() const override;

private:
    std::string addressText;
};
