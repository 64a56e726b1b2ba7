// Test helper: runs the NCBI stand-in (ncbi_standin.py) as a real process on 127.0.0.1 and the BLAST
// fixture maker, and points the program's NCBI addresses at the stand-in.
#pragma once

#include "DeroraraduvGUI/Sessions/NcbiServiceAddresses.h"

#include "TemporaryFolder.h"

#include <QByteArray>
#include <QProcess>
#include <QStringList>

#include <gtest/gtest.h>

#include <optional>

#include <stdexcept>
#include <string>

inline std::string standinScript() { return std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/Sessions/tests/ncbi_standin.py"; }

// The fixture folder, made once per test program in a folder of its own (test programs run side by
// side must not write one folder) and removed when the program ends.
inline std::string blastFixture()
{
    static const TemporaryFolder owner;
    static const std::string folder = [] {
        const std::string path = owner / "blast-fixture";
        QProcess maker;
        maker.start("/usr/bin/python3",
            { QString::fromStdString(std::string(RW_SOURCE_DIR) + "/DeroraraduvGUI/Sessions/tests/make_blast_fixture.py"),
                QString::fromStdString(path) });
        if (!maker.waitForFinished(120000) || maker.exitCode() != 0)
            throw std::runtime_error("make_blast_fixture.py failed: " + maker.readAllStandardError().toStdString());
        return path;
    }();
    return folder;
}

class StandinServer {
public:
    explicit StandinServer(const QStringList& arguments)
    {
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start("/usr/bin/python3", QStringList { QString::fromStdString(standinScript()) } + arguments);
        if (!process.waitForStarted(10000))
            throw std::runtime_error("the stand-in server did not start");
        while (!process.canReadLine()) {
            if (!process.waitForReadyRead(20000))
                throw std::runtime_error("the stand-in server printed no port");
        }
        const QByteArray line = process.readLine().trimmed();
        if (!line.startsWith("PORT "))
            throw std::runtime_error("unexpected stand-in output: " + line.toStdString());
        serverPort = line.mid(5).toInt();
    }
    ~StandinServer()
    {
        if (savedAddresses)
            NcbiServiceAddresses::current() = *savedAddresses;
        // Asked to end first, so that it removes its temporary folder; killed if it does not.
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished(5000);
        }
    }

    int port() const { return serverPort; }
    std::string root(const char* scheme = "http") const
    {
        return std::string(scheme) + "://127.0.0.1:" + std::to_string(serverPort) + "/";
    }
    // Points the program's NCBI addresses at this server.
    void useForNcbi(const char* scheme = "http")
    {
        if (!savedAddresses)
            savedAddresses = NcbiServiceAddresses::current();
        NcbiServiceAddresses::current().blastRoot = root(scheme);
        NcbiServiceAddresses::current().webRoot = root(scheme);
    }

private:
    QProcess process;
    int serverPort = 0;
    std::optional<NcbiServiceAddresses> savedAddresses;
};
