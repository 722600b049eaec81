// setupkit pack STAGING FOLDER: makes a setup folder's setup.zip and its file records from a
// staging folder, and places the files the setup folder itself holds.
#include "tools/setupkit/Commands.h"
#include "tools/setupkit/FileContents.h"
#include "setup/config/IniDocument.h"
#include "tools/setupkit/PackList.h"
#include "tools/setupkit/RecordSections.h"
#include "tools/setupkit/SingleFile.h"
#include "tools/setupkit/Windows1252.h"
#include "tools/setupkit/WindowsNames.h"
#include "tools/setupkit/ZipWriter.h"

#include "install/FileRecord.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace fs = std::filesystem;

namespace setupkit {

namespace {

// One staged file on its way through runPack. The directory walk sets only path; the next loop
// fills options and data, and fills member only for files that go into the archive, so member
// stays empty for a file meant for the setup folder alone.
struct StagedFile {
    std::string path;    // UTF-8, '/' between folders, relative to the staging folder
    std::string member;  // the Windows-1252 name setup sees
    PackOptions options;
    std::string data;  // as it will be written (converted when marked as text)
};

// Writes beside the target and renames, so an interrupted pack never leaves half a file.
bool writeFile(const fs::path& path, const std::string& data) {
    // The temporary sits in the target's own folder, as setup.zip.pack-new for setup.zip, so the
    // rename stays within one file system and replaces the old file in one step.
    const fs::path temporary = path.string() + ".pack-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        // Closing here flushes the last bytes while the stream state can still be tested. Left to
        // the destructor, a full disk would go unnoticed and a short file would be renamed over
        // the good one.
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
    // A file written 60 seconds before the file clock's "now" comes out as the system clock's
    // "now" minus 60 seconds.
    const auto system = std::chrono::system_clock::now() +
                        std::chrono::duration_cast<std::chrono::system_clock::duration>(
                            written - fs::file_time_type::clock::now());
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
#else
    struct stat info {};
    // A file whose time cannot be read counts as 0, so in runPack's maximum it loses to any file
    // written after 1970.
    if (stat(path.c_str(), &info) != 0) return 0;
    return static_cast<std::int64_t>(info.st_mtime);
#endif
}

// Folds only A to Z and leaves every other byte alone, so the result does not depend on the locale
// and accented letters keep their case.
std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Why setup could not carry this member name, or empty when it can.
std::string nameProblem(const std::string& path, std::string& member) {
    ConversionProblem problem;
    // The conversion fills member as a side effect, and the checks below look at the converted
    // bytes because those are what the records and the archive will hold.
    if (!utf8ToWindows1252(path, member, problem))
        return "the name cannot be a member name: " + problem.what;
    if (member.find(',') != std::string::npos)
        return "the name holds a comma, which ends a field of setup's file records; rename it";
    if (member.find('%') != std::string::npos)
        return "the name holds a %, which setup takes for the start of a %NAME% reference in "
               "its records; rename it";
    for (char c : member) {
        // Where char is signed, Windows-1252 letters from 0x80 up are negative and would pass for
        // control characters without this cast.
        const unsigned char u = static_cast<unsigned char>(c);
        // '/' is missing from the list because it separates folders within a member name. Control
        // characters are reported by code, since printing them would garble the message.
        if (u < 0x20 || std::string("\\:*?\"<>|").find(c) != std::string::npos)
            return std::string("the name holds the character ") +
                   (u < 0x20 ? "with code " + std::to_string(u) : "'" + std::string(1, c) + "'") +
                   ", which Windows does not allow in file names; rename it";
    }
    return std::string();
}

// Converts one option value into out and returns the reason it cannot stand in a record, or an
// empty string. The comma is tested after conversion, as records are split on the converted bytes.
// A % is allowed here, unlike in member names, because destinations are expected to start with
// references such as %AppDir%.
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

// These two tests overlap on purpose: a file placed in Both passes each of them, so it is archived
// and also copied beside setup.
bool inArchive(const StagedFile& file) { return file.options.placement != Placement::SetupFolder; }
bool inSetupFolder(const StagedFile& file) { return file.options.placement != Placement::Archive; }

// The folder records: %AppDir% and every level below it that an application file lands in,
// parents first, so removal (newest first) takes children before their parents.
std::vector<std::string> folderRecords(const std::vector<std::string>& destinations) {
    std::vector<std::string> folders;
    const std::string root = "%AppDir%";
    for (const std::string& destination : destinations) {
        // The backslash is part of the comparison, so a name that merely begins with the same
        // letters is not taken for a path below the root. Destinations elsewhere get no folder
        // record.
        if (destination.compare(0, root.size() + 1, root + "\\") != 0) continue;
        folders.push_back(root);
        // Cuts the destination at each backslash after the root: "%AppDir%\docs\en\a.txt" adds
        // "%AppDir%\docs" and "%AppDir%\docs\en", and the file name itself is never added.
        for (std::size_t slash = destination.find('\\', root.size() + 1);
             slash != std::string::npos; slash = destination.find('\\', slash + 1))
            folders.push_back(destination.substr(0, slash));
    }
    // A parent is a prefix of its children and a prefix sorts first, which gives the parents-first
    // order. Sorting also brings duplicates together, as unique needs.
    std::sort(folders.begin(), folders.end());
    folders.erase(std::unique(folders.begin(), folders.end()), folders.end());
    return folders;
}

// True when path is base or lies below it; both canonical.
bool within(const fs::path& path, const fs::path& base) {
    auto b = base.begin(), p = path.begin();
    for (; b != base.end(); ++b, ++p)
        if (p == path.end() || *p != *b) return false;
    return true;
}

// Why a symbolic link in the staging folder is not packed, or empty when it is followed: a link
// may point only into the staging folder (elsewhere it would pack whatever the link's maker
// chose), and a link to a folder may not point at a folder that holds it (a loop).
std::string linkProblem(const fs::directory_entry& entry, const fs::path& staging) {
    std::error_code error;
    const fs::path target = fs::canonical(entry.path(), error);
    if (error) return std::string();  // a broken link: reported as not a plain file
    if (!within(target, staging))
        return "is a link to " + target.u8string() +
               ", outside the staging folder; pack follows links only inside it, so copy the "
               "file in";
    if (fs::is_directory(target, error) &&
        within(fs::canonical(entry.path().parent_path(), error), target))
        return "is a link to a folder that holds it, so it would be packed without end; remove "
               "it";
    return std::string();
}

struct Request {
    std::string stagingName;  // as given
    fs::path staging;
    fs::path stagingReal;  // canonical, for the links' targets
    fs::path folder;
    bool timeGiven = false;
    std::int64_t time = 0;
    std::string singleFile;  // --single-file: the program to write; empty for none
    SigningKey signing;
};

bool readSeconds(const std::string& text, std::int64_t& seconds) {
    // Empty text needs its own test: strtoll would stop at the terminator at once, and the check
    // below would accept it as 0. On any failure seconds keeps its old value.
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

// Reads the command line into request; 0, or the usage error already reported.
int readRequest(const Arguments& args, std::ostream& err, Request& request) {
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
    request.stagingName = positional[0];
    request.staging = fs::u8path(positional[0]);
    request.folder = fs::u8path(positional[1]);
    std::error_code error;
    if (!fs::is_directory(request.staging, error))
        return usage(err, "the staging folder \"" + positional[0] + "\" does not exist");
    request.stagingReal = fs::canonical(request.staging, error);
    if (within(fs::weakly_canonical(fs::absolute(request.folder, error), error),
               request.stagingReal))
        return usage(err, "the setup folder \"" + positional[1] +
                              "\" lies inside the staging folder, so the next pack would pack "
                              "what this one writes; choose a folder outside it");
    if (!request.timeGiven) {
        if (const char* epoch = std::getenv("SOURCE_DATE_EPOCH"))
            request.timeGiven = readSeconds(epoch, request.time);
    }
    return 0;
}

// One pack run: every problem is collected first, and nothing is written while there is one.
class Packer {
public:
    explicit Packer(const Request& request) : request_(request) {}

    // Reads and checks everything; false when there were problems.
    bool prepare() {
        readPackList();
        listStagedFiles();
        readStagedFiles();
        collectCarriedFiles();
        makeRecords();
        return problems_.empty();
    }

    void reportProblems(std::ostream& err) const {
        for (const std::string& problem : problems_) err << "setupkit pack: " << problem << "\n";
        err << "setupkit pack: nothing written; " << problems_.size()
            << (problems_.size() == 1 ? " problem" : " problems") << "\n";
    }

    // Writes setup.zip, the files beside it and Setup.ini's record sections; false once one
    // cannot be written, with why on err.
    bool write(std::ostream& out, std::ostream& err) {
        std::string archive;
        if (!signPrograms(err) || !buildArchive(archive, err) || !writeSetupFolderFiles(err))
            return false;
        const fs::path zipPath = request_.folder / "setup.zip";
        if (!writeFile(zipPath, archive)) {
            err << "setupkit pack: cannot write " << zipPath.u8string() << "\n";
            return false;
        }
        if (!writeRecords(err)) return false;
        std::size_t fileRecords = 0;
        for (const auto& section : records_) fileRecords += section.second.size();
        out << "packed " << members_ << " members into " << zipPath.u8string() << " ("
            << archive.size() << " bytes), placed " << besideSetup_ << " files beside setup, wrote "
            << folders_.size() << " folder and " << fileRecords << " file records into Setup.ini\n";
        return request_.singleFile.empty() || writeSingle(archive, out, err);
    }

private:
    void complain(const std::string& where, const std::string& what) {
        problems_.push_back(where + ": " + what);
    }

    void readPackList() {
        std::error_code error;
        const fs::path listPath = request_.staging / kPackListName;
        if (!fs::exists(listPath, error)) return;
        std::string text;
        if (!readFileContents(listPath, text)) return complain(kPackListName, "cannot be read");
        std::vector<std::string> listProblems;
        list_ = PackList::parse(text, listProblems);
        for (const std::string& problem : listProblems) complain(kPackListName, problem);
    }

    void listStagedFiles() {
        std::error_code error;
        for (fs::recursive_directory_iterator
                 it(request_.staging, fs::directory_options::follow_directory_symlink, error),
             end;
             !error && it != end; it.increment(error)) {
            const std::string path =
                it->path().lexically_relative(request_.staging).generic_u8string();
            std::string why = it->is_symlink(error) ? linkProblem(*it, request_.stagingReal) : "";
            if (why.empty()) why = forbiddenPathProblem(path);
            if (!why.empty()) {
                complain(path, why);
                if (it->is_directory(error)) it.disable_recursion_pending();
                continue;
            }
            if (it->is_directory(error)) continue;
            if (path == kPackListName) continue;
            if (!it->is_regular_file(error)) {
                complain(path, "is not a plain file (a broken link?); pack takes files only");
                continue;
            }
            StagedFile file;
            file.path = path;
            newest_ = std::max(newest_, lastWriteSeconds(it->path()));
            files_.push_back(file);
        }
        if (error) complain(request_.stagingName, "cannot be read to the end: " + error.message());
        std::sort(files_.begin(), files_.end(),
                  [](const StagedFile& a, const StagedFile& b) { return a.path < b.path; });
    }

    // Each file's options, member name and data, checked.
    void readStagedFiles() {
        std::map<std::string, std::string> byFoldedName;  // setup compares member names this way
        for (StagedFile& file : files_) {
            file.options = list_.optionsFor(file.path);
            if (inArchive(file)) {
                const std::string why = nameProblem(file.path, file.member);
                if (!why.empty()) {
                    complain(file.path, why);
                    continue;
                }
                auto [other, fresh] = byFoldedName.emplace(lowerAscii(file.member), file.path);
                if (!fresh)
                    complain(file.path, "differs from \"" + other->second +
                                            "\" only in letter case; setup finds members "
                                            "without regard to case, so it would install one "
                                            "of them twice");
            }
            if (inSetupFolder(file) && lowerAscii(file.path) == "setup.zip")
                complain(file.path,
                         "is the archive pack writes; leave it out of the staging folder");
            if (!readFileContents(request_.staging / fs::u8path(file.path), file.data)) {
                complain(file.path, "cannot be read");
                continue;
            }
            if (file.options.text) convertText(file);
        }
        for (const PackRule* rule : list_.unmatched())
            complain(kPackListName, "line " + std::to_string(rule->line) + ": \"" + rule->pattern +
                                        "\" matches no staged file");
    }

    void convertText(StagedFile& file) {
        std::string converted;
        ConversionProblem problem;
        if (!utf8ToWindows1252(file.data, converted, problem))
            complain(file.path, "line " + std::to_string(problem.line) + ": " + problem.what);
        else
            file.data = withCrLf(converted);
    }

    // For --single-file: the setup folder's own files as the single file will unpack them.
    void collectCarriedFiles() {
        if (request_.singleFile.empty()) return;
        for (const StagedFile& file : files_) {
            if (!inSetupFolder(file)) continue;
            const std::string why = carried_.add(file.path, file.data);
            if (!why.empty()) complain(file.path, why);
        }
    }

    // Every program is signed before it goes into setup.zip or the setup folder; false, with
    // nothing written, when one cannot be.
    bool signPrograms(std::ostream& err) {
        if (!request_.signing.wanted()) return true;
        for (StagedFile& file : files_) {
            if (!isProgram(file.data)) continue;
            std::string why;
            if (!signProgram(request_.signing, file.path, file.data, why)) {
                err << "setupkit pack: " << why << "\nsetupkit pack: nothing written\n";
                return false;
            }
            if (!request_.singleFile.empty() && inSetupFolder(file))
                carried_.add(file.path, file.data);
        }
        return true;
    }

    // The single file of what was just written, signed last when signing.
    bool writeSingle(const std::string& archive, std::ostream& out, std::ostream& err) {
        carried_.put("setup.zip", archive);
        carried_.put("Setup.ini", ini_);
        std::string why;
        std::uintmax_t size = 0;
        const fs::path target = fs::u8path(request_.singleFile);
        const std::string title = IniDocument(ini_).getString("GENERAL_INFO", "ProductName");
        if (!writeSingleFile(target, title, carried_, request_.signing, why, size)) {
            err << "setupkit pack: " << request_.singleFile << ": " << why << "\n";
            return false;
        }
        out << "wrote the single file " << target.u8string() << " (" << size << " bytes"
            << (request_.signing.wanted() ? ", signed" : "") << ")\n";
        return true;
    }

    // The records, in the order of the members.
    void makeRecords() {
        std::vector<std::string> applicationDestinations;
        for (const StagedFile& file : files_) {
            if (!inArchive(file) || file.member.empty()) continue;
            FileRecord record;
            record.member = file.member;
            std::string why = fieldProblem("label=", file.options.label, record.label);
            if (why.empty() && !file.options.destination.empty())
                why = fieldProblem("to=", file.options.destination, record.destination);
            if (!why.empty()) {
                complain(file.path, why);
                continue;
            }
            std::string& destination = record.destination;
            if (destination.empty()) {
                destination = std::string(sectionFolder(file.options.section)) + "\\" +
                              backslashed(file.member);
            } else if (destination.back() == '\\') {
                const std::size_t slash = file.member.rfind('/');
                destination +=
                    slash == std::string::npos ? file.member : file.member.substr(slash + 1);
            }
            if (file.options.section == FileSection::Application)
                applicationDestinations.push_back(destination);
            record.flags = file.options.flags;
            record.rule = ReplaceRule(file.options.rule);
            records_[sectionName(file.options.section)].push_back(record.format());
        }
        folders_ = folderRecords(applicationDestinations);
    }

    bool buildArchive(std::string& archive, std::ostream& err) {
        std::vector<ZipMember> members;
        for (const StagedFile& file : files_)
            if (inArchive(file)) members.push_back({file.member, file.data});
        members_ = members.size();
        const std::int64_t time = request_.timeGiven ? request_.time : newest_;
        try {
            archive = buildZip(members, dosDateTimeFromUnix(time));
        } catch (const std::exception& e) {
            err << "setupkit pack: setup.zip: " << e.what() << "\n";
            return false;
        }
        return true;
    }

    bool writeSetupFolderFiles(std::ostream& err) {
        std::error_code error;
        fs::create_directories(request_.folder, error);
        for (const StagedFile& file : files_) {
            if (!inSetupFolder(file)) continue;
            const fs::path target = request_.folder / fs::u8path(file.path);
            fs::create_directories(target.parent_path(), error);
            if (!writeFile(target, file.data)) {
                err << "setupkit pack: cannot write " << target.u8string() << "\n";
                return false;
            }
            ++besideSetup_;
        }
        return true;
    }

    bool writeRecords(std::ostream& err) {
        std::error_code error;
        const fs::path iniPath = request_.folder / "Setup.ini";
        std::string ini;
        if (fs::exists(iniPath, error) && !readFileContents(iniPath, ini)) {
            err << "setupkit pack: cannot read " << iniPath.u8string() << "\n";
            return false;
        }
        std::vector<RecordSection> sections = {{"APPLICATION_FOLDERS", folders_},
                                               {"APPLICATION_FILES", records_["APPLICATION_FILES"]},
                                               {"SHARED_FILES", records_["SHARED_FILES"]},
                                               {"SYSTEM_FILES", records_["SYSTEM_FILES"]}};
        ini_ = replaceRecordSections(ini, sections);
        if (!writeFile(iniPath, ini_)) {
            err << "setupkit pack: cannot write " << iniPath.u8string() << "\n";
            return false;
        }
        return true;
    }

    const Request& request_;
    std::vector<std::string> problems_;
    PackList list_;
    std::vector<StagedFile> files_;
    std::int64_t newest_ = 0;
    std::map<std::string, std::vector<std::string>> records_;
    std::vector<std::string> folders_;
    std::size_t members_ = 0;
    std::size_t besideSetup_ = 0;
    CarriedFolder carried_;  // for --single-file
    std::string ini_;        // Setup.ini as written
};

}  // namespace

int runPack(const Arguments& args, std::ostream& out, std::ostream& err) {
    Request request;
    if (const int status = readRequest(args, err, request)) return status;
    Packer packer(request);
    if (!packer.prepare()) {
        packer.reportProblems(err);
        return 2;
    }
    return packer.write(out, err) ? 0 : 2;
}

}  // namespace setupkit
