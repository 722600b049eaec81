// A stand-in program for the setup tests: the readme viewer, the application, the registered
// uninstaller and BeforeInstall. It appends one line per event to helper.log beside itself.
//
//   helper view <document>   "view-start <document>", waits until <document>.close exists,
//                             then "view-end"
//   helper <anything else>   "run <arguments> | cwd=<current folder>"
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string ownFolder() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p = path;
    return p.substr(0, p.rfind('\\'));
}

void logLine(const std::string& line) {
    const std::string log = ownFolder() + "\\helper.log";
    if (FILE* f = std::fopen(log.c_str(), "ab")) {
        std::fprintf(f, "%s\r\n", line.c_str());
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "view") {
        const std::string document = argv[2];
        logLine("view-start " + document);
        const std::string closeFile = document + ".close";
        for (int i = 0;
             i < 3000 && GetFileAttributesA(closeFile.c_str()) == INVALID_FILE_ATTRIBUTES; ++i)
            Sleep(10);
        logLine("view-end");
        return 0;
    }
    std::string arguments;
    for (int i = 1; i < argc; ++i) arguments += (i > 1 ? " " : "") + std::string(argv[i]);
    char cwd[MAX_PATH] = {};
    GetCurrentDirectoryA(MAX_PATH, cwd);
    logLine("run " + arguments + " | cwd=" + cwd);
    return 0;
}
