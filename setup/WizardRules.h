// Text rules of the wizard and its checks that need no Windows call: message placeholders,
// folder parts of paths, the folder a browse gives, the Start page's summary, quoting program
// paths. Built into setup_portable, so they also run natively.
#pragma once

#include <cstdint>
#include <string>

namespace wizard {

// text with the first occurrence of placeholder replaced by value. A plain search: the text is
// never used as a format, and the value is not searched again.
std::string replaceFirst(const std::string& text, const std::string& placeholder,
                         const std::string& value);

// The part of path before its last backslash; empty when it has none.
std::string folderPart(const std::string& path);

// The path inside a command text that may begin with a double quote: the text without its
// first and last characters when it begins with one, else the whole text.
std::string unquotedProgram(const std::string& command);

// The target folder after browsing to folder: folder, a backslash unless it ends with one, and
// the default directory name. "D:\" + Tool gives D:\Tool, "D:\Apps" gives D:\Apps\Tool.
std::string browsedTarget(const std::string& folder, const std::string& directoryName);

// The Start page's summary: the two headings, each followed by its value on an indented line.
std::string startSummary(const std::string& folderHeading, const std::string& appDir,
                         const std::string& groupHeading, const std::string& programGroup);

// A space value as the TargetDirectory page shows it: the decimal number and " KB".
std::string kilobytesText(std::uint64_t kilobytes);

}  // namespace wizard
