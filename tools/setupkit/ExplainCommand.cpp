// setupkit explain FOLDER [--lang NAME] [--list]: what a default installation does, in order,
// and what the uninstaller then removes and leaves.
#include "tools/setupkit/ArchiveListing.h"
#include "tools/setupkit/Commands.h"
#include "tools/setupkit/FolderVariables.h"
#include "tools/setupkit/InstallPlan.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/RecordChecks.h"

#include "install/RegistryData.h"

#include <cstdio>

namespace setupkit {

namespace {

struct PageTitle {
    PageId page;
    const char* name;
    const char* title;  // setting
};

// The order here is the order in which the report numbers the pages. The page id indexes
// package.pages.enabled and the title is looked up as a setting, so a new row needs both to exist.
const PageTitle kPages[] = {
    {PageLanguage, "Language", "LanguageTitle"},
    {PageWelcome, "Welcome", "WelcomeTitle"},
    {PageLicense, "Licence", "LicenseTitle"},
    {PageReadme, "Readme", "ReadmeTitle"},
    {PageUserInfo, "User information", "UserInfoTitle"},
    {PageTargetDirectory, "Destination folder", "TargetDirTitle"},
    {PageProgramGroup, "Program folder", "ProgmanTitle"},
    {PageStart, "Summary", "StartTitle"},
    {PageInstall, "Install", "ProcessTitle"},
    {PageFinish, "Finish", "FinishTitle"},
};

// The data as setup stores it, with its type: a number as the 32-bit value it becomes (the
// record writes it in hexadecimal), bytes and text as written.
std::string storedData(const PlannedValue& v) {
    // Only the first letter of the type counts, in either case, and an empty type is shown as
    // text.
    const char c = v.type.empty() ? 's' : v.type[0];
    const std::string note = v.note.empty() ? "" : ": " + v.note;
    // Data that is no hexadecimal number skips this branch and is shown as it stands: the planned
    // "count + 1" of a shared file prints as count + 1 (number).
    if ((c == 'd' || c == 'D') && isHexNumber(v.data)) {
        const std::uint32_t number = parseRegistryNumber(v.data);
        // The text needs 11 bytes: 0x, eight digits and the closing null. Data 1f gives 0x0000001f
        // (31, number).
        char hex[16];
        std::snprintf(hex, sizeof hex, "0x%08x", static_cast<unsigned>(number));
        return std::string(hex) + " (" + std::to_string(number) + ", number" + note + ")";
    }
    const char* type = c == 'd' || c == 'D' ? "number" : c == 'b' || c == 'B' ? "bytes" : "text";
    return v.data + " (" + type + note + ")";
}

// The keys and values of the records (registration false) or of the uninstall entry and the
// user data.
void printRegistry(const InstallPlan& plan, bool registration, std::ostream& out) {
    // The flag splits one list over two calls, so a key or value shows up in exactly one of the
    // two places in the report.
    for (const PlannedKey& k : plan.keys)
        if (k.registration == registration)
            out << "  creates key " << k.root << "\\" << k.path
                << (k.recorded ? "" : " (not recorded)") << "\n";
    for (const PlannedValue& v : plan.values)
        if (v.registration == registration)
            out << "  sets " << v.root << "\\" << v.path << " " << v.name << " = " << storedData(v)
                << "\n";
}

// The first word of a line tells its kind, so the output can be filtered or compared. setup.log is
// among the files, because the planner adds it to them.
void printList(const InstallPlan& plan, std::ostream& out) {
    for (const std::string& f : plan.folders) out << "folder " << f << "\n";
    for (const PlannedFile& f : plan.files) out << "file " << f.destination << "\n";
    for (const PlannedShortcut& s : plan.shortcuts) out << "shortcut " << s.path << "\n";
    for (const PlannedKey& k : plan.keys) out << "key " << k.root << "\\" << k.path << "\n";
    for (const PlannedValue& v : plan.values)
        out << "value " << v.root << "\\" << v.path << "|" << v.name << "\n";
    // Only the exceptions are printed, as lines starting with asks or stays; an item without such
    // a line is predicted to go.
    for (const RemovalStep& s : plan.removal)
        if (s.outcome != "removed") out << s.outcome << " " << s.kind << " " << s.what << "\n";
}

// The product, where its folders come from, the windows setup shows and the folders it asks for.
void printWizard(const Package& package, std::ostream& out) {
    // With no language file found, the name that was looked for is shown with (missing), so the
    // reader sees which file to supply.
    out << package.get("ProductName") << " " << package.get("ProductVersion") << " by "
        << package.get("CompanyName") << ", in "
        << (package.languageFound.empty() ? package.languageFileName + " (missing)"
                                          : package.languageFound)
        << "\n";
    out << (foldersAreLive() ? "Folders and keys as on this system.\n"
                             : "Folders as on a typical English Windows XP; run setupkit.exe on "
                               "the target system for its own.\n");
    out << "\nSetup shows, in order:\n";
    // A silent setup shows neither splash nor background, whatever their settings say.
    if (!package.pages.silent && package.settings.getBool("DlgSplashWindow"))
        out << "  a splash picture " << package.get("SplWBitmap_Pathname") << "\n";
    if (!package.pages.silent && package.settings.getBool("DlgSetupWindow"))
        out << "  a full-screen background titled \"" << package.get("SWWindowTitle") << "\"\n";
    // Counts only the pages that are shown, so the numbers have no gaps: with the Language page
    // off, Welcome is number 1.
    int n = 0;
    for (const PageTitle& p : kPages) {
        if (!package.pages.enabled[p.page]) continue;
        out << "  " << ++n << ". " << p.name << " page \"" << package.get(p.title) << "\"\n";
    }
    // This folder and the next are the defaults the whole plan is built on; a choice made on an
    // enabled page would move the paths below.
    out << "\nTarget folder: " << package.get("AppDir")
        << (package.pages.enabled[PageTargetDirectory] ? " (the Destination page may change it)"
                                                       : "")
        << "\n";
    out << "Program folder: " << package.get("OutputProgramGroup")
        << (package.pages.enabled[PageProgramGroup] ? " (the Program folder page may change it)"
                                                    : "")
        << "\n";
}

// Prints by kind, not strictly by time: folders made for files and shortcuts are in the same list
// as those from folder records, so they all come first.
void printInstallPass(const Package& package, const InstallPlan& plan, std::ostream& out) {
    out << "\nThe install pass:\n";
    for (const std::string& f : plan.folders) out << "  creates folder " << f << "\n";
    for (const PlannedFile& f : plan.files) {
        if (f.member.empty()) continue;  // setup.log, below
        out << "  places " << f.member << " -> " << f.destination << " (" << f.size << " bytes; "
            << f.rule.description();
        // The flags are separate bits, so one file can carry several of these remarks.
        if (f.flags & FileRecord::CountShared) out << "; counted as shared";
        if (f.flags & FileRecord::RegisterLibrary) out << "; registered as a library";
        if (!f.recorded) out << "; not recorded, so removal leaves it";
        out << ")\n";
    }
    // Each entry already begins with the section and line of its record, put there by the planner.
    for (const std::string& s : plan.skipped) out << "  skips " << s << "\n";
    // Besides the registry records this covers the keys of file types and the SharedDLLs counts,
    // which are planned before registration starts.
    printRegistry(plan, false, out);
    for (const PlannedFileType& t : plan.fileTypes)
        out << "  registers file type " << t.extension << " as " << t.programId << " \""
            << t.description << "\", opened with " << t.command << "\n";
    for (const PlannedShortcut& s : plan.shortcuts)
        out << "  makes shortcut " << s.path << " -> " << s.target
            << (s.arguments.empty() ? "" : " " + s.arguments) << "\n";
    for (const std::string& l : plan.libraries)
        out << "  registers the library " << l << " (when it exports DllRegisterServer)\n";
    // The entry needs both the setting and a product name; otherwise only the user data is
    // announced.
    if (package.settings.getBool("EnableUninstaller") && !package.get("ProductName").empty())
        out << "  enters \"" << package.get("AddRemoveProgramsDescription")
            << "\" in the list of installed programs, removed by \"" << package.get("AppDir")
            << "\\uninstall.exe\", and writes its own data:\n";
    else
        out << "  enters nothing in the list of installed programs, and writes its own data:\n";
    // Called on both branches above, because the planner makes the user data keys whether or not
    // the uninstaller is enabled.
    printRegistry(plan, true, out);
    out << "  writes " << plan.setupLog << "\n";
    const std::string after = package.setupIni.getString("RUNAPPS", "AfterInstall");
    if (!after.empty()) out << "  runs " << package.expanded(after) << "\n";
    if (package.showViewReadme)
        out << "Finish offers to open " << package.get("FinalReadmePathname")
            << (package.viewReadmeChecked ? " (checked)" : "") << "\n";
    if (package.showRunApplication)
        out << "Finish offers to start " << package.get("Application_Pathname")
            << (package.runApplicationChecked ? " (checked)" : "") << "\n";
}

void printRemoval(const Package& package, const InstallPlan& plan, std::ostream& out) {
    out << "\nThe uninstaller then:\n";
    const std::string before = package.setupIni.getString("RUNAPPS", "BeforeUninstall");
    if (!before.empty()) out << "  runs " << package.expanded(before) << " first\n";
    // Steps that stay are passed over here and collected by the second walk, so the two groups do
    // not mix.
    for (const RemovalStep& s : plan.removal) {
        if (s.outcome == "removed")
            out << "  removes " << s.kind << " " << s.what << "\n";
        else if (s.outcome == "asks")
            out << "  asks about " << s.kind << " " << s.what << " (" << s.why << ")\n";
    }
    // asks is set by files only. A SharedDLLs value that asks does not set it, since the closing
    // sentence speaks of shared files.
    bool any = false, asks = false;
    for (const RemovalStep& s : plan.removal) {
        asks = asks || (s.outcome == "asks" && s.kind == "file");
        if (s.outcome != "stays") continue;
        // The heading waits for the first item that stays, so it is not printed above an empty
        // list.
        if (!any) out << "and leaves:\n";
        any = true;
        out << "  " << s.kind << " " << s.what << " (" << s.why << ")\n";
    }
    // A shared file it asks about is kept on No, and always by a silent removal.
    const char* const kept =
        "a shared file it asks about stays when you answer No (a silent removal keeps them all)";
    // Four endings are possible. With nothing left, the sentence says so, and adds the shared
    // files if some are asked about; with something left, the shared files get a closing line of
    // their own, or nothing follows the list.
    if (!any)
        out << (asks ? std::string("and leaves nothing else that setup made; ") + kept + ".\n"
                     : std::string("and leaves nothing that setup made.\n"));
    else if (asks)
        out << "and " << kept << ".\n";
}

void printText(const Package& package, const InstallPlan& plan, std::ostream& out) {
    printWizard(package, out);
    printInstallPass(package, plan, out);
    printRemoval(package, plan, out);
}

}  // namespace

// Returns 0 after printing, 3 when the folder cannot be loaded and kUsageError for a wrong command
// line. Options may stand before or after the folder.
int runExplain(const Arguments& args, std::ostream& out, std::ostream& err) {
    std::string folderPath, languageChoice;
    bool list = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--list") {
            list = true;
        } else if (args[i] == "--lang" && i + 1 < args.size()) {
            // Takes the next argument as the name whatever it looks like. A --lang at the very end
            // fails the test above, and the next branch refuses it for its dashes, so it ends as a
            // usage error.
            languageChoice = args[++i];
        } else if (folderPath.empty() && args[i].compare(0, 2, "--") != 0) {
            folderPath = args[i];
        } else {
            // An unknown option or a second folder lands here. Clearing the path lets the one test
            // below catch wrong arguments as well as a missing folder.
            folderPath.clear();
            break;
        }
    }
    if (folderPath.empty()) {
        err << "usage: setupkit explain FOLDER [--lang NAME] [--list]\n";
        return kUsageError;
    }
    const SetupFolder folder(folderPath);
    Package package(folder);
    // The folder is tested first, so load does not run for one that does not exist.
    if (!folder.exists() || !package.load(languageChoice)) {
        err << "setupkit: " << folderPath << " has no Setup.ini\n";
        return 3;
    }
    ArchiveListing archive;
    const std::string zip = folder.find("setup.zip");
    // A missing setup.zip and one that cannot be opened are treated alike: the planner gets null
    // and reports every readable file record as skipped.
    const bool haveArchive = !zip.empty() && archive.open(folder.fullPath(zip));
    const InstallPlan plan = planInstallation(package, haveArchive ? &archive : nullptr);
    if (list)
        printList(plan, out);
    else
        printText(package, plan, out);
    return 0;
}

}  // namespace setupkit
