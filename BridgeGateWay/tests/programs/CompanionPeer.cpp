// A stand-in for CorvantServer's end of the companion link, for the link's tests. It takes the one
// argument "-readweavernetwork=<host>:<port>", reads what to do from the file "peer-mode" in its
// working folder (its own folder), and records what it receives in "received.log" there:
//   normal   connect, read items until the exit item, exit 0
//   late     wait 300 ms, then as normal
//   twice    open a second connection after the first, then as normal on the first
//   exit     exit at once with status 3, never connecting
//   never    wait 30 s without connecting
#include "PlainBoostItems.h"

#include <arpa/inet.h>
#include <chrono>
#include <cstring>
#include <fstream>
#include <istream>
#include <netinet/in.h>
#include <streambuf>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

class SocketReadBuffer : public std::streambuf {
public:
    explicit SocketReadBuffer(int socket) : socket(socket) { }

protected:
    int_type underflow() override
    {
        const ssize_t count = ::recv(socket, buffer, sizeof buffer, 0);
        if (count <= 0)
            return traits_type::eof();
        setg(buffer, buffer, buffer + count);
        return traits_type::to_int_type(buffer[0]);
    }

private:
    int socket;
    char buffer[4096];
};

int connectTo(const std::string& host, int port)
{
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_port = htons(std::uint16_t(port));
    ::inet_pton(AF_INET, host.c_str(), &address.sin_addr);
    if (::connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return socket;
}

} // namespace

int main(int argc, char** argv)
{
    std::ofstream log("received.log", std::ios::app);
    log << "argc " << argc << "\n";
    if (argc != 2)
        return 2;
    const std::string argument = argv[1];
    log << "arg " << argument << "\n";
    log << "environment " << (environ && environ[0] ? "set" : "empty") << "\n";
    log.flush();
    std::string mode = "normal";
    std::ifstream("peer-mode") >> mode;

    if (mode == "exit")
        return 3;
    if (mode == "never") {
        std::this_thread::sleep_for(std::chrono::seconds(30));
        return 0;
    }
    if (mode == "late")
        std::this_thread::sleep_for(std::chrono::milliseconds(300));

    const std::string prefix = "-readweavernetwork=";
    const std::string address = argument.substr(prefix.size());
    const std::size_t colon = address.find(':');
    const std::string host = address.substr(0, colon);
    const int port = std::stoi(address.substr(colon + 1));
    const int socket = connectTo(host, port);
    if (socket < 0)
        return 4;
    int second = -1;
    if (mode == "twice")
        second = connectTo(host, port);

    SocketReadBuffer buffer(socket);
    std::istream stream(&buffer);
    std::string report;
    const bool read = plain::readItems(stream, report);
    log << report;
    log.flush();
    ::close(socket);
    if (second >= 0)
        ::close(second);
    return read ? 0 : 5;
}
