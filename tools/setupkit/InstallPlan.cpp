// The install pass walked in thought: the same sections in the same order, the same record
// readers, and setup.log's sections filled by the same rules, then the removal walk over them.
#include "tools/setupkit/InstallPlan.h"

#include "install/FileRecord.h"
#include "install/FolderLevels.h"
#include "install/RecordTokenizer.h"
#include "install/RegistryFieldReader.h"
#include "install/RegistryRecord.h"
#include "install/ShortcutFolder.h"
#include "install/UninstallRegistration.h"
#include "install/log/InstallLog.h"
#include "common/RegistryRoot.h"
#include "setup/config/LogStart.h"
#include "tools/setupkit/ArchiveListing.h"
#include "tools/setupkit/FolderVariables.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/SetupFolder.h"

#include <algorithm>
#include <map>

namespace setupkit {

namespace {

// Simulates an installation from Setup.ini and then the uninstaller's work, creating nothing.
// Planner feeds the records of one section after another to a handler, which adds what setup would
// do to plan_ and what setup would log to log_. Folders and keys it pretends to create are
// remembered, so later records find them as they would on disk. Registration follows the records
// because it needs their files and shortcuts, and the removal walk comes last because it reads the
// complete log.
std::string folded(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool isInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 &&
           folded(path.substr(0, folder.size())) == folded(folder) && path[folder.size()] == '\\';
}

// Yields an empty string once no backslash is left, which ends the climb in makeKey: SOFTWARE\A
// gives SOFTWARE, and that gives nothing.
std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Good for one run only: plan_, log_ and the remembered folders and keys just grow, so a second
// run would see the results of the first.
class Planner {
public:
    // The package and the archive are borrowed and must outlive the planner. A null archive is
    // allowed.
    Planner(const Package& package, const ArchiveListing* archive)
        : package_(package), archive_(archive), log_(package.get("AppDir"), false) {}

    InstallPlan run() {
        // setup.log as setup fills it: its own path first in [APPFILES], so removed last.
        startInstallLog(package_, log_);
        plan_.setupLog = log_.targetPath();
        // Folders come before files in every category. A folder record logs each level it creates,
        // while a file logs only the deepest one, so the reverse order would change what removal
        // can take away.
        const std::pair<const char*, LogCategory> categories[] = {
            {"APPLICATION", LogCategory::Application},
            {"SHARED", LogCategory::Shared},
            {"SYSTEM", LogCategory::System},
        };
        for (const auto& [name, category] : categories) {
            log_.setCategory(category);
            section(std::string(name) + "_FOLDERS", &Planner::folder);
            section(std::string(name) + "_FILES", &Planner::file);
        }
        section("REGISTRY_ENTRIES", &Planner::registry);
        section("FILE_TYPES", &Planner::fileType);
        section("SHORTCUTS", &Planner::shortcut);
        // Must follow the files and shortcuts: it adds up the placed files and may take the icon
        // from a shortcut.
        registration();
        // The empty member name marks setup.log, which comes from no archive; the report uses it
        // to leave the file out of its list of placed files.
        plan_.files.push_back({"", plan_.setupLog, 0, ReplaceRule(), 0, true});
        planRemoval();
        return plan_;
    }

private:
    std::string expand(const std::string& text) const { return package_.expanded(text); }

    // Runs one handler over the records of a section in file order. A section without lines does
    // nothing and leaves logOnDisk_ as it was.
    void section(const std::string& name, void (Planner::*handle)(const std::string&)) {
        const IniDocument& ini = package_.setupIni;
        // Setup writes setup.log after every section it carried out a record of.
        if (ini.sectionLineCount(name) > 0) logOnDisk_ = true;
        for (std::size_t i = 0; i < ini.sectionLineCount(name); ++i) {
            std::string record;
            ini.sectionLine(name, i, record);
            where_ = name + " line " +
                     std::to_string(lineAt(ini.text(), ini.sectionLinePosition(name, i)));
            (this->*handle)(record);
        }
    }

    // Handlers write return skip(...), which notes the reason and gives up the record in one step.
    void skip(const std::string& why) { plan_.skipped.push_back(where_ + ": " + why); }

    // Covers folders made earlier in this plan as well as those on the system, so a folder needed
    // by several records is planned once.
    bool folderThere(const std::string& path) const {
        return madeFolders_.count(folded(path)) || folderExistsBefore(path, package_.settings);
    }

    // A folder made with record false is in the plan but not in the log, and planFolderRemoval
    // later reports it as staying.
    void makeFolder(const std::string& path, bool record) {
        madeFolders_[folded(path)] = true;
        plan_.folders.push_back(path);
        if (record) log_.add(LogKind::Folder, path);
    }

    // An empty path or an existing folder passes without a remark. With C:\A missing, a record for
    // C:\A\B creates and logs both, so removal can take both.
    void folder(const std::string& record) {
        RecordTokenizer fields(record);
        const std::string path = withoutTrailingBackslash(expand(fields.next()));
        if (path.empty() || folderThere(path)) return;
        std::vector<std::string> levels;
        // A path that cannot be split into levels plans nothing.
        if (!folderLevels(path, NetworkRoot::ServerAndShare, levels)) return;
        for (const std::string& level : levels)
            if (!folderThere(level)) makeFolder(level, true);  // every level it creates
    }

    void file(const std::string& text) {
        FileRecord record;
        // The callback expands the variables of the fields while the record is parsed, so member
        // and destination are ready to use below.
        if (!FileRecord::parse(text, record, [this](std::string& field) { field = expand(field); }))
            return skip("fewer than three fields");
        PlannedFile f;
        f.member = record.member;
        f.destination = record.destination;
        f.flags = record.flags;
        f.rule = record.rule;
        // Without an archive the index is -1 as well, so a missing setup.zip makes the record end
        // in the same skip as a missing member.
        const int member = archive_ ? archive_->find(f.member) : -1;
        if (member < 0) return skip("the member \"" + f.member + "\" is not in setup.zip");
        // Checked before folders or log entries are made, so a damaged member leaves no trace in
        // the plan but its skip line.
        if (!archive_->members()[member].damage.empty())
            return skip("the member \"" + f.member + "\" is damaged");
        f.size = archive_->members()[member].size;
        // For C:\A\B\x.txt with C:\A missing, both folders are made but only C:\A\B is logged, so
        // the removal walk finds C:\A unrecorded and lets it stay.
        const std::string folder = withoutTrailingBackslash(parentOf(f.destination));
        if (!folder.empty() && !folderThere(folder)) {
            std::vector<std::string> levels;
            if (folderLevels(folder, NetworkRoot::Server, levels)) {
                // Only the deepest folder of a file's chain is recorded.
                for (const std::string& level : levels)
                    if (!folderThere(level)) makeFolder(level, level == levels.back());
            }
        }
        // An unlogged file is still placed and listed, but the uninstaller cannot know of it, and
        // it keeps the folders around it in place.
        f.recorded = !record.has(FileRecord::NotLogged);
        if (f.recorded) log_.addFile(f.destination, record.has(FileRecord::CountShared));
        if (record.has(FileRecord::CountShared))
            plan_.values.push_back({"HKLM",
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                                    f.destination, "d", "count + 1", false, ""});
        if (record.has(FileRecord::RegisterLibrary)) {
            // Logged when the library registers, as it is taken to here.
            plan_.libraries.push_back(f.destination);
            log_.add(LogKind::RegisteredLibrary, f.destination);
        }
        // Reached only when the member exists and is sound, so the files in the plan are the ones
        // setup can place.
        plan_.files.push_back(f);
    }

    // The path is compared without regard to case, the root as written. The comma form matches the
    // entries given to the log.
    bool keyThere(const std::string& root, const std::string& path) const {
        return madeKeys_.count(root + "," + folded(path)) || keyExistsBefore(root, path);
    }

    // Creates the key with its missing parents; records the key itself when asked.
    void makeKey(const std::string& root, const std::string& path, bool alwaysRecord) {
        // Taken before anything is created, because it decides further down whether the key counts
        // as new and is logged.
        const bool existed = keyThere(root, path);
        if (!existed) {
            std::vector<std::string> missing;
            // Climbs until it meets an existing key and puts each step in front, so parents come
            // first. With SOFTWARE present, SOFTWARE\A\B gives SOFTWARE\A, then SOFTWARE\A\B.
            for (std::string p = path; !p.empty() && !keyThere(root, p); p = parentOf(p))
                missing.insert(missing.begin(), p);
            for (const std::string& p : missing) {
                madeKeys_[root + "," + folded(p)] = true;
                plan_.keys.push_back({root, p, false, registering_});
            }
        }
        // Of the keys just made only the requested one is logged; its new parents stay unrecorded.
        // With alwaysRecord even a key that existed before is logged.
        if (alwaysRecord || !existed) {
            log_.add(LogKind::RegistryKey, root + "," + path);
            // Looks through all planned keys, not just the new ones: a key made earlier as a mere
            // parent becomes recorded when a later record asks for it.
            for (PlannedKey& k : plan_.keys)
                if (k.root == root && k.path == path) k.recorded = true;
        }
    }

    void setValue(const std::string& root, const std::string& path, const std::string& name,
                  const std::string& type, const std::string& data) {
        // A value does not create its key, so the key's record has to come earlier or the key must
        // be on the system.
        if (!keyThere(root, path))
            return skip("the key " + root + "\\" + path + " does not exist for the value " + name);
        // An empty name, type or data drops the value without a skip line.
        if (name.empty() || type.empty() || data.empty()) return;
        // Only the first letter of the type is tested and kept, so a type of "dword" is planned as
        // "d".
        if (std::string("sSdDbB").find(type[0]) == std::string::npos) return;
        plan_.values.push_back({root, path, name, type.substr(0, 1), data, registering_, ""});
    }

    // Shared by the records of Setup.ini and those setup makes for its uninstall entry. The mode
    // matters for keys only: in registration they are logged even if they existed.
    void registryRecord(const RegistryRecord& r, bool registrationMode) {
        if (!parseRegistryRoot(r.root)) return skip("the root \"" + r.root + "\" is no root");
        if (r.type == "key")
            makeKey(r.root, r.keyPath, registrationMode);
        else if (r.type == "value")
            setValue(r.root, r.keyPath, r.valueName, r.valueType, r.data);
        else
            skip("the record type \"" + r.type + "\" is neither key nor value");
    }

    void registry(const std::string& record) {
        // The record is split first and its fields expanded after, so a variable whose value
        // contains a separator cannot shift the fields behind it.
        RegistryRecord r = RegistryRecord::read(record);
        for (std::string* field :
             {&r.type, &r.root, &r.keyPath, &r.valueName, &r.valueType, &r.data})
            *field = expand(*field);
        registryRecord(r, false);
    }

    void fileType(const std::string& record) {
        RecordTokenizer fields(record);
        PlannedFileType t;
        std::string index;
        for (std::string* field :
             {&t.extension, &t.programId, &t.description, &t.command, &t.icon, &index})
            *field = expand(fields.next());
        // Keys made by this plan count too, so a second record for the same extension is skipped
        // just like one the system already has.
        if (keyThere("HKCR", t.extension))
            return skip("the extension " + t.extension +
                        " is registered already: setup leaves it alone");
        // Icon app.exe with index 2 becomes app.exe,2; without an index the icon path stands
        // alone.
        if (!t.icon.empty() && !index.empty()) t.icon += "," + index;
        plan_.fileTypes.push_back(t);
        // The value goes straight into the plan, past the checks of setValue, so an empty
        // description is still shown. A null value makes the key alone.
        auto classKey = [this](const std::string& path, const std::string* value) {
            makeKey("HKCR", path, true);
            if (value) plan_.values.push_back({"HKCR", path, "@", "s", *value, false, ""});
        };
        // Parents are made before children. Removal reads the log backwards and so meets the
        // command key before the keys above it.
        classKey(t.extension, &t.programId);
        classKey(t.programId, &t.description);
        classKey(t.programId + "\\shell", nullptr);
        classKey(t.programId + "\\shell\\open", nullptr);
        classKey(t.programId + "\\shell\\open\\command", &t.command);
        if (!t.icon.empty()) classKey(t.programId + "\\DefaultIcon", &t.icon);
    }

    void shortcut(const std::string& record) {
        ShortcutFieldReader fields(record);
        const std::string type = expand(fields.next());
        PlannedShortcut s;
        // Expanded twice, so that variables inside the value of a variable are resolved too. The
        // target below gets the same treatment.
        s.path = expand(expand(fields.next()));
        if (s.path.empty()) return skip("the link path is empty");
        const char kind = type.empty() ? '\0' : type[0];
        // The test is on one lower-case letter: s makes a .lnk file, i and w make a .url file.
        if (kind != 's' && kind != 'i' && kind != 'w')
            return skip("the type \"" + type + "\" is unknown");
        s.target = expand(expand(fields.next()));
        if (kind == 's') {
            s.arguments = expand(fields.next());
            s.icon = expand(fields.next());
            // The reader hands out fields strictly in order, so these two unused ones must be read
            // to reach the working folder behind them.
            fields.next();
            fields.next();
            s.workingFolder = expand(fields.next());
        }
        const std::string folder = shortcutFolderOf(s.path);
        if (!folder.empty() && !folderThere(folder)) {
            for (const std::string& level : shortcutFolderLevels(folder))
                if (!folderThere(level)) makeFolder(level, true);
            // Catches the case where the levels did not include the folder itself.
            if (!folderThere(folder)) makeFolder(folder, true);
        }
        // Added after the folder is worked out and before logging, so the log and the plan both
        // hold the name of the file as it lies on disk.
        s.path += kind == 's' ? ".lnk" : ".url";
        log_.addAs(LogCategory::Shortcut, LogKind::File, s.path);
        plan_.shortcuts.push_back(s);
    }

    void registration() {
        // From here on planned keys and values are marked as registration, which moves them to the
        // second registry block of the report.
        registering_ = true;
        if (package_.settings.getBool("EnableUninstaller")) {
            for (const RegistryRecord& r : uninstallRegistrationRecords(
                     package_.get("ProductName"), package_.get("AddRemoveProgramsDescription"),
                     package_.get("AppDir")))
                registryRecord(r, true);
            ProgramListDetails details;
            details.version = package_.get("ProductVersion");
            details.publisher = package_.get("CompanyName");
            details.installLocation = package_.get("AppDir");
            details.icon = package_.get("DisplayIcon");
            details.aboutUrl = package_.get("ProductURL");
            details.installDate = "YYYYMMDD";  // the day setup runs
            // With no DisplayIcon set, the target of the first .lnk shortcut serves as the icon;
            // .url shortcuts are passed over. The length test keeps the subtraction in compare
            // from wrapping around.
            for (const PlannedShortcut& s : plan_.shortcuts) {
                if (details.icon.empty() && s.path.size() > 4 &&
                    s.path.compare(s.path.size() - 4, 4, ".lnk") == 0)
                    details.icon = s.target;
            }
            // Needed before the detail records are built, since the size is part of what they are
            // made from.
            const std::uint64_t bytes = placedBytes();
            details.sizeKB = estimatedSizeKB(bytes);
            for (const RegistryRecord& r : programListDetailRecords(
                     package_.get("ProductName"), package_.get("AppDir"), details)) {
                registryRecord(r, true);
                // setValue may have refused the value, so the note is attached only if the newest
                // planned value really is this one.
                if (r.valueName == "EstimatedSize" && !plan_.values.empty() &&
                    plan_.values.back().name == r.valueName)
                    plan_.values.back().note = sizeNote(bytes);
            }
        }
        const std::vector<std::string> paths =
            userDataKeyPaths(package_.get("CompanyName"), package_.get("ProductName"),
                             package_.get("ProductVersion"));
        // Done with or without the uninstaller, and logged even for keys that exist. The values go
        // below the last path only.
        for (const std::string& path : paths) makeKey("HKLM", path, true);
        if (!paths.empty()) {
            const std::string& key = paths.back();
            // Empty data is dropped by setValue, so an empty program group, for one, leaves out
            // AppShortcutFolder.
            setValue("HKLM", key, "AppDir", "s", package_.get("AppDir"));
            setValue("HKLM", key, "AppShortcutFolder", "s", package_.get("OutputProgramGroup"));
            setValue("HKLM", key, "InstallSource", "s", package_.get("SetupDir"));
            setValue("HKLM", key, "InstallerVersion", "s", kInstallerVersion);
        }
    }

    // What setup adds up for EstimatedSize: the files its log lists as they are on disk then,
    // setup.log among them as written after the last section it carried out.
    std::uint64_t placedBytes() const {
        // Counts as 0 if no section had a record, because then no setup.log is on disk yet when
        // the size is taken.
        const std::uint64_t logBytes = logOnDisk_ ? log_.render().size() : 0;
        std::uint64_t total = 0;
        // Goes by the log, not by the plan: unlogged files are not counted, and an entry that
        // matches no planned file adds 0. If records of 1000 and 3000 bytes place the same file,
        // an entry for it counts 3000.
        for (const InstallLog::Section s :
             {InstallLog::AppFiles, InstallLog::SharedFiles, InstallLog::StdFiles}) {
            for (const std::string& path : log_.entries(s)) {
                if (path == log_.targetPath()) {
                    total += logBytes;
                    continue;
                }
                // The file as the last record that places it leaves it.
                for (auto it = plan_.files.rbegin(); it != plan_.files.rend(); ++it) {
                    if (sameName(it->destination, path)) {
                        total += it->size;
                        break;
                    }
                }
            }
        }
        return total;
    }

    std::string sizeNote(std::uint64_t bytes) const {
        // placedBytes has no size for shortcut files, so the note warns that the real figure is
        // higher when there are some.
        const bool shortcuts = !plan_.shortcuts.empty();
        return "KB of the files setup.log lists, " + std::to_string(bytes) +
               " bytes with setup.log as it stands then, rounded up" +
               (shortcuts ? "; the shortcuts' own files add to it" : "");
    }

    // The uninstaller's walk over the log: files, then folders and keys newest first, each
    // folder and key only when nothing is left inside it.
    void planRemoval() {
        // The order matters: files that stay keep their folders, and keys that stay keep their
        // values, so each result feeds the next step.
        const std::vector<std::string> leftFiles = planFileRemoval();
        planFolderRemoval(leftFiles);
        const std::vector<std::string> leftKeys = planKeyRemoval();
        planValueRemoval(leftKeys);
    }

    // One record with the count flag is enough, even if another record places the same file
    // without it.
    bool isCounted(const std::string& path) const {
        for (const PlannedFile& f : plan_.files)
            if ((f.flags & FileRecord::CountShared) && sameName(f.destination, path)) return true;
        return false;
    }

    // An application file listed with the shared or system files too goes as one of those.
    bool listedShared(const std::string& path) const {
        for (InstallLog::Section section : {InstallLog::SharedFiles, InstallLog::StdFiles})
            for (const std::string& listed : log_.entries(section))
                if (sameName(listed, path)) return true;
        return false;
    }

    // Returns the files removal leaves.
    std::vector<std::string> planFileRemoval() {
        std::vector<RemovalStep>& steps = plan_.removal;
        // Takes only files that are certain to stay. A file that is asked about is not among them,
        // so the folder prediction assumes the answer is Yes.
        std::vector<std::string> leftFiles;
        // A shared or system file with a count is asked about when its count reaches 0; one
        // without a count goes without a question.
        const std::pair<InstallLog::Section, const char*> counted[] = {
            {InstallLog::SharedFiles, "a shared file"}, {InstallLog::StdFiles, "a system file"}};
        for (const auto& [section, what] : counted) {
            // Read from the end, so the file logged last goes first; the application files below
            // are walked the same way.
            const std::vector<std::string>& files = log_.entries(section);
            for (auto it = files.rbegin(); it != files.rend(); ++it) {
                if (isCounted(*it))
                    steps.push_back({"file", *it, "asks",
                                     std::string(what) +
                                         ": removed when no other program counts it and you "
                                         "agree"});
                else
                    steps.push_back({"file", *it, "removed", ""});
            }
        }
        const std::vector<std::string>& appFiles = log_.entries(InstallLog::AppFiles);
        for (auto it = appFiles.rbegin(); it != appFiles.rend(); ++it)
            if (!listedShared(*it)) steps.push_back({"file", *it, "removed", ""});
        // Unrecorded files are in no log section, so they are taken from the plan itself.
        for (const PlannedFile& f : plan_.files)
            if (!f.recorded) {
                leftFiles.push_back(f.destination);
                steps.push_back(
                    {"file", f.destination, "stays", "flag 8 keeps it out of setup.log"});
            }
        return leftFiles;
    }

    void planFolderRemoval(const std::vector<std::string>& leftFiles) {
        std::vector<RemovalStep>& steps = plan_.removal;
        std::vector<std::string> leftFolders;
        // Occupied means that a file or folder already known to stay lies somewhere below, at any
        // depth.
        auto occupied = [&](const std::string& folder) {
            for (const std::string& f : leftFiles)
                if (isInside(f, folder)) return true;
            for (const std::string& f : leftFolders)
                if (isInside(f, folder)) return true;
            return false;
        };
        // Application folders come before the target folder, newest first within each section, so
        // that deeper folders are normally judged before those that contain them.
        std::vector<std::string> recorded;
        for (const InstallLog::Section s : {InstallLog::AppFolders, InstallLog::AppDir}) {
            const std::vector<std::string>& folders = log_.entries(s);
            recorded.insert(recorded.end(), folders.rbegin(), folders.rend());
        }
        for (const std::string& folder : recorded) {
            if (occupied(folder)) {
                // Passes the verdict upwards: if C:\A\B stays because of a file in it, C:\A is
                // then found occupied as well.
                leftFolders.push_back(folder);
                steps.push_back(
                    {"folder", folder, "stays", "something removal leaves is inside it"});
            } else {
                steps.push_back({"folder", folder, "removed", ""});
            }
        }
        // Folders that were planned but not logged are found by comparing the two lists.
        for (const std::string& folder : plan_.folders) {
            if (std::find(recorded.begin(), recorded.end(), folder) == recorded.end())
                steps.push_back(
                    {"folder", folder, "stays",
                     "setup made it on the way to a deeper folder and recorded only that one"});
        }
    }

    // Why removal leaves a recorded key ("root,path"), or empty when it goes.
    static std::string whyKeyStays(const std::string& entry,
                                   const std::vector<std::string>& leftKeys) {
        // Splits at the first comma, so a key path may contain commas itself. Every entry must
        // have the form root,path, as makeKey writes it.
        const std::size_t comma = entry.find(',');
        const std::string root = entry.substr(0, comma), path = entry.substr(comma + 1);
        const std::size_t slash = path.rfind('\\');
        const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        // HKCR is excepted because extensions and program ids lie directly below it and have to be
        // removable.
        if (slash == std::string::npos && root != "HKCR")
            return "a key directly below a root is never removed";
        // Goes by the last part at any depth and in any case, so HKLM,SOFTWARE\A\Software stays
        // too.
        if (folded(last) == "SOFTWARE") return "a key named SOFTWARE is never removed";
        if (last.empty()) return "a key path ending in a backslash is never removed";
        // The added backslash keeps neighbours apart: SOFTWARE\AB does not hold SOFTWARE\A in
        // place, while SOFTWARE\A\B does.
        for (const std::string& k : leftKeys)
            if (k.compare(0, entry.size() + 1, entry + "\\") == 0)
                return "a key removal leaves lies below it";
        return std::string();
    }

    // Returns the keys ("root,path") removal leaves.
    std::vector<std::string> planKeyRemoval() {
        std::vector<RemovalStep>& steps = plan_.removal;
        std::vector<std::string> leftKeys;
        // Unrecorded keys are known to stay from the outset and must be in the list before the
        // walk, or a recorded key above one of them would seem to go.
        for (const PlannedKey& k : plan_.keys)
            if (!k.recorded) leftKeys.push_back(k.root + "," + k.path);
        const std::vector<std::string>& regEntries = log_.entries(InstallLog::RegEntry);
        for (auto it = regEntries.rbegin(); it != regEntries.rend(); ++it) {
            const std::string& entry = *it;
            const std::string why = whyKeyStays(entry, leftKeys);
            // Added at once, so that a parent met later in the backward walk finds this key below
            // it and stays as well.
            if (!why.empty()) leftKeys.push_back(entry);
            const std::size_t comma = entry.find(',');
            // Turns the log's form into the one shown to the user: HKLM,SOFTWARE\A becomes
            // HKLM\SOFTWARE\A.
            steps.push_back({"key", entry.substr(0, comma) + "\\" + entry.substr(comma + 1),
                             why.empty() ? "removed" : "stays", why});
        }
        for (const PlannedKey& k : plan_.keys)
            if (!k.recorded)
                steps.push_back(
                    {"key", k.root + "\\" + k.path, "stays",
                     "setup created it as the parent of a key it recorded, and did not record it"});
        return leftKeys;
    }

    void planValueRemoval(const std::vector<std::string>& leftKeys) {
        const std::vector<std::string>& regEntries = log_.entries(InstallLog::RegEntry);
        for (const PlannedValue& v : plan_.values) {
            const std::string key = v.root + "," + v.path;
            // The key must have been logged and must not be among those left. Its value then goes
            // with it and needs no step of its own.
            const bool keyGoes =
                std::find(regEntries.begin(), regEntries.end(), key) != regEntries.end() &&
                std::find(leftKeys.begin(), leftKeys.end(), key) == leftKeys.end();
            if (keyGoes) continue;
            // Recognised by the key path alone, so a value that a registry record sets under
            // SharedDLLs is treated as a count too.
            const bool counted = v.path.find("SharedDLLs") != std::string::npos;
            plan_.removal.push_back(
                {"value", v.root + "\\" + v.path + "|" + v.name, counted ? "asks" : "stays",
                 counted ? "the count is lowered, and its value removed with the file"
                         : "its key stays"});
        }
    }

    const Package& package_;
    // Null when there is no readable setup.zip.
    const ArchiveListing* archive_;
    InstallPlan plan_;
    // Section and line of the record being handled, the start of each skip message.
    std::string where_;
    bool registering_ = false;
    // Used as sets: only the presence of an entry counts. Paths are stored folded, and keys have
    // their root and a comma in front.
    std::map<std::string, bool> madeFolders_, madeKeys_;
    InstallLog log_;          // setup.log as setup fills it
    bool logOnDisk_ = false;  // setup.log written once already: a section had a record
};

}  // namespace

// The planner lives only for this call and the plan is returned by value.
InstallPlan planInstallation(const Package& package, const ArchiveListing* archive) {
    return Planner(package, archive).run();
}

}  // namespace setupkit
