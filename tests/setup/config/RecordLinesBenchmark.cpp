// Times reading every record line of sections of 1,000, 10,000 and 100,000 lines, to show that
// record reading grows linearly with the section (not a test: it prints, it does not judge).
#include "setup/config/IniDocument.h"

#include <chrono>
#include <cstdio>
#include <string>

int main() {
    for (std::size_t count : {1000u, 10000u, 100000u}) {
        std::string text = "[GENERAL_INFO]\r\nProductName=Bench\r\n[APPLICATION_FILES]\r\n";
        for (std::size_t i = 0; i < count; ++i) {
            text += "bin\\file" + std::to_string(i) + ".dat,%AppDir%\\file" + std::to_string(i) +
                    ".dat,1,0,0\r\n";
        }
        const auto start = std::chrono::steady_clock::now();
        const IniDocument doc(text);
        std::size_t bytes = 0;
        std::string line;
        for (std::size_t i = 0; i < doc.sectionLineCount("APPLICATION_FILES"); ++i) {
            doc.sectionLine("APPLICATION_FILES", i, line);
            bytes += line.size();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        std::printf("%7zu lines: %9.2f ms (%zu bytes read, %.3f us per line)\n", count, ms, bytes,
                    ms * 1000.0 / static_cast<double>(count));
    }
    return 0;
}
