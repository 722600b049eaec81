// Prints how setup.log's two ends grow with the section size; run by hand, not a test.
// Adding must stay constant per entry (no scan of the section for repeats) and reading every
// line must stay linear (no rescan from the header per index).
#include "install/log/InstallLog.h"
#include "install/log/LogReader.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace {

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    std::printf("%10s %14s %14s %14s %14s\n", "entries", "add us/entry", "render ms", "load ms",
                "lines us/line");
    for (int n : {1000, 10000, 100000}) {
        InstallLog log("C:\\Program Files\\Pebrix", false);
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < n; ++i)
            log.add(LogKind::File,
                    "C:\\Program Files\\Pebrix\\data\\file" + std::to_string(i) + ".bin");
        for (int i = 0; i < n; i += 10)  // repeats, dropped
            log.add(LogKind::File,
                    "C:\\Program Files\\Pebrix\\data\\file" + std::to_string(i) + ".bin");
        const double add = secondsSince(start) / (n + n / 10) * 1e6;

        start = std::chrono::steady_clock::now();
        const std::string text = log.render();
        const double render = secondsSince(start) * 1e3;

        start = std::chrono::steady_clock::now();
        LogReader reader;
        reader.load(text);
        const double load = secondsSince(start) * 1e3;

        start = std::chrono::steady_clock::now();
        const std::size_t count = reader.count("APPFILES");
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < count; ++i) bytes += reader.line("APPFILES", i, true).size();
        const double lines = secondsSince(start) / count * 1e6;
        if (count != static_cast<std::size_t>(n) + 1 || bytes == 0) return 1;
        std::printf("%10d %14.3f %14.2f %14.2f %14.3f\n", n, add, render, load, lines);
    }
    return 0;
}
