// systemErrorText: the system's message table.
#include <windows.h>

#include "common/ErrorText.h"

std::string systemErrorText(std::uint32_t code) {
    char* buffer = nullptr;
    // The system allocates the text (freed below) and ends it in CR LF, which a log line must
    // not hold.
    const DWORD length = ::FormatMessageA(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    std::string text = length != 0 && buffer ? std::string(buffer, length) : std::string();
    if (buffer) ::LocalFree(buffer);
    for (char& c : text)
        if (c == '\r' || c == '\n') c = ' ';
    while (!text.empty() && text.back() == ' ') text.pop_back();
    if (text.empty()) text = "Unknown error";
    return text + " (" + std::to_string(code) + ")";
}
