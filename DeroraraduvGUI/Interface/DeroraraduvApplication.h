// RW Zerodivovav' start-up: names the application for its settings, makes the sessions manager, the
// packet router and the packet server on the port of argument 1, and runs the event loop.
//   no argument, a port that is not a decimal int, a port that cannot be bound, or any error: -1
//   (255 as a process status), with nothing shown
//   the port alone: the "Add DataSources" dialog takes one packet by hand; nothing listens
//   the port and further arguments: the server listens on 127.0.0.1 at the port
// The event loop ends on the "Quit" packet or the user's quit.
#pragma once

#include <QDialog>

#include <string>

class QPlainTextEdit;

class DeroraraduvLoadPacketInputDialog : public QDialog {
    Q_OBJECT
public:
    DeroraraduvLoadPacketInputDialog();
    std::wstring packetText() const;

private:
    QPlainTextEdit* text;
};

int runZerodivovav(int argc, char** argv);
