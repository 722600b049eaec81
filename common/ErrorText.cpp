// Texts of the top-level error reports.
#include "common/ErrorText.h"

#include "common/FileException.h"

std::string winErrorText(const char* message, std::uint32_t code) {
    // The report prints the code as a signed number, so 0x80004005 reads -2147467259.
    std::string text = message ? message : "";
    text += ", Error ";
    text += std::to_string(static_cast<std::int32_t>(code));
    return text;
}

std::string fileErrorText(FileErrorKind kind, const std::string& path) {
    std::string text = fileErrorKindText(kind);
    text += ": \"";
    text += path;
    text += '"';
    return text;
}
