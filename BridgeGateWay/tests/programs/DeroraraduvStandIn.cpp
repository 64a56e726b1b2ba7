// A stand-in for RW Zerodivovav in the link tests: started as "<exe> <port> c:\data Individual", it
// serves the packet link on 127.0.0.1:<port> and records each start in "launches" beside itself.
// Answers: "Quit" -> "Bye" and the program ends; "Vanish" -> the program ends without answering;
// anything else -> "ok:" and the packet.
#include "DeroraraduvGUI/Packets/PacketFrame.h"
#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc != 4 || std::string(argv[2]) != "c:\\data" || std::string(argv[3]) != "Individual")
        return 2;
    const std::string self = argv[0];
    std::ofstream(self.substr(0, self.rfind('/') + 1) + "launches", std::ios::app) << ::getpid() << " " << argv[1] << "\n";
    ReadweaverToDeroraraduvCommConfig config;
    config.port = std::stoi(argv[1]);
    config.answerPollInterval = std::chrono::milliseconds(20);
    auto server = std::make_shared<ReadweaverToDeroraraduvCommServer>(config);
    std::atomic<bool> quitting { false };
    server->listen([&](const std::wstring& wide) {
        const std::string packet = DeroraraduvPacket::narrow(wide);
        if (packet == "Vanish")
            ::_exit(0);
        if (packet == "Quit") {
            server->setReturnMessage("Bye");
            quitting = true;
            return;
        }
        server->setReturnMessage("ok:" + packet);
    });
    server->start();
    while (!quitting)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ::_exit(0);
}
