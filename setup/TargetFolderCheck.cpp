// Proving the target folder usable before the first change (see TargetFolderCheck.h).
#include "setup/TargetFolderCheck.h"

#include "common/FileSystem.h"
#include "common/PathText.h"
#include "install/FileRecord.h"
#include "install/RecordTokenizer.h"
#include "install/log/LogReader.h"
#include "setup/TargetFolderRules.h"
#include "setup/WizardRules.h"
#include "setup/config/SetupConfig.h"

#include <windows.h>

#include <random>
#include <vector>

namespace {

// The message for one refusal: the language file's text when it has one, else the English
// one; its %1 is the folder (replaced by plain search: the text is data, never a format).
std::string refusal(const SetupConfig& config, const char* key, const char* english,
                    const std::string& folder) {
    return wizard::replaceFirst(config.getOr(key, english), "%1", folder);
}

// The part of path below folder ("SOUND\START.WAV"), or "" when path does not lie below it.
std::string below(const std::string& path, const std::string& folder) {
    const std::string prefix = folder + "\\";
    if (path.size() <= prefix.size() ||
        ::CompareStringA(LOCALE_SYSTEM_DEFAULT, NORM_IGNORECASE, path.c_str(), int(prefix.size()),
                         prefix.c_str(), int(prefix.size())) != 2)
        return "";
    return path.substr(prefix.size());
}

// The longest folder and file the package makes below the application folder, from its
// folder and file records as they expand for the folder now chosen.
void longestMembers(const SetupConfig& config, const std::string& folder,
                    std::string& longestFolder, std::string& longestFile) {
    const FieldExpander expand = [&config](std::string& field) { config.expand(field); };
    std::string line;
    for (std::size_t i = 0; config.sectionLine("APPLICATION_FOLDERS", i, line); ++i) {
        RecordTokenizer fields(line);
        std::string path = fields.next();
        config.expand(path);
        const std::string relative = below(path, folder);
        if (relative.size() > longestFolder.size()) longestFolder = relative;
    }
    for (std::size_t i = 0; config.sectionLine("APPLICATION_FILES", i, line); ++i) {
        FileRecord record;
        if (!FileRecord::parse(line, record, expand)) continue;
        const std::string relative = below(record.destination, folder);
        if (relative.size() > longestFile.size()) longestFile = relative;
        const std::size_t cut = pathtext::lastSeparator(relative);
        if (cut != std::string::npos && cut > longestFolder.size())
            longestFolder = relative.substr(0, cut);
    }
}

// The folder itself when it exists, else its deepest existing parent; "" when not even its
// root can be reached (an unknown drive, a share that does not answer).
std::string deepestExisting(const std::string& folder) {
    if (win::folderExists(folder)) return folder;
    // The backslashes that separate names, found character by character, so the second byte
    // of a double-byte character is never taken for one.
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; (at = pathtext::findSeparator(folder, at)) != std::string::npos; ++at)
        cuts.push_back(at);
    const bool share = folder.compare(0, 2, "\\\\") == 0;
    // The shortest path that can exist: "C:\" or "\\server\share".
    const std::size_t shortest = share ? (cuts.size() >= 4 ? cuts[3] : folder.size()) : 3;
    for (auto cut = cuts.rbegin(); cut != cuts.rend(); ++cut) {
        // A drive root keeps its backslash: "C:" alone is the current folder of drive C.
        const std::size_t length = !share && *cut == 2 ? 3 : *cut;
        if (length < shortest) break;
        if (win::folderExists(folder.substr(0, length))) return folder.substr(0, length);
    }
    return "";
}

// True when a new file can be made in folder: one with a name no one can have planted, deleted
// again as it is closed.
bool canWriteIn(const std::string& folder) {
    std::random_device random;
    for (int attempt = 0; attempt < 8; ++attempt) {
        char name[32];
        snprintf(name, sizeof name, "~stw%08x.tmp", static_cast<unsigned>(random()));
        const std::string path = folder + (pathtext::endsWithSeparator(folder) ? "" : "\\") + name;
        HANDLE file = ::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            ::CloseHandle(file);
            return true;
        }
        if (::GetLastError() != ERROR_FILE_EXISTS) return false;
    }
    return false;
}

// The product an installation log in folder names; false when there is no log or it names
// none (an older or damaged log, which a reinstallation may replace as before).
bool installedProduct(const std::string& folder, std::string& product) {
    if (!win::fileExists(folder + "\\setup.log")) return false;
    try {
        LogReader log;
        log.open(folder, "setup.log");
        product = log.value("COMMON", "Application_Name");
    } catch (...) {
        product.clear();
    }
    return !product.empty();
}

}  // namespace

std::string targetFolderRefusal(const SetupConfig& config) {
    const std::string folder = target::withoutTrailingSeparator(config.appDir());
    std::string longestFolder, longestFile;
    longestMembers(config, folder, longestFolder, longestFile);
    const target::Verdict verdict = target::checkFolderText(folder, longestFolder, longestFile);
    switch (verdict.problem) {
    case target::Problem::None: break;
    case target::Problem::NotAFullPath:
        return refusal(config, "TargetFolderNotFull",
                       "Setup cannot install into \"%1\": it is not a full folder path such as "
                       "C:\\Program Files\\Product.",
                       folder);
    case target::Problem::BadCharacter:
        // A '?' is what a character becomes that the code page cannot hold.
        if (verdict.name.find('?') != std::string::npos) {
            return refusal(config, "TargetFolderNotInCodePage",
                           "Setup cannot install into \"%1\": its name holds a character (shown "
                           "as ?) that this system's language for non-Unicode programs cannot "
                           "represent, or that Windows does not allow. Choose a folder named in "
                           "that language or in English.",
                           folder);
        }
        [[fallthrough]];
    case target::Problem::DeviceName:
    case target::Problem::BadNameEnd:
        return wizard::replaceFirst(
            refusal(config, "TargetFolderBadName",
                    "Setup cannot install into \"%1\": Windows does not allow the name \"%2\" in "
                    "a folder path.",
                    folder),
            "%2", verdict.name);
    case target::Problem::FolderTooLong:
    case target::Problem::FileTooLong:
        return refusal(config, "TargetFolderTooLong",
                       "Setup cannot install into \"%1\": the path is too long for Windows with "
                       "the files Setup places there. Choose a shorter folder.",
                       folder);
    }
    const std::string existing = deepestExisting(folder);
    if (existing.empty()) {
        return refusal(config, "TargetFolderUnreachable",
                       "Setup cannot install into \"%1\": its drive or network share cannot be "
                       "reached.",
                       folder);
    }
    std::string product;
    if (existing == folder && installedProduct(folder, product) &&
        product != config.productName()) {
        return wizard::replaceFirst(
            refusal(config, "TargetFolderOtherProduct",
                    "Setup cannot install into \"%1\": it holds the installation of another "
                    "product (%2), which could then no longer be removed. Choose another "
                    "folder.",
                    folder),
            "%2", product);
    }
    if (!canWriteIn(existing)) {
        return refusal(config, "TargetFolderNotWritable",
                       "Setup cannot write into \"%1\". Choose another folder, or run Setup as an "
                       "administrator.",
                       folder);
    }
    return "";
}
