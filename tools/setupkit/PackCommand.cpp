// setupkit pack STAGING FOLDER: makes a setup folder's setup.zip and its file records from a
// staging folder, and places the files the setup folder itself holds.
#include "tools/setupkit/Commands.h"
#include "setup/config/IniDocument.h"
#include "tools/setupkit/PackList.h"
#include "tools/setupkit/RecordSections.h"
#include "tools/setupkit/SingleFile.h"
#include "tools/setupkit/Windows1252.h"
#include "tools/setupkit/ZipWriter.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace setupkit {

namespace {

struct StagedFile {
    std::string path;    // UTF-8, '/' between folders, relative to the staging folder
    std::string member;  // the Windows-1252 name setup sees
    PackOptions options;
    std::string data;  // as it will be written (converted when marked as text)
};

bool readFile(const fs::path& path, std::string& data) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    data = buffer.str();
    return !in.bad();
}

// Writes beside the target and renames, so an interrupted pack never leaves half a file.
bool writeFile(const fs::path& path, const std::string& data) {
    const fs::path temporary = path.string() + ".pack-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) return false;
    }
    std::error_code error;
    fs::rename(temporary, path, error);
    if (error) fs::remove(temporary, error);
    return !error;
}

// Seconds since 1970 of a file's last write.
std::int64_t lastWriteSeconds(const fs::path& path) {
#ifdef _WIN32
    // C++17 has no conversion between the file clock and the system clock; the offset between
    // the two clocks "now" gives it to well under a second.
    const auto written = fs::last_write_time(path);
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            written - fs::file_time_type::clock::now());
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
#else
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_mtime);
#endif
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Why setup could not carry this member name, or empty when it can.
std::string nameProblem(const std::string& path, std::string& member) {
    ConversionProblem problem;
    if (!utf8ToWindows1252(path, member, problem))
        return "the name cannot be a member name: " + problem.what;
    if (member.find(',') != std::string::npos)
        return "the name holds a comma, which ends a field of setup's file records; rename it";
    if (member.find('%') != std::string::npos)
        return "the name holds a %, which setup takes for the start of a %NAME% reference in "
               "its records; rename it";
    for (char c : member) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 0x20 || std::string("\\:*?\"<>|").find(c) != std::string::npos)
            return std::string("the name holds the character ") +
                   (u < 0x20 ? "with code " + std::to_string(u) : "'" + std::string(1, c) + "'") +
                   ", which Windows does not allow in file names; rename it";
    }
    return std::string();
}

std::string fieldProblem(const std::string& what, const std::string& utf8, std::string& out) {
    ConversionProblem problem;
    if (!utf8ToWindows1252(utf8, out, problem)) return what + ": " + problem.what;
    if (out.find(',') != std::string::npos)
        return what + " \"" + utf8 + "\" holds a comma, which ends a field of setup's records";
    return std::string();
}

std::string backslashed(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

const char* sectionFolder(FileSection section) {
    switch (section) {
    case FileSection::Shared: return "%CommonFiles%";
    case FileSection::System: return "%WinSysDir%";
    default: return "%AppDir%";
    }
}

const char* sectionName(FileSection section) {
    switch (section) {
    case FileSection::Shared: return "SHARED_FILES";
    case FileSection::System: return "SYSTEM_FILES";
    default: return "APPLICATION_FILES";
    }
}

bool inArchive(const StagedFile& file) { return file.options.placement != Placement::SetupFolder; }
bool inSetupFolder(const StagedFile& file) { return file.options.placement != Placement::Archive; }

// The folder records: %AppDir% and every level below it that an application file lands in,
// parents first, so removal (newest first) takes children before their parents.
std::vector<std::string> folderRecords(const std::vector<std::string>& destinations) {
    std::vector<std::string> folders;
    const std::string root = "%AppDir%";
    for (const std::string& destination : destinations) {
        if (destination.compare(0, root.size() + 1, root + "\\") != 0) continue;
        folders.push_back(root);
        for (std::size_t slash = destination.find('\\', root.size() + 1);
             slash != std::string::npos; slash = destination.find('\\', slash + 1))
            folders.push_back(destination.substr(0, slash));
    }
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

struct Request {
    fs::path staging;
    fs::path folder;
    bool timeGiven = false;
    std::int64_t time = 0;
    std::string singleFile;  // --single-file: the program to write; empty for none
    SigningKey signing;
};

bool readSeconds(const std::string& text, std::int64_t& seconds) {
    if (text.empty()) return false;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    seconds = value;
    return true;
}

int usage(std::ostream& err, const std::string& why) {
    err << "setupkit pack: " << why << "\n"
        << "usage: setupkit pack [--time SECONDS] [--single-file NAME.exe]\n"
        << "                     [--sign CERTIFICATE --key KEY | --sign PKCS12] [--pass-file "
           "FILE]\n"
        << "                     STAGING FOLDER\n";
    return kUsageError;
}

}  // namespace

int runPack(const Arguments& args, std::ostream& out, std::ostream& err) {
    Request request;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--time") {
            if (i + 1 == args.size() || !readSeconds(args[i + 1], request.time))
                return usage(err, "--time needs the packing time in seconds since 1970");
            request.timeGiven = true;
            ++i;
        } else if (args[i] == "--single-file" || args[i] == "--sign" || args[i] == "--key" ||
                   args[i] == "--pass-file") {
            if (i + 1 == args.size() || args[i + 1].empty())
                return usage(err, args[i] + " needs a file name");
            std::string& value = args[i] == "--single-file" ? request.singleFile
                                 : args[i] == "--sign"      ? request.signing.certificate
                                 : args[i] == "--key"       ? request.signing.key
                                                            : request.signing.passFile;
            value = args[++i];
        } else {
            positional.push_back(args[i]);
        }
    }
    if (positional.size() != 2) return usage(err, "it takes a staging folder and a setup folder");
    if (!request.singleFile.empty() && !singleFileNameProblem(request.singleFile).empty())
        return usage(err, singleFileNameProblem(request.singleFile));
    if (!request.signing.wanted() &&
        (!request.signing.key.empty() || !request.signing.passFile.empty()))
        return usage(err, "--key and --pass-file go with --sign");
    request.staging = fs::u8path(positional[0]);
    request.folder = fs::u8path(positional[1]);
    std::error_code error;
    if (!fs::is_directory(request.staging, error))
        return usage(err, "the staging folder \"" + positional[0] + "\" does not exist");
    if (!request.timeGiven) {
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
            request.timeGiven = readSeconds(epoch, request.time);
    }

    std::vector<std::string> problems;
    auto complain = [&problems](const std::string& where, const std::string& what) {
        problems.push_back(where + ": " + what);
    };

    PackList list;
    const fs::path listPath = request.staging / kPackListName;
    if (fs::exists(listPath, error)) {
        std::string text;
        if (!readFile(listPath, text)) {
            complain(kPackListName, "cannot be read");
        } else {
            std::vector<std::string> listProblems;
            list = PackList::parse(text, listProblems);
            for (const std::string& problem : listProblems) complain(kPackListName, problem);
        }
    }

    std::vector<StagedFile> files;
    std::int64_t newest = 0;
    for (fs::recursive_directory_iterator it(request.staging, error), end; !error && it != end;
         it.increment(error)) {
        const std::string path = it->path().lexically_relative(request.staging).generic_u8string();
        if (it->is_directory(error)) continue;
        if (path == kPackListName) continue;
        if (!it->is_regular_file(error)) {
            complain(path, "is not a plain file (a broken link?); pack takes files only");
            continue;
        }
        StagedFile file;
        file.path = path;
        newest = std::max(newest, lastWriteSeconds(it->path()));
        files.push_back(file);
    }
    if (error) complain(positional[0], "cannot be read to the end: " + error.message());
    std::sort(files.begin(), files.end(),
              [](const StagedFile& a, const StagedFile& b) { return a.path < b.path; });

    std::map<std::string, std::string> byFoldedName;  // setup compares member names this way
    for (StagedFile& file : files) {
        file.options = list.optionsFor(file.path);
        if (inArchive(file)) {
            const std::string why = nameProblem(file.path, file.member);
            if (!why.empty()) {
                complain(file.path, why);
                continue;
            }
            auto [other, fresh] = byFoldedName.emplace(lowerAscii(file.member), file.path);
            if (!fresh)
                complain(file.path, "differs from \"" + other->second +
                                        "\" only in letter case; setup finds members without "
                                        "regard to case, so it would install one of them twice");
        }
        if (inSetupFolder(file) && lowerAscii(file.path) == "setup.zip")
            complain(file.path, "is the archive pack writes; leave it out of the staging folder");
        if (!readFile(request.staging / fs::u8path(file.path), file.data)) {
            complain(file.path, "cannot be read");
            continue;
        }
        if (file.options.text) {
            std::string converted;
            ConversionProblem problem;
            if (!utf8ToWindows1252(file.data, converted, problem))
                complain(file.path, "line " + std::to_string(problem.line) + ": " + problem.what);
            else
                file.data = withCrLf(converted);
        }
    }
    CarriedFolder carried;  // for --single-file: the setup folder's files as it unpacks them
    for (const StagedFile& file : files) {
        if (request.singleFile.empty() || !inSetupFolder(file)) continue;
        const std::string why = carried.add(file.path, file.data);
        if (!why.empty()) complain(file.path, why);
    }
    for (const PackRule* rule : list.unmatched())
        complain(kPackListName, "line " + std::to_string(rule->line) + ": \"" + rule->pattern +
                                    "\" matches no staged file");

    // The records, in the order of the members.
    std::map<std::string, std::vector<std::string>> records;
    std::vector<std::string> applicationDestinations;
    for (const StagedFile& file : files) {
        if (!inArchive(file) || file.member.empty()) continue;
        std::string label, destination;
        std::string why = fieldProblem("label=", file.options.label, label);
        if (why.empty() && !file.options.destination.empty())
            why = fieldProblem("to=", file.options.destination, destination);
        if (!why.empty()) {
            complain(file.path, why);
            continue;
        }
        if (destination.empty()) {
            destination =
                std::string(sectionFolder(file.options.section)) + "\\" + backslashed(file.member);
        } else if (destination.back() == '\\') {
            const std::size_t slash = file.member.rfind('/');
            destination += slash == std::string::npos ? file.member : file.member.substr(slash + 1);
        }
        if (file.options.section == FileSection::Application)
            applicationDestinations.push_back(destination);
        records[sectionName(file.options.section)].push_back(
            label + "," + file.member + "," + destination + "," +
            std::to_string(file.options.flags) + "," + std::to_string(file.options.rule));
    }

    if (!problems.empty()) {
        for (const std::string& problem : problems) err << "setupkit pack: " << problem << "\n";
        err << "setupkit pack: nothing written; " << problems.size()
            << (problems.size() == 1 ? " problem" : " problems") << "\n";
        return 2;
    }

    const std::int64_t time = request.timeGiven ? request.time : newest;
    // Every program is signed before it goes into setup.zip or the setup folder.
    for (StagedFile& file : files) {
        std::string why;
        if (request.signing.wanted() && isProgram(file.data) &&
            !signProgram(request.signing, file.path, file.data, why)) {
            err << "setupkit pack: " << why << "\nsetupkit pack: nothing written\n";
            return 2;
        }
        if (request.signing.wanted() && inSetupFolder(file)) carried.add(file.path, file.data);
    }
    std::vector<ZipMember> members;
    for (const StagedFile& file : files)
        if (inArchive(file)) members.push_back({file.member, file.data});
    std::string archive;
    try {
        archive = buildZip(members, dosDateTimeFromUnix(time));
    } catch (const std::exception& e) {
        err << "setupkit pack: setup.zip: " << e.what() << "\n";
        return 2;
    }

    fs::create_directories(request.folder, error);
    std::size_t besideSetup = 0;
    for (const StagedFile& file : files) {
        if (!inSetupFolder(file)) continue;
        const fs::path target = request.folder / fs::u8path(file.path);
        fs::create_directories(target.parent_path(), error);
        if (!writeFile(target, file.data)) {
            err << "setupkit pack: cannot write " << target.u8string() << "\n";
            return 2;
        }
        ++besideSetup;
    }
    if (!writeFile(request.folder / "setup.zip", archive)) {
        err << "setupkit pack: cannot write " << (request.folder / "setup.zip").u8string() << "\n";
        return 2;
    }

    const fs::path iniPath = request.folder / "Setup.ini";
    std::string ini;
    if (fs::exists(iniPath, error) && !readFile(iniPath, ini)) {
        err << "setupkit pack: cannot read " << iniPath.u8string() << "\n";
        return 2;
    }
    const std::vector<std::string> folders = folderRecords(applicationDestinations);
    std::vector<RecordSection> sections = {{"APPLICATION_FOLDERS", folders},
                                           {"APPLICATION_FILES", records["APPLICATION_FILES"]},
                                           {"SHARED_FILES", records["SHARED_FILES"]},
                                           {"SYSTEM_FILES", records["SYSTEM_FILES"]}};
    const std::string newIni = replaceRecordSections(ini, sections);
    if (!writeFile(iniPath, newIni)) {
        err << "setupkit pack: cannot write " << iniPath.u8string() << "\n";
        return 2;
    }
    std::size_t fileRecords = 0;
    for (const auto& section : records) fileRecords += section.second.size();
    out << "packed " << members.size() << " members into "
        << (request.folder / "setup.zip").u8string() << " (" << archive.size() << " bytes), placed "
        << besideSetup << " files beside setup, wrote " << folders.size() << " folder and "
        << fileRecords << " file records into Setup.ini\n";
    if (!request.singleFile.empty()) {
        carried.put("setup.zip", archive);
        carried.put("Setup.ini", newIni);
        std::string why;
        std::uintmax_t size = 0;
        const fs::path target = fs::u8path(request.singleFile);
        if (!writeSingleFile(target, IniDocument(newIni).getString("GENERAL_INFO", "ProductName"),
                             carried, request.signing, why, size)) {
            err << "setupkit pack: " << request.singleFile << ": " << why << "\n";
            return 2;
        }
        out << "wrote the single file " << target.u8string() << " (" << size << " bytes"
            << (request.signing.wanted() ? ", signed" : "") << ")\n";
    }
    return 0;
}

}  // namespace setupkit
