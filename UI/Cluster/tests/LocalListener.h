// A one-connection TCP peer on 127.0.0.1 for bridge tests: it listens on a free port, accepts the
// companion's connection and writes bytes to it, as the bridge library's departure gate does.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

class LocalListener {
public:
    LocalListener()
    {
        listening = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listening < 0 || ::bind(listening, reinterpret_cast<sockaddr*>(&address), length) != 0
            || ::listen(listening, 1) != 0
            || ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("cannot listen on 127.0.0.1");
        port = ntohs(address.sin_port);
    }
    ~LocalListener()
    {
        closeConnection();
        ::close(listening);
    }
    LocalListener(const LocalListener&) = delete;
    LocalListener& operator=(const LocalListener&) = delete;

    int port = 0;

    // False when nobody connected within the time.
    bool accept(int timeoutMilliseconds = 20000)
    {
        pollfd ready {listening, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMilliseconds) != 1)
            return false;
        connection = ::accept4(listening, nullptr, nullptr, SOCK_CLOEXEC);
        return connection >= 0;
    }
    // Writes everything; false when the peer has gone.
    bool send(const std::string& bytes)
    {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t written = ::send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written <= 0)
                return false;
            sent += std::size_t(written);
        }
        return true;
    }
    void closeConnection()
    {
        if (connection >= 0)
            ::close(connection);
        connection = -1;
    }

private:
    int listening = -1;
    int connection = -1;
};

// A port nothing listens on (just released by this process).
inline int unusedLocalPort()
{
    LocalListener probe;
    return probe.port;
}

inline std::string readWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(file), {});
}
