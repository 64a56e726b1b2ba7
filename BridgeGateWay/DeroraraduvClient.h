// libVXRBridge's side of one packet exchange with RW Zerodivovav: connect to 127.0.0.1:port, write
// one framed packet, read the one framed answer, close. One connection at a time in the process:
// the socket is shared by every client object.
//
// Beyond the written design, the answer read has a time-out (answerTimeout), and a lost answer
// (time-out, connection ended before a whole frame, refused length) is told apart from an empty
// one: receiveAnswer still returns true, and answerWasLost() says which it was.
#pragma once

#include "DeroraraduvGUI/Packets/ReadweaverToDeroraraduvCommServer.h"

#include <chrono>
#include <string>

class ReadweaverToDeroraraduvCommClient {
public:
    static constexpr std::chrono::milliseconds defaultAnswerTimeout { 300000 };

    explicit ReadweaverToDeroraraduvCommClient(const ReadweaverToDeroraraduvCommConfig& config,
        std::chrono::milliseconds answerTimeout = defaultAnswerTimeout);

    // A new connection to 127.0.0.1:port, replacing the process's current one.
    bool connect();
    // False when no open socket exists; otherwise receiveAnswer's result. A failed write throws
    // boost::system::system_error.
    bool send(const char* packet, std::string& answer);
    // Writes the packet, then reads the answer and drops it; whether the packet was written.
    bool send(const char* packet);
    // False only when no open socket exists; then closes the connection.
    bool receiveAnswer(std::string& answer);
    bool isConnected() const;
    bool answerWasLost() const { return lost; }

private:
    ReadweaverToDeroraraduvCommConfig config;
    std::chrono::milliseconds answerTimeout;
    bool lost = false;
};
