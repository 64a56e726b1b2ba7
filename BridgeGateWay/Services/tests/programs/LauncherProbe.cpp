// A program the launcher tests start as a real child. The first argument says what to do:
//   exit N          exit with status N
//   report FILE     write its working folder, environment size and open descriptors to FILE
//   sleep SECONDS   sleep (a long run to cancel)
//   family FILE     start a grandchild that sleeps, write the grandchild's id to FILE, then sleep
//   version TEXT    print TEXT on standard output
//   signal          kill itself with SIGTERM
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

int main(int argc, char** argv)
{
    const std::string what = argc > 1 ? argv[1] : "";
    if (what == "exit")
        return std::atoi(argv[2]);
    if (what == "report") {
        std::ostringstream out; // the report file is opened only after the descriptors are listed
        char folder[4096];
        out << "cwd " << (::getcwd(folder, sizeof folder) ? folder : "?") << "\n";
        int environmentSize = 0;
        for (char** entry = environ; entry && *entry; ++entry)
            ++environmentSize;
        out << "environment " << environmentSize << "\n";
        out << "descriptors";
        if (DIR* open = ::opendir("/proc/self/fd")) {
            const int own = ::dirfd(open);
            while (dirent* entry = ::readdir(open)) {
                const std::string name = entry->d_name;
                if (name != "." && name != ".." && std::atoi(name.c_str()) != own)
                    out << " " << name;
            }
            ::closedir(open);
        }
        out << "\n";
        std::ofstream(argv[2]) << out.str();
        return 0;
    }
    if (what == "sleep") {
        std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
        return 0;
    }
    if (what == "family") {
        const pid_t grandchild = ::fork();
        if (grandchild == 0) {
            std::this_thread::sleep_for(std::chrono::seconds(60));
            ::_exit(0);
        }
        std::ofstream(argv[2]) << grandchild << "\n";
        std::this_thread::sleep_for(std::chrono::seconds(60));
        return 0;
    }
    if (what == "version") {
        std::cout << argv[2];
        return 0;
    }
    if (what == "signal")
        ::raise(SIGTERM);
    return 99;
}
