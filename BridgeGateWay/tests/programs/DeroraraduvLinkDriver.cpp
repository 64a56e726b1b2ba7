// Drives the RW Zerodivovav link exports through one scripted session and prints what each step
// gave, one line per step. Run from a folder laid out like an installation, so that the program
// started is the stand-in beside it ("../RW Zerodivovav/RW Zerodivovav"). With "--choose-port" it
// only prints the port the link chooses for it, as a second program beside the test's would. With
// "--one-send" it starts RW Zerodivovav, sends one packet and prints the answer, the code and how
// many whole seconds the send took.
#include "BridgeGateWay/DeroraraduvLink.h"
#include "BridgeGateWay/Exports.h"

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--choose-port") {
        std::cout << findAvailableDeroraraduvPort() << "\n";
        return 0;
    }
    if (argc == 2 && std::string(argv[1]) == "--one-send") {
        const int port = findAvailableDeroraraduvPort();
        startDeroraraduv(port);
        const auto sending = std::chrono::steady_clock::now();
        const std::string answer = sendToDeroraraduvWithResponse("hello", port);
        const int code = dllOperationFailed();
        const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - sending);
        std::cout << "answer [" << answer << "] code " << code << " seconds " << took.count() << "\n";
        // The quit ends the one started, whether it answers or not.
        setDontRestartDeroraraduv();
        quitDeroraraduv("Quit", port);
        return 0;
    }
    const int port = findAvailableDeroraraduvPort();
    std::cout << "port " << (port >= 56840 && port <= 56850 ? "in range" : "out of range") << "\n";
    std::cout << "running before " << isDeroraraduvRunning() << "\n";
    startDeroraraduv(port);
    std::cout << "running " << isDeroraraduvRunning() << " code " << dllOperationFailed() << "\n";
    std::cout << "answer " << sendToDeroraraduvWithResponse("hello", port) << "\n";
    startDeroraraduv(port);
    std::cout << "second start code " << dllOperationFailed() << "\n";
    const std::string lost = sendToDeroraraduvWithResponse("Vanish", port);
    std::cout << "lost [" << lost << "] code " << dllOperationFailed() << "\n";
    // The one that vanished is known to have ended: started again at once, without first waiting
    // out the connection attempts to a port where nothing listens.
    // (Its end is seen by the link's own watcher a moment after the lost answer.)
    for (int wait = 0; wait < 200 && vxr::deroraraduv::recordedProcessRuns(); ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const auto restarting = std::chrono::steady_clock::now();
    std::cout << "after restart " << sendToDeroraraduvWithResponse("again", port) << " code " << dllOperationFailed() << "\n";
    const auto restartTook = std::chrono::steady_clock::now() - restarting;
    std::cout << "restarted within 4 s " << (restartTook < std::chrono::seconds(4)) << "\n";
    setDontRestartDeroraraduv();
    quitDeroraraduv("Quit", port);
    std::cout << "running after quit " << isDeroraraduvRunning() << " code " << dllOperationFailed() << "\n";
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    std::cout << "late " << sendToDeroraraduvWithResponse("late", port) << " code " << dllOperationFailed() << "\n";
    setRestartDeroraraduv();
    return 0;
}
