// The listening socket, the guarded accept and the item writer of the companion link.
#include "BridgeGateWay/DepartureGate.h"

#include "BridgeGateWay/BridgeItems.h"
#include "BridgeGateWay/Services/PlatformHelpers.h"

#include <boost/system/system_error.hpp>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <netinet/in.h>
#include <ostream>
#include <poll.h>
#include <sstream>
#include <streambuf>
#include <sys/socket.h>
#include <unistd.h>

namespace {

boost::system::system_error systemError(int error, const char* what)
{
    return boost::system::system_error(boost::system::error_code(error, boost::system::system_category()), what);
}

class Descriptor {
public:
    explicit Descriptor(int descriptor = -1) : descriptor(descriptor) { }
    ~Descriptor() { reset(); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor; }
    int release()
    {
        const int released = descriptor;
        descriptor = -1;
        return released;
    }
    void reset(int replacement = -1)
    {
        if (descriptor >= 0)
            ::close(descriptor);
        descriptor = replacement;
    }

private:
    int descriptor;
};

// An output buffer onto a connected socket that sends with MSG_NOSIGNAL, so that a peer that has
// gone away fails the write instead of killing the application.
class SocketWriteBuffer : public std::streambuf {
public:
    explicit SocketWriteBuffer(int socket) : socket(socket) { setp(buffer, buffer + sizeof buffer); }

protected:
    int_type overflow(int_type c) override
    {
        if (!drain())
            return traits_type::eof();
        if (!traits_type::eq_int_type(c, traits_type::eof())) {
            *pptr() = traits_type::to_char_type(c);
            pbump(1);
        }
        return traits_type::not_eof(c);
    }
    int sync() override { return drain() ? 0 : -1; }

private:
    bool drain()
    {
        const char* next = pbase();
        while (next < pptr()) {
            const ssize_t sent = ::send(socket, next, std::size_t(pptr() - next), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR)
                continue;
            if (sent <= 0)
                return false;
            next += sent;
        }
        setp(buffer, buffer + sizeof buffer);
        return true;
    }

    int socket;
    char buffer[16384];
};

// The inode of the TCP socket whose local end is localPort and remote end remotePort, both on
// 127.0.0.1, from the kernel's connection table; 0 when there is none.
unsigned long loopbackSocketInode(int localPort, int remotePort)
{
    std::ifstream table("/proc/net/tcp");
    std::string line;
    std::getline(table, line); // column titles
    char wantedLocal[32];
    char wantedRemote[32];
    std::snprintf(wantedLocal, sizeof wantedLocal, "0100007F:%04X", localPort);
    std::snprintf(wantedRemote, sizeof wantedRemote, "0100007F:%04X", remotePort);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
        unsigned long inode = 0;
        fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >> timeout >> inode;
        if (local == wantedLocal && remote == wantedRemote)
            return inode;
    }
    return 0;
}

// Whether process `owner` holds the socket with that inode among its open descriptors.
bool processHoldsSocket(pid_t owner, unsigned long inode)
{
    if (inode == 0)
        return false;
    const std::string folder = "/proc/" + std::to_string(owner) + "/fd";
    DIR* descriptors = ::opendir(folder.c_str());
    if (!descriptors)
        return false;
    const std::string wanted = "socket:[" + std::to_string(inode) + "]";
    bool found = false;
    while (dirent* entry = ::readdir(descriptors)) {
        char target[64];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
        if (length > 0 && std::string(target, std::size_t(length)) == wanted) {
            found = true;
            break;
        }
    }
    ::closedir(descriptors);
    return found;
}

} // namespace

class DepartureGate::Impl {
public:
    explicit Impl(const AddressAndPort& address)
    {
        sockaddr_in endpoint {};
        endpoint.sin_family = AF_INET;
        endpoint.sin_port = htons(std::uint16_t(address.port));
        if (address.port < 0 || address.port > 65535 || ::inet_pton(AF_INET, address.host.c_str(), &endpoint.sin_addr) != 1)
            throw systemError(EINVAL, "not an IPv4 address and port");
        listener.reset(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        if (listener.get() < 0)
            throw systemError(errno, "socket");
        // The connection of an earlier session on this port lingers in TIME_WAIT for a minute
        // after its stop; without this, each start and stop took a port of the range out of use
        // and eleven cycles in a minute would use up the default range. A port another
        // socket listens on stays refused.
        const int reuse = 1;
        if (::setsockopt(listener.get(), SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse) != 0)
            throw systemError(errno, "setsockopt");
        if (::bind(listener.get(), reinterpret_cast<sockaddr*>(&endpoint), sizeof endpoint) != 0)
            throw systemError(errno, "bind");
        if (::listen(listener.get(), 128) != 0)
            throw systemError(errno, "listen");
        const linger noLinger { 0, 0 };
        if (::setsockopt(listener.get(), SOL_SOCKET, SO_LINGER, &noLinger, sizeof noLinger) != 0)
            throw systemError(errno, "setsockopt");
        bound = address;
    }

    void start(ChildProcess& companion, std::chrono::milliseconds timeout)
    {
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (companion.hasExited())
                throw systemError(ECHILD, "CorvantServer ended before it connected");
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                throw systemError(ETIMEDOUT, "CorvantServer did not connect");
            // Short waits, so that a companion that dies at start is noticed at once.
            pollfd waiting { listener.get(), POLLIN, 0 };
            const int ready = ::poll(&waiting, 1, int(std::min<long>(left.count(), 50)));
            if (ready < 0 && errno != EINTR)
                throw systemError(errno, "poll");
            if (ready <= 0)
                continue;
            sockaddr_in peer {};
            socklen_t peerLength = sizeof peer;
            Descriptor accepted(::accept4(listener.get(), reinterpret_cast<sockaddr*>(&peer), &peerLength, SOCK_CLOEXEC));
            if (accepted.get() < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == ECONNABORTED)
                    continue;
                throw systemError(errno, "accept");
            }
            // Only the process we launched may receive items: anyone else on this machine could
            // otherwise connect first and read what the user opens.
            const unsigned long inode = loopbackSocketInode(ntohs(peer.sin_port), bound.port);
            if (!processHoldsSocket(companion.processId(), inode))
                continue; // the stranger's connection closes with `accepted`
            const int sendBuffer = 65536;
            if (::setsockopt(accepted.get(), SOL_SOCKET, SO_SNDBUF, &sendBuffer, sizeof sendBuffer) != 0)
                throw systemError(errno, "setsockopt");
            connection.reset(accepted.release());
            stream = std::make_unique<SocketWriteBuffer>(connection.get());
            return;
        }
    }

    void send(const BridgeItem& item)
    {
        if (!stream)
            throw SocketCommFailure();
        try {
            std::ostream out(stream.get());
            writeBridgeItem(out, item);
            // The archive flushes as it closes; a failure there would otherwise only show at the
            // next item: report it for this one.
            out.flush();
            if (!out)
                throw SocketCommFailure();
        } catch (const std::exception&) {
            stream.reset();
            connection.reset();
            throw SocketCommFailure();
        }
    }

    AddressAndPort addressAndPort() const { return bound; }

private:
    Descriptor listener;
    Descriptor connection;
    std::unique_ptr<SocketWriteBuffer> stream;
    AddressAndPort bound;
};

DepartureGate::DepartureGate(const AddressAndPortRange& candidates)
{
    boost::system::error_code lastError;
    for (const AddressAndPort address : candidates) {
        try {
            impl = std::make_unique<Impl>(address);
            return;
        } catch (const boost::system::system_error& error) {
            lastError = error.code();
        }
    }
    throw boost::system::system_error(lastError, "no port of the range could be opened");
}

DepartureGate::~DepartureGate() = default;

void DepartureGate::start(ChildProcess& companion, std::chrono::milliseconds timeout)
{
    impl->start(companion, timeout);
}

void DepartureGate::send(const BridgeItem& item)
{
    impl->send(item);
}

AddressAndPort DepartureGate::addressAndPort() const
{
    return impl->addressAndPort();
}
