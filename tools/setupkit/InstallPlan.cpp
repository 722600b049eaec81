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
#include "common/RegistryRoot.h"
#include "tools/setupkit/ArchiveListing.h"
#include "tools/setupkit/FolderVariables.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/SetupFolder.h"

#include <algorithm>
#include <map>

namespace setupkit {

namespace {

std::string folded(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

bool isInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() + 1 &&
           folded(path.substr(0, folder.size())) == folded(folder) && path[folder.size()] == '\\';
}

std::string parentOf(const std::string& path) {
    const std::size_t slash = path.rfind('\\');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

class Planner {
public:
    Planner(const Package& package, const ArchiveListing* archive)
        : package_(package), archive_(archive) {}

    InstallPlan run() {
        plan_.setupLog = package_.get("AppDir") + "\\setup.log";
        appFiles_.push_back(plan_.setupLog);  // added first, so removed last
        for (const char* s : {"APPLICATION", "SHARED", "SYSTEM"}) {
            category_ = s;
            section(std::string(s) + "_FOLDERS", &Planner::folder);
            section(std::string(s) + "_FILES", &Planner::file);
        }
        section("REGISTRY_ENTRIES", &Planner::registry);
        section("FILE_TYPES", &Planner::fileType);
        section("SHORTCUTS", &Planner::shortcut);
        registration();
        plan_.files.push_back({"", plan_.setupLog, 0, ReplaceRule(), 0, true});
        planRemoval();
        return plan_;
    }

private:
    std::string expand(const std::string& text) const { return package_.expanded(text); }

    void section(const std::string& name, void (Planner::*handle)(const std::string&)) {
        const IniDocument& ini = package_.setupIni;
        for (std::size_t i = 0; i < ini.sectionLineCount(name); ++i) {
            std::string record;
            ini.sectionLine(name, i, record);
            where_ = name + " line " +
                     std::to_string(lineAt(ini.text(), ini.sectionLinePosition(name, i)));
            (this->*handle)(record);
        }
    }

    void skip(const std::string& why) { plan_.skipped.push_back(where_ + ": " + why); }

    bool folderThere(const std::string& path) const {
        return madeFolders_.count(folded(path)) || folderExistsBefore(path, package_.settings);
    }

    void makeFolder(const std::string& path, bool record) {
        madeFolders_[folded(path)] = true;
        plan_.folders.push_back(path);
        if (record) addOnce(category_ == "APPLICATION" ? appDir_ : appFolders_, path);
    }

    static void addOnce(std::vector<std::string>& list, const std::string& text) {
        if (std::find(list.begin(), list.end(), text) == list.end()) list.push_back(text);
    }

    void folder(const std::string& record) {
        RecordTokenizer fields(record);
        const std::string path = withoutTrailingBackslash(expand(fields.next()));
        if (path.empty() || folderThere(path)) return;
        std::vector<std::string> levels;
        if (!folderLevels(path, NetworkRoot::ServerAndShare, levels)) return;
        for (const std::string& level : levels)
            if (!folderThere(level)) makeFolder(level, true);  // every level it creates
    }

    void file(const std::string& text) {
        FileRecord record;
        if (!FileRecord::parse(text, record, [this](std::string& field) { field = expand(field); }))
            return skip("fewer than three fields");
        PlannedFile f;
        f.member = record.member;
        f.destination = record.destination;
        f.flags = record.flags;
        f.rule = record.rule;
        const int member = archive_ ? archive_->find(f.member) : -1;
        if (member < 0) return skip("the member \"" + f.member + "\" is not in setup.zip");
        if (!archive_->members()[member].damage.empty())
            return skip("the member \"" + f.member + "\" is damaged");
        f.size = archive_->members()[member].size;
        const std::string folder = withoutTrailingBackslash(parentOf(f.destination));
        if (!folder.empty() && !folderThere(folder)) {
            std::vector<std::string> levels;
            if (folderLevels(folder, NetworkRoot::Server, levels)) {
                // Only the deepest folder of a file's chain is recorded.
                for (const std::string& level : levels)
                    if (!folderThere(level)) makeFolder(level, level == levels.back());
            }
        }
        f.recorded = !record.has(FileRecord::NotLogged);
        if (f.recorded) {
            addOnce(category_ == "APPLICATION" ? appFiles_
                    : category_ == "SHARED"    ? sharedFiles_
                                               : stdFiles_,
                    f.destination);
        }
        if (record.has(FileRecord::CountShared))
            plan_.values.push_back({"HKLM",
                                    "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs",
                                    f.destination, "d", "count + 1"});
        if (record.has(FileRecord::RegisterLibrary)) plan_.libraries.push_back(f.destination);
        plan_.files.push_back(f);
    }

    bool keyThere(const std::string& root, const std::string& path) const {
        return madeKeys_.count(root + "," + folded(path)) || keyExistsBefore(root, path);
    }

    // Creates the key with its missing parents; records the key itself when asked.
    void makeKey(const std::string& root, const std::string& path, bool alwaysRecord) {
        const bool existed = keyThere(root, path);
        if (!existed) {
            std::vector<std::string> missing;
            for (std::string p = path; !p.empty() && !keyThere(root, p); p = parentOf(p))
                missing.insert(missing.begin(), p);
            for (const std::string& p : missing) {
                madeKeys_[root + "," + folded(p)] = true;
                plan_.keys.push_back({root, p, false, registering_});
            }
        }
        if (alwaysRecord || !existed) {
            addOnce(regEntries_, root + "," + path);
            for (PlannedKey& k : plan_.keys)
                if (k.root == root && k.path == path) k.recorded = true;
        }
    }

    void setValue(const std::string& root, const std::string& path, const std::string& name,
                  const std::string& type, const std::string& data) {
        if (!keyThere(root, path))
            return skip("the key " + root + "\\" + path + " does not exist for the value " + name);
        if (name.empty() || type.empty() || data.empty()) return;
        if (std::string("sSdDbB").find(type[0]) == std::string::npos) return;
        plan_.values.push_back({root, path, name, type.substr(0, 1), data, registering_});
    }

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
        if (keyThere("HKCR", t.extension))
            return skip("the extension " + t.extension +
                        " is registered already: setup leaves it alone");
        if (!t.icon.empty() && !index.empty()) t.icon += "," + index;
        plan_.fileTypes.push_back(t);
        auto classKey = [this](const std::string& path, const std::string* value) {
            makeKey("HKCR", path, true);
            if (value) plan_.values.push_back({"HKCR", path, "@", "s", *value});
        };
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
        s.path = expand(expand(fields.next()));
        if (s.path.empty()) return skip("the link path is empty");
        const char kind = type.empty() ? '\0' : type[0];
        if (kind != 's' && kind != 'i' && kind != 'w')
            return skip("the type \"" + type + "\" is unknown");
        s.target = expand(expand(fields.next()));
        if (kind == 's') {
            s.arguments = expand(fields.next());
            s.icon = expand(fields.next());
            fields.next();
            fields.next();
            s.workingFolder = expand(fields.next());
        }
        const std::string folder = shortcutFolderOf(s.path);
        if (!folder.empty() && !folderThere(folder)) {
            for (const std::string& level : shortcutFolderLevels(folder))
                if (!folderThere(level)) makeFolder(level, true);
            if (!folderThere(folder)) makeFolder(folder, true);
        }
        s.path += kind == 's' ? ".lnk" : ".url";
        addOnce(appFiles_, s.path);
        plan_.shortcuts.push_back(s);
    }

    void registration() {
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
            for (const PlannedShortcut& s : plan_.shortcuts) {
                if (details.icon.empty() && s.path.size() > 4 &&
                    s.path.compare(s.path.size() - 4, 4, ".lnk") == 0)
                    details.icon = s.target;
            }
            std::uint64_t bytes = 0;
            for (const PlannedFile& f : plan_.files) bytes += f.size;
            details.sizeKB = static_cast<std::uint32_t>((bytes + 1023) / 1024);
            for (const RegistryRecord& r :
                 programListDetailRecords(package_.get("ProductName"), details))
                registryRecord(r, true);
        }
        const std::vector<std::string> paths =
            userDataKeyPaths(package_.get("CompanyName"), package_.get("ProductName"),
                             package_.get("ProductVersion"));
        for (const std::string& path : paths) makeKey("HKLM", path, true);
        if (!paths.empty()) {
            const std::string& key = paths.back();
            setValue("HKLM", key, "AppDir", "s", package_.get("AppDir"));
            setValue("HKLM", key, "AppShortcutFolder", "s", package_.get("OutputProgramGroup"));
            setValue("HKLM", key, "InstallSource", "s", package_.get("SetupDir"));
            setValue("HKLM", key, "InstallerVersion", "s", kInstallerVersion);
        }
    }

    // The uninstaller's walk over the log: files, then folders and keys newest first, each
    // folder and key only when nothing is left inside it.
    void planRemoval() {
        const std::vector<std::string> leftFiles = planFileRemoval();
        planFolderRemoval(leftFiles);
        const std::vector<std::string> leftKeys = planKeyRemoval();
        planValueRemoval(leftKeys);
    }

    // Returns the files removal leaves.
    std::vector<std::string> planFileRemoval() {
        std::vector<RemovalStep>& steps = plan_.removal;
        std::vector<std::string> leftFiles;
        for (const std::string& f : sharedFiles_)
            steps.push_back(
                {"file", f, "asks",
                 "a shared file: removed when no other program counts it and you agree"});
        for (const std::string& f : stdFiles_)
            steps.push_back(
                {"file", f, "asks",
                 "a system file: removed when no other program counts it and you agree"});
        for (auto it = appFiles_.rbegin(); it != appFiles_.rend(); ++it)
            steps.push_back({"file", *it, "removed", ""});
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
        auto occupied = [&](const std::string& folder) {
            for (const std::string& f : leftFiles)
                if (isInside(f, folder)) return true;
            for (const std::string& f : leftFolders)
                if (isInside(f, folder)) return true;
            return false;
        };
        std::vector<std::string> recorded;
        for (auto it = appFolders_.rbegin(); it != appFolders_.rend(); ++it)
            recorded.push_back(*it);
        for (auto it = appDir_.rbegin(); it != appDir_.rend(); ++it) recorded.push_back(*it);
        for (const std::string& folder : recorded) {
            if (occupied(folder)) {
                leftFolders.push_back(folder);
                steps.push_back(
                    {"folder", folder, "stays", "something removal leaves is inside it"});
            } else {
                steps.push_back({"folder", folder, "removed", ""});
            }
        }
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
        const std::size_t comma = entry.find(',');
        const std::string root = entry.substr(0, comma), path = entry.substr(comma + 1);
        const std::size_t slash = path.rfind('\\');
        const std::string last = slash == std::string::npos ? path : path.substr(slash + 1);
        if (slash == std::string::npos && root != "HKCR")
            return "a key directly below a root is never removed";
        if (folded(last) == "SOFTWARE") return "a key named SOFTWARE is never removed";
        if (last.empty()) return "a key path ending in a backslash is never removed";
        for (const std::string& k : leftKeys)
            if (k.compare(0, entry.size() + 1, entry + "\\") == 0)
                return "a key removal leaves lies below it";
        return std::string();
    }

    // Returns the keys ("root,path") removal leaves.
    std::vector<std::string> planKeyRemoval() {
        std::vector<RemovalStep>& steps = plan_.removal;
        std::vector<std::string> leftKeys;
        for (const PlannedKey& k : plan_.keys)
            if (!k.recorded) leftKeys.push_back(k.root + "," + k.path);
        for (auto it = regEntries_.rbegin(); it != regEntries_.rend(); ++it) {
            const std::string& entry = *it;
            const std::string why = whyKeyStays(entry, leftKeys);
            if (!why.empty()) leftKeys.push_back(entry);
            const std::size_t comma = entry.find(',');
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
        for (const PlannedValue& v : plan_.values) {
            const std::string key = v.root + "," + v.path;
            const bool keyGoes =
                std::find(regEntries_.begin(), regEntries_.end(), key) != regEntries_.end() &&
                std::find(leftKeys.begin(), leftKeys.end(), key) == leftKeys.end();
            if (keyGoes) continue;
            const bool counted = v.path.find("SharedDLLs") != std::string::npos;
            plan_.removal.push_back(
                {"value", v.root + "\\" + v.path + "|" + v.name, counted ? "asks" : "stays",
                 counted ? "the count is lowered, and its value removed with the file"
                         : "its key stays"});
        }
    }

    const Package& package_;
    const ArchiveListing* archive_;
    InstallPlan plan_;
    std::string category_, where_;
    bool registering_ = false;
    std::map<std::string, bool> madeFolders_, madeKeys_;
    std::vector<std::string> appFiles_, sharedFiles_, stdFiles_, appFolders_, appDir_, regEntries_;
};

}  // namespace

InstallPlan planInstallation(const Package& package, const ArchiveListing* archive) {
    return Planner(package, archive).run();
}

}  // namespace setupkit
