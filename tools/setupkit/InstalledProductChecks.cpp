// What the installed product will be named by and will use, checked against what the records
// install: the names that become its folders and keys, the fonts of the background window, the
// space the Destination page asks for, and the files its shortcuts, file types, Finish page and
// program-list entry open.
#include "tools/setupkit/InstalledProductChecks.h"

#include "setup/config/PageTable.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/RecordChecks.h"
#include "tools/setupkit/SetupFolder.h"
#include "tools/setupkit/TextChecks.h"

#include <cstdint>
#include <string>
#include <vector>

namespace setupkit {

namespace {

struct Context {
    const Package& package;
    const RecordSummary& summary;
    Findings& findings;
    std::string ini;  // Setup.ini as found in the folder

    int keyLine(const char* section, const char* key) const {
        return setupkit::keyLine(package.setupIni, section, key);
    }
};

// The program a command line starts: the quoted first part, else all up to the first blank.
std::string programOf(const std::string& command) {
    if (!command.empty() && command[0] == '"') {
        const std::size_t close = command.find('"', 1);
        return command.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    }
    return command.substr(0, command.find(' '));
}

// Font descriptions: setup takes a field only when a comma follows it (the sixth excepted),
// so a short one loses its last field, and one without a comma is Arial.
void checkFonts(const Context& c) {
    if (!c.package.settings.getBool("DlgSetupWindow")) return;
    for (const char* key : {"HeadingFont", "SubheadingFont", "FooterFont"}) {
        const std::string value = c.package.get(std::string("SW") + key);
        std::size_t commas = 0, last = std::string::npos;
        for (std::size_t i = 0; i < value.size() && commas < 5; ++i) {
            if (value[i] == ',') {
                ++commas;
                last = i;
            }
        }
        if (commas >= 5) continue;
        const std::string ignored = last == std::string::npos ? value : value.substr(last + 1);
        if (ignored.empty()) continue;
        c.findings.warning(
            c.ini, c.keyLine("SETUP_WINDOW", key),
            std::string(key) + " " + quoted(value) + " has " + std::to_string(commas + 1) +
                " of its six fields (face,height,weight,italic,underline,strikeout), and setup "
                "takes a field only when a comma follows it, so it ignores " +
                quoted(ignored) + (commas == 0 ? " and draws in Arial" : "") +
                "; write all six, for example \"Arial,-16,700,0,0,0\"");
    }
}

// The names that become folders and registry keys: a comma cuts a key line of setup.log,
// a trailing dot is dropped by Windows from a folder's name.
void checkNames(const Context& c) {
    const bool listed = c.package.settings.getBool("EnableUninstaller");
    struct Name {
        const char* key;
        const char* stays;
    };
    const Name names[] = {
        {"ProductName",
         listed ? "the program-list entry and the user-data keys" : "the user-data keys"},
        {"CompanyName", "the user-data keys"},
        {"ProductVersion", "the user-data keys"},
    };
    for (const Name& n : names) {
        const std::string value = c.package.get(n.key);
        if (value.find(',') == std::string::npos) continue;
        c.findings.warning(c.ini, c.keyLine("GENERAL_INFO", n.key),
                           std::string(n.key) + " " + quoted(value) +
                               " has a comma: setup writes the keys the name is part of "
                               "whole, in quotes, into setup.log, but an uninstaller of an "
                               "earlier kit reads a key line only up to its comma, so with one " +
                               n.stays +
                               " stay after removal; ship this kit's uninstall.exe, or leave the "
                               "comma out");
    }
    struct Folder {
        const char* setting;
        const char* key;
    };
    for (const Folder& f : {Folder{"AppDir", "DefaultInstallationPath"},
                            Folder{"OutputProgramGroup", "DefaultShortcutFolderName"}}) {
        const std::string path = c.package.get(f.setting);
        std::size_t begin = 0;
        while (begin <= path.size()) {
            std::size_t end = path.find('\\', begin);
            if (end == std::string::npos) end = path.size();
            const std::string level = path.substr(begin, end - begin);
            if (!level.empty() && level.back() == '.' && level != "." && level != "..") {
                c.findings.warning(c.ini, c.keyLine("SETUP_INFO", f.key),
                                   "the folder name " + quoted(level) + " in " + f.key +
                                       " ends in a dot, which Windows drops from the name it "
                                       "makes, so the uninstaller does not find the folder "
                                       "by its recorded name and it stays after removal; "
                                       "leave the dot out");
                break;
            }
            begin = end + 1;
        }
    }
}

// The space the Destination page shows and checks against the drive.
void checkDiskSpace(const Context& c) {
    if (!c.package.pages.isEnabled(PageTargetDirectory)) return;
    const std::uint32_t required = c.package.settings.getNumber("RequiredDiskSpace", 10);
    const std::uint64_t placedKB = (c.summary.placedBytes + 1023) / 1024;
    if (required == 0 || required >= placedKB) return;
    c.findings.warning(c.ini, c.keyLine("SETUP_INFO", "RequiredDiskSpace"),
                       "RequiredDiskSpace is " + std::to_string(required) +
                           " KB, but the files setup places take " + std::to_string(placedKB) +
                           " KB, so the Destination page shows too little and lets the user "
                           "pick a drive without room; set it to at least " +
                           std::to_string(placedKB));
}

// Files the installed product uses that lie in the target folder, which setup makes: unless
// a file record places them there, the shortcut, command or icon is dead.
void checkUsedFiles(const Context& c) {
    std::vector<UsedFile> used = c.summary.usedFiles;
    if (c.package.showRunApplication) {
        used.push_back({c.package.get("Application_Pathname"),
                        c.keyLine("FINISH_DIALOG", "Application_Pathname"), "Application_Pathname",
                        "the Finish page starts nothing"});
    }
    if (c.package.showViewReadme) {
        used.push_back({c.package.get("FinalReadmePathname"),
                        c.keyLine("FINISH_DIALOG", "Readme_Pathname"), "Readme_Pathname",
                        "the Finish page opens nothing"});
    }
    if (c.package.settings.getBool("EnableUninstaller")) {
        used.push_back({c.package.get("DisplayIcon"), c.keyLine("SETUP_INFO", "DisplayIcon"),
                        "DisplayIcon",
                        "the list of installed programs shows no icon for the product"});
    }
    const std::string appDir = c.package.get("AppDir") + "\\";
    for (const UsedFile& u : used) {
        std::string path = u.command ? programOf(u.path) : u.path;
        if (!u.command && path.size() > 2 && path.front() == '"' && path.back() == '"')
            path = path.substr(1, path.size() - 2);
        // An icon may be named with its index: "file,0".
        const std::size_t comma = path.rfind(',');
        if (!u.command && comma != std::string::npos && isPlainNumber(path.substr(comma + 1)))
            path.resize(comma);
        if (!startsWithName(path, appDir) || c.summary.places(path)) continue;
        // An unquoted command whose program path holds a blank: any placed file it starts
        // with, followed by a blank, is the program.
        bool found = false;
        for (const std::string& file : c.summary.placedFiles)
            found = found || (u.command && startsWithName(u.path, file + " "));
        if (found) continue;
        c.findings.warning(c.ini, u.line,
                           u.what + " " + quoted(path) + " is placed by no file record, so " +
                               u.fails + "; install the file or name one that is installed");
    }
}

}  // namespace

void checkInstalledProduct(const Package& package, const RecordSummary& summary,
                           Findings& findings) {
    const Context c{package, summary, findings, package.setupIniName};
    checkNames(c);
    checkFonts(c);
    checkDiskSpace(c);
    checkUsedFiles(c);
}

}  // namespace setupkit
