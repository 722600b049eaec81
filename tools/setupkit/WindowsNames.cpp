// File names Windows refuses or changes.
#include "tools/setupkit/WindowsNames.h"

namespace setupkit {

namespace {

char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// COM and LPT take a digit or, in Windows-1252, a superscript one, two or three.
bool isPortDigit(char c) {
    const unsigned char u = static_cast<unsigned char>(c);
    return (c >= '0' && c <= '9') || u == 0xB9 || u == 0xB2 || u == 0xB3;
}

bool isDeviceName(const std::string& name) {
    // The device is named by what comes before the first dot, blanks at its end not counted:
    // "nul.txt" and "NUL .log" open the device too.
    std::string base = name.substr(0, name.find('.'));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    std::string upper;
    for (char c : base) upper += upperAscii(c);
    if (upper == "CON" || upper == "PRN" || upper == "AUX" || upper == "NUL") return true;
    return upper.size() == 4 &&
           (upper.compare(0, 3, "COM") == 0 || upper.compare(0, 3, "LPT") == 0) &&
           isPortDigit(upper[3]);
}

}  // namespace

std::string forbiddenNameProblem(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return std::string();
    if (isDeviceName(name))
        return "\"" + name +
               "\" is a device name for Windows, so no file of that name can be created (it "
               "opens the device); rename it";
    if (name.back() == '.' || name.back() == ' ')
        return "\"" + name + "\" ends in " + (name.back() == '.' ? "a dot" : "a blank") +
               ", which Windows cuts off, so the file would get another name; rename it";
    return std::string();
}

std::string forbiddenDestinationProblem(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::string problem = forbiddenNameProblem(name);
    if (!problem.empty()) return problem;
    std::size_t begin = 0;
    while (slash != std::string::npos && begin < slash) {
        std::size_t end = path.find_first_of("/\\", begin);
        const std::string part = path.substr(begin, end - begin);
        if (isDeviceName(part)) return forbiddenNameProblem(part);
        begin = end + 1;
    }
    return std::string();
}

std::string forbiddenPathProblem(const std::string& path) {
    std::size_t begin = 0;
    while (begin <= path.size()) {
        std::size_t end = path.find_first_of("/\\", begin);
        if (end == std::string::npos) end = path.size();
        const std::string problem = forbiddenNameProblem(path.substr(begin, end - begin));
        if (!problem.empty()) return problem;
        begin = end + 1;
    }
    return std::string();
}

}  // namespace setupkit
