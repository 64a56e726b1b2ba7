// Times Calltally's two methods beside `samtools mpileup` and `samtools consensus` on one SAM
// file: wall time, MB/s of SAM per pass and peak resident memory of each, and their ratios.
//   CalltallyBench SAM REFERENCE_LENGTH [REPEATS]
// Each program runs REPEATS times (default 3) after one warming read of the file; the fastest
// run counts. Every program runs single-threaded and writes to a scratch folder. Calltally also
// runs under address-space limits that force a windowed run, to show the price of each pass.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

extern char** environ;

namespace {

struct Measure {
    double seconds = 0;
    // Taken from ru_maxrss, which Linux reports in kilobytes.
    long peakKilobytes = 0;
};

// Runs `arguments` with standard output and standard error in the given files.
Measure runOnce(const std::vector<std::string>& arguments, const std::string& outputPath,
                const std::string& errorPath)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both files are truncated at each start, so afterwards they hold the output of the latest run
    // only; passesOf relies on this.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, outputPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errorPath.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // These pointers borrow the strings in arguments, which outlive the spawn. The closing null is
    // what marks the end of the list for posix_spawnp.
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    // The clock starts before the spawn, so process start-up counts in the figure.
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    // The call returns its error number instead of setting errno, hence the throw with error
    // itself. It searches PATH, so plain names such as "samtools" and "prlimit" work.
    int error = posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (error)
        throw std::system_error(error, std::generic_category(), "cannot start " + arguments[0]);
    int status = 0;
    rusage usage{};
    // wait4 reports the usage of this one child, where RUSAGE_CHILDREN would give the largest of
    // all children so far. prlimit replaces itself with the program it starts, so the figure for a
    // limited row is Calltally's own.
    if (wait4(child, &status, 0, &usage) < 0)
        throw std::system_error(errno, std::generic_category(), "wait4");
    const auto end = std::chrono::steady_clock::now();
    // Death by a signal counts as failure too, as does any exit code but 0. The message reads
    // arguments[1], so a command needs at least two entries.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " " + arguments[1] + " failed; see " + errorPath);
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss};
}

// Time and memory are picked separately and may come from different runs: 2.0 s with 100 MB and
// 1.8 s with 90 MB give 1.8 s with 100 MB. The first run is taken unconditionally, since no real
// time would be below the initial 0.
Measure fastestOf(int repeats, const std::vector<std::string>& arguments,
                  const std::string& outputPath, const std::string& errorPath)
{
    Measure best;
    for (int run = 0; run < repeats; ++run) {
        Measure measure = runOnce(arguments, outputPath, errorPath);
        if (run == 0 || measure.seconds < best.seconds)
            best.seconds = measure.seconds;
        best.peakKilobytes = std::max(best.peakKilobytes, measure.peakKilobytes);
    }
    return best;
}

// The number of passes Calltally made, from its allocation line: ceil(length / window).
long passesOf(const std::string& errorPath, long referenceLength)
{
    std::ifstream stream(errorPath);
    const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    const std::string allocated = "Allocated space for ";
    const auto at = text.find(allocated);
    // Without an allocation line the run is taken as a single pass.
    if (at == std::string::npos)
        return 1;
    const long window = std::stol(text.substr(at + allocated.size()));
    // Adding window - 1 rounds the division up: 5,000,000 positions with a window of 1,700,000
    // give 6,699,999 / 1,700,000 = 3 passes. A window of 0 or less would break the division and
    // counts as one pass.
    return window > 0 ? (referenceLength + window - 1) / window : 1;
}

// Reads the whole file and drops the data, leaving it in the system's file cache as far as memory
// allows, so that the first program timed does not pay for the disk.
void warm(const std::string& path)
{
    std::ifstream stream(path, std::ios::binary);
    std::vector<char> chunk(1 << 22);
    // The last, short read fails but still has a count, so gcount keeps the loop going for it; the
    // next read gets nothing and ends it. A file that cannot be opened ends the loop at once.
    while (stream.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || stream.gcount())
        ;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3) {
        std::cerr << "usage: CalltallyBench SAM REFERENCE_LENGTH [REPEATS]\n";
        return 2;
    }
    const std::string sam = argv[1];
    const long referenceLength = std::stol(argv[2]);
    const int repeats = argc > 3 ? std::stoi(argv[3]) : 3;
    // Millions of bytes, not mebibytes. file_size throws if the SAM file is missing, before any
    // program is run.
    const double megabytes = static_cast<double>(std::filesystem::file_size(sam)) / 1e6;
    const auto scratch = std::filesystem::temp_directory_path() / "calltally-bench";
    std::filesystem::create_directories(scratch);
    // All rows share these two files, so whatever is needed from them must be read before the next
    // row runs.
    const std::string out = (scratch / "out").string(), err = (scratch / "err").string();

    struct Row {
        std::string name;
        std::vector<std::string> arguments;
        bool calltally;
        Measure measure;
        // Stays 1 for the samtools rows, whose throughput is then that of a single reading.
        long passes = 1;
    };
    // prlimit takes its limits in bytes: 67108864 is 64 x 1024 x 1024 and 10485760 is 10 x 1024 x
    // 1024. They cap address space, while the memory reported is resident, so the two figures need
    // not agree.
    std::vector<Row> rows = {
        {"Calltally byplurality", {CALLTALLY_EXECUTABLE, "byplurality", argv[2], sam,
                                   (scratch / "consensus.bin").string()}, true, {}},
        {"Calltally byinclusivity", {CALLTALLY_EXECUTABLE, "byinclusivity", argv[2], sam,
                                     (scratch / "consensus.bin").string()}, true, {}},
        // Short of memory: the address-space limits leave room for a third of the window
        // (for a 5 Mb reference), so the SAM file is read three times.
        {"Calltally byplurality, 64 MB", {"prlimit", "--as=67108864", CALLTALLY_EXECUTABLE,
                                          "byplurality", argv[2], sam,
                                          (scratch / "consensus.bin").string()}, true, {}},
        {"Calltally byinclusivity, 10 MB", {"prlimit", "--as=10485760", CALLTALLY_EXECUTABLE,
                                           "byinclusivity", argv[2], sam,
                                           (scratch / "consensus.bin").string()}, true, {}},
        {"samtools mpileup", {"samtools", "mpileup", "--ff", "UNMAP", "-B", "-Q", "0", "-d", "0",
                              sam}, false, {}},
        {"samtools consensus", {"samtools", "consensus", "-a", sam}, false, {}},
        {"samtools consensus -m simple", {"samtools", "consensus", "-a", "-m", "simple", sam},
         false, {}},
    };

    warm(sam);
    for (Row& row : rows) {
        // passesOf must follow directly, while err still holds this row's last run.
        row.measure = fastestOf(repeats, row.arguments, out, err);
        if (row.calltally)
            row.passes = passesOf(err, referenceLength);
        std::cerr << row.name << ": " << row.measure.seconds << " s\n";
    }

    std::printf("SAM %s: %.1f MB, reference %ld positions, fastest of %d runs\n\n", sam.c_str(),
                megabytes, referenceLength, repeats);
    std::printf("%-30s %9s %7s %10s %12s\n", "program", "seconds", "passes", "MB/s/pass",
                "peak RSS MB");
    // Multiplying by the passes gives the rate of reading, not of the whole job: 800 MB read 3
    // times in 12 s is 200 MB/s per pass.
    for (const Row& row : rows)
        std::printf("%-30s %9.2f %7ld %10.1f %12.1f\n", row.name.c_str(), row.measure.seconds,
                    row.passes, megabytes * row.passes / row.measure.seconds,
                    row.measure.peakKilobytes / 1024.0);
    std::printf("\nratios (Calltally / samtools): speed = their seconds / ours, memory = ours / theirs\n");
    // Pairs every Calltally row with every samtools row. Speed above 1 means Calltally was faster,
    // memory below 1 that it used less: 12 s against its 4 s prints x3.00, and its 50 MB against
    // 200 MB prints x0.25.
    for (const Row& ours : rows) {
        if (!ours.calltally)
            continue;
        for (const Row& theirs : rows) {
            if (theirs.calltally)
                continue;
            std::printf("%-30s vs %-30s speed x%6.2f  memory x%6.2f\n", ours.name.c_str(),
                        theirs.name.c_str(), theirs.measure.seconds / ours.measure.seconds,
                        static_cast<double>(ours.measure.peakKilobytes) /
                            static_cast<double>(theirs.measure.peakKilobytes));
        }
    }
    return 0;
}
