// The sub-commands of setupkit. Each takes the arguments after its name, writes its report to
// out and its usage errors to err, and returns the program's exit code.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace setupkit {

using Arguments = std::vector<std::string>;

// check FOLDER: 0 clean, 1 warnings only, 2 errors (3: the folder cannot be read at all).
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err);
// explain FOLDER [--lang NAME] [--list]: what a default installation does, and what removal
// takes away; --list prints one line per predicted file, folder, key and shortcut instead.
int runExplain(const Arguments& args, std::ostream& out, std::ostream& err);
// pack [--time SECONDS] [--single-file NAME.exe] [--sign ...] STAGING FOLDER: setup.zip, the
// file records, the setup folder's own files, the single file and the signatures from a
// staging folder; 0 when written, 2 when something was refused (nothing written).
int runPack(const Arguments& args, std::ostream& out, std::ostream& err);

// Exit code for a command line that names no known command or lacks an argument.
constexpr int kUsageError = 64;

}  // namespace setupkit
