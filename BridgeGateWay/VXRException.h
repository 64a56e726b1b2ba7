// The companion link's own failures. Each reports its failure code through type(); the session
// keeps that number and nothing else (Readweaver shows its own text for the code).
#pragma once

#include <exception>
#include <string>

class VXRException : public std::exception {
public:
    virtual int type() const = 0;
    virtual std::string exceptionMessage() const = 0;
    const char* what() const noexcept override { return "bridge failure"; }
};

// 2: the preference CorvantPortInterval was unusable and has been reset to the default.
class PortRangePreferenceFailure : public VXRException {
public:
    int type() const override { return 2; }
    std::string exceptionMessage() const override;
};

// 4: CorvantServer could not be started.
class LaunchFailure : public VXRException {
public:
    int type() const override { return 4; }
    std::string exceptionMessage() const override;
};

// 5: writing an item to CorvantServer failed.
class SocketCommFailure : public VXRException {
public:
    int type() const override { return 5; }
    std::string exceptionMessage() const override;
};

// 6: no listening socket on the port range, or CorvantServer's connection never came.
class SocketCreationFailure : public VXRException {
public:
    int type() const override { return 6; }
    std::string exceptionMessage() const override;
    // The support telephone number the message names; a product setting.
    static std::string supportTelephone();
};
