// setupkit check FOLDER: every mistake setup would meet, with what setup does and the fix.
#include "tools/setupkit/ArchiveListing.h"
#include "tools/setupkit/Commands.h"
#include "tools/setupkit/Findings.h"
#include "tools/setupkit/InstalledProductChecks.h"
#include "tools/setupkit/LanguageChecks.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/RecordChecks.h"
#include "tools/setupkit/TextChecks.h"

#include "install/RecordTokenizer.h"
#include "install/UninstallRegistration.h"
#include "common/RunEntry.h"

#include <algorithm>

namespace setupkit {

namespace {

// Checks a setup folder and gathers what it finds as errors and warnings, each tied to a file and,
// where known, a line. runCheck() validates the argument, hands the folder to one Checker and
// returns the exit code the findings give. Checker::run() goes from the broad to the detailed: the
// archive first, then the text, sections and values of the settings file, then the records. The
// record check leaves a summary of placed files, created keys and used members, which the removal,
// program and unused-member checks read, so they must come after it.
const char* const kSetupIniSections[] = {
    "GENERAL_INFO",  "SETUP_INFO",   "SYSTEM_REQUIREMENTS", "RUNAPPS",       "DIALOGS",
    "SPLASH_WINDOW", "SETUP_WINDOW", "LICENSE_DIALOG",      "README_DIALOG", "FINISH_DIALOG",
};

// True for a path with a drive and a backslash, such as C:\App, or one starting with two
// backslashes. C:App, \App and C:/App all fail, because Windows would resolve the first two
// against the current folder or drive and the code looks for a backslash only.
bool isFullPath(const std::string& path) {
    return (path.size() >= 3 && path[1] == ':' && path[2] == '\\') ||
           path.compare(0, 2, "\\\\") == 0;
}

// How many single-letter edits turn a into b (letter case ignored).
std::size_t editDistance(const std::string& a, const std::string& b) {
    // One row of the usual edit-distance table is enough. Before turn i, row[j] is the distance
    // from the first i-1 letters of a to the first j letters of b; the first row is plain
    // insertions, so row[j] starts as j.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // Saves the previous turn's row[j] before it is overwritten, since the next column
            // needs it as its diagonal. For a = AB and b = B the row goes from 0,1 to 1,1 and then
            // to 2,1, so the result is 1: drop the A.
            const std::size_t above = row[j];
            const bool same = sameName(a.substr(i - 1, 1), b.substr(j - 1, 1));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

// The section setup reads that name is most likely a typo of: another letter case, or a few
// letters off; empty when none is close.
std::string resembledSection(const std::string& name) {
    std::vector<std::string> known(std::begin(kSetupIniSections), std::end(kSetupIniSections));
    for (const char* s :
         {"APPLICATION_FOLDERS", "APPLICATION_FILES", "SHARED_FOLDERS", "SHARED_FILES",
          "SYSTEM_FOLDERS", "SYSTEM_FILES", "REGISTRY_ENTRIES", "FILE_TYPES", "SHORTCUTS"})
        known.push_back(s);
    std::string best;
    // The comparison below is strict, so this limit itself is already too far. SHORTCUT has 8
    // letters, which makes the limit 3 and lets names up to 2 edits away through; SHORTCUTS is 1
    // away and is suggested.
    std::size_t bestDistance = name.size() / 4 + 1;  // a quarter of the letters, at least one
    for (const std::string& candidate : known) {
        const std::size_t distance = editDistance(name, candidate);
        // A candidate must beat the best so far, so on a tie the one listed earlier stays.
        if (distance < bestDistance || (distance == 0 && best.empty())) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}

// Runs the checks once for one folder. It keeps references to the folder and the findings, so both
// must outlive it; the package, archive and record summary are its own and pass results from one
// check to the next.
class Checker {
public:
    Checker(const SetupFolder& folder, Findings& findings)
        : folder_(folder), package_(folder), findings_(findings) {}

    // A missing settings file does not end the run at once: setup.exe and the archive can be
    // checked without it, so one run reports those mistakes too.
    void run() {
        if (!package_.load()) {
            findings_.error("Setup.ini", 0,
                            "Setup.ini is missing, so setup stops at once with \"Can not open "
                            "file: \"Setup.ini\"\"; put it beside setup.exe");
        }
        if (folder_.find("setup.exe").empty()) {
            findings_.error("setup.exe", 0,
                            "setup.exe is missing from the folder, so there is nothing to run; "
                            "copy it from the kit");
        }
        checkArchive();
        // Everything below reads the settings file or the records in it, so there is nothing more
        // to check without one.
        if (package_.setupIniName.empty()) return;
        ini_ = package_.setupIniName;
        // Line ends that keep setup from reading the file as meant make every other finding
        // about it a follow-on of that one.
        if (!checkText(ini_, package_.setupIni, true, findings_)) return;
        checkSections();
        checkValues(ini_, package_.setupIni, true);
        checkLanguageFiles(package_, findings_,
                           [this](const std::string& file, const IniDocument& document) {
                               // Called back with a language file and its parsed document; false
                               // selects the rules for language files, which skip other sections
                               // than the settings file's rules do.
                               checkValues(file, document, false);
                           });
        checkNumbers();
        // Passes null when setup.zip is missing or unreadable, so records are not looked up in a
        // listing that was never filled. The checks of removal, programs and unused members below
        // depend on the summary stored here.
        summary_ = checkRecords(package_, archive_.isOpen() ? &archive_ : nullptr, findings_);
        checkTarget();
        checkPageFiles();
        checkRemoval();
        checkRunPrograms();
        checkInstalledProduct(package_, summary_, findings_);
        checkUnusedMembers();
    }

private:
    int lineOfKey(const char* section, const char* key) const {
        return keyLine(package_.setupIni, section, key);
    }

    // Both early returns leave archive_ closed, which run() and checkUnusedMembers() test with
    // isOpen(). An archive whose directory breaks off part-way stays open, and the members read
    // before the break are still checked. One member can get both the damage and the comma
    // finding.
    void checkArchive() {
        const std::string name = folder_.find("setup.zip");
        if (name.empty()) {
            findings_.error("setup.zip", 0,
                            "setup.zip is missing, so setup stops at once with \"File not found: "
                            "\"setup.zip\"\"; put the archive of the product's files beside "
                            "setup.exe");
            return;
        }
        if (!archive_.open(folder_.fullPath(name))) {
            findings_.error(name, 0,
                            "setup.zip cannot be read as a zip archive, so setup places no file "
                            "at all; make it again with a zip tool");
            return;
        }
        if (!archive_.complete()) {
            findings_.error(name, 0,
                            "the archive's directory is damaged part-way, so setup cannot find "
                            "the members beyond the damage; make the archive again");
        }
        for (const ArchiveMember& m : archive_.members()) {
            if (!m.damage.empty()) {
                findings_.error(name, 0,
                                "the member " + quoted(m.name) + " is damaged (" + m.damage +
                                    "), so setup skips every record that installs it; make the "
                                    "archive again");
            }
            if (m.name.find(',') != std::string::npos) {
                findings_.error(name, 0,
                                "the member " + quoted(m.name) +
                                    " has a comma in its name, and no record can name it "
                                    "(records split at every comma); rename the file");
            }
        }
        checkMemberCase(name);
    }

    // Members whose names differ only in letter case: setup's lookup ignores it, so the later one
    // is never extracted.
    void checkMemberCase(const std::string& name) {
        const std::vector<ArchiveMember>& members = archive_.members();
        // Filled only when the archive opened; otherwise the vector stays empty, and its reader
        // has to check the size.
        shadowed_.assign(members.size(), false);
        for (std::size_t i = 0; i < members.size(); ++i) {
            for (std::size_t j = 0; j < i; ++j) {
                // Exact duplicates are passed over, as the message is about letter case. Shadowed
                // entries are passed over because setup never takes them, so they cannot be the
                // winner a finding names. With A.txt, a.txt, A.txt the second is reported against
                // the first, and the third is not reported against the second.
                if (shadowed_[j] || members[i].name == members[j].name ||
                    !sameName(members[i].name, members[j].name))
                    continue;
                shadowed_[i] = true;
                findings_.error(
                    name, 0,
                    "the members " + quoted(members[j].name) + " and " + quoted(members[i].name) +
                        " differ only in letter case, and setup looks members up "
                        "without regard to it, so it always takes " +
                        quoted(members[j].name) + ": a record for " + quoted(members[i].name) +
                        " installs the other's content; rename one of them");
                // One finding for each shadowed member is enough, and the first match is the entry
                // setup takes.
                break;
            }
        }
    }

    // Sections setup reads that a switched-on page needs, and names setup does not know.
    void checkSections() {
        const IniDocument& ini = package_.setupIni;
        struct Need {
            const char* setting;
            const char* section;
            const char* what;
        };
        // Each row ties a page's setting to the section that feeds it and to what the user sees
        // when that section is absent.
        const Need needs[] = {
            {"DlgLicenseDialog", "LICENSE_DIALOG", "the licence page shows no licence text"},
            {"DlgReadmeDialog", "README_DIALOG", "the readme page shows no text"},
            {"DlgSplashWindow", "SPLASH_WINDOW", "the splash has no picture"},
            {"DlgSetupWindow", "SETUP_WINDOW", "the background shows no title or heading"},
        };
        for (const Need& need : needs) {
            if (package_.settings.getBool(need.setting) &&
                ini.sectionPosition(need.section) == std::string::npos) {
                // Adding 3 skips the Dlg prefix: DlgReadmeDialog becomes ReadmeDialog, which is
                // the key in [DIALOGS] and the name shown in the finding.
                findings_.error(ini_, lineOfKey("DIALOGS", need.setting + 3),
                                std::string(need.setting + 3) + " is on but Setup.ini has no [" +
                                    need.section + "], so " + need.what +
                                    "; add the section or "
                                    "switch the page off");
            }
        }
        // The three sections are counted together, because a product may use just one of them;
        // only a total of zero means that setup places nothing.
        std::size_t records = 0;
        for (const char* s : {"APPLICATION_FILES", "SHARED_FILES", "SYSTEM_FILES"})
            records += ini.sectionLineCount(s);
        if (records == 0) {
            findings_.error(ini_, 0,
                            "no [APPLICATION_FILES], [SHARED_FILES] or [SYSTEM_FILES] record is "
                            "there, so setup installs no file and still ends with success; check "
                            "the section names");
        }
        // Unknown section names: most often a typo of one setup reads.
        const std::string& text = ini.text();
        // Looks for section headers in the raw text, so that names setup never asks for are seen
        // as well.
        for (std::size_t at = 0; (at = text.find('[', at)) != std::string::npos; ++at) {
            // A bracket opens a header only at the very start of the text or right after a line
            // feed; brackets inside a value are skipped.
            if (at != 0 && text[at - 1] != '\n') continue;
            const std::size_t close = text.find(']', at);
            const std::size_t eol = text.find('\n', at);
            // Without this test, an unclosed bracket would pair with one on a later line and give
            // a name that spans lines.
            if (close == std::string::npos || (eol != std::string::npos && close > eol)) continue;
            const std::string name = text.substr(at + 1, close - at - 1);
            bool known = isRecordSection(name);
            // Compared with letter case, so [Dialogs] counts as unknown; resembledSection()
            // ignores case, finds distance 0 and suggests [DIALOGS].
            for (const char* s : kSetupIniSections) known = known || name == s;
            if (!known) {
                const std::string like = resembledSection(name);
                findings_.warning(
                    ini_, lineAt(text, at),
                    "setup reads no section named [" + name + "], so nothing in it is used; " +
                        (like.empty() ? std::string("check the name (upper case, "
                                                    "for example [APPLICATION_FILES])")
                                      : "did you mean [" + like + "]?"));
            }
        }
    }

    // Every value setup expands when it reads it: unknown %NAME% and runaway expansion.
    void checkValues(const std::string& file, const IniDocument& document, bool isSetupIni) {
        // Goes through the text line by line rather than key by key, so that each finding can
        // point at the exact line, also when a key occurs twice.
        const std::string& text = document.text();
        std::string section;
        std::size_t begin = 0;
        while (begin < text.size()) {
            std::size_t end = text.find('\n', begin);
            if (end == std::string::npos) end = text.size();
            const std::string line = text.substr(begin, end - begin);
            // Kept because begin moves on to the next line right away, before the continue
            // statements below; moving it later would make those loop forever on the same line.
            const std::size_t lineBegin = begin;
            begin = end + 1;
            if (!line.empty() && line[0] == '[') {
                const std::size_t close = line.find(']');
                // A header with no closing bracket clears the section, and the lines after it are
                // skipped until the next proper header.
                section = close == std::string::npos ? "" : line.substr(1, close - 1);
                continue;
            }
            // Record lines are checked field by field; numbered messages and the uninstaller's
            // lines are never expanded.
            if (isSetupIni ? isRecordSection(section)
                           : section == "STRINGS" || section == "UNINSTALL_DIALOG")
                continue;
            const std::size_t equals = line.find('=');
            if (equals == std::string::npos || section.empty()) continue;
            std::string value = line.substr(equals + 1);
            // In a file with CRLF line ends the carriage return is still attached here, as lines
            // are cut at the line feed; it is not part of the value.
            if (!value.empty() && value.back() == '\r') value.pop_back();
            if (value.find('%') == std::string::npos) continue;
            // checkRunPrograms() expands these entries field by field, so checking them here too
            // would report one mistake twice. The same goes for the installation path below, which
            // checkTarget() handles.
            if (isSetupIni && section == "RUNAPPS") continue;  // checked as programs
            if (isSetupIni && section == "SETUP_INFO" &&
                line.compare(0, equals, "DefaultInstallationPath") == 0)
                continue;  // checked as the target folder
            // Only the findings matter here; the expanded text it returns is dropped, unlike in
            // checkRunPrograms().
            expandChecked(package_, value, file, lineAt(text, lineBegin), line.substr(0, equals),
                          findings_);
        }
    }

    // Settings read as numbers: decimal counts and hexadecimal colours.
    void checkNumbers() {
        struct Number {
            const char* section;
            const char* key;
            bool hex;
        };
        // The hex flag picks both the test and the wording: the colours are read as hexadecimal,
        // the other two as decimal.
        const Number numbers[] = {
            {"SETUP_INFO", "SetupType", false},     {"SETUP_INFO", "RequiredDiskSpace", false},
            {"SETUP_WINDOW", "ColorFrom", true},    {"SETUP_WINDOW", "ColorTo", true},
            {"SETUP_WINDOW", "HeadingColor", true}, {"SETUP_WINDOW", "SubheadingColor", true},
            {"SETUP_WINDOW", "FooterColor", true},
        };
        for (const Number& n : numbers) {
            // Expanded before the test, so a number that comes from a variable is judged by its
            // final text. An empty value gets no finding.
            const std::string value =
                package_.expanded(package_.setupIni.getString(n.section, n.key));
            const bool reads = n.hex ? isHexNumber(value) : isPlainNumber(value);
            if (value.empty() || reads) continue;
            findings_.warning(ini_, lineOfKey(n.section, n.key),
                              std::string(n.key) + " " + quoted(value) + " does not read as a " +
                                  (n.hex ? "hexadecimal colour (blue, green, red: FF0000 is blue)"
                                         : "decimal number") +
                                  ", so setup reads only its leading digits (or 0)");
        }
    }

    // Compares the expanded folder with the text written in the file: the first shows where setup
    // would install, the second shows why. An empty target is an error because setup refuses it;
    // one without a drive is a warning, unless an unknown variable explains it.
    void checkTarget() {
        const std::string appDir = package_.get("AppDir");
        const int line = lineOfKey("SETUP_INFO", "DefaultInstallationPath");
        const std::string written =
            package_.setupIni.getString("SETUP_INFO", "DefaultInstallationPath");
        // Records the names the expansion could not resolve. The combined finding needs one that
        // is not empty, since its message prints the name; when there are several, it gives the
        // first.
        ExpansionTrace trace;
        package_.expanded(written, &trace);
        if (!appDir.empty() && !isFullPath(appDir) && !trace.unknownNames.empty() &&
            !trace.unknownNames.front().empty()) {
            // One cause, one finding: the unknown variable is why the folder names no drive.
            findings_.error(ini_, line,
                            "%" + trace.unknownNames.front() +
                                "% in DefaultInstallationPath is no setting setup knows, so the "
                                "target folder becomes " +
                                quoted(appDir) +
                                ", which names no drive, and setup installs into the root of "
                                "the current drive; write a variable setup knows (names are "
                                "case-sensitive: %ProgramFiles%, ...)");
            // Returns before expandChecked() below, which would report the same unknown variable
            // again.
            return;
        }
        expandChecked(package_, written, ini_, line, "DefaultInstallationPath", findings_);
        if (appDir.empty()) {
            findings_.error(ini_, line,
                            "the target folder (DefaultInstallationPath) is empty, so setup "
                            "refuses to install; give a folder such as %ProgramFiles%\\Product");
        } else if (!isFullPath(appDir)) {
            findings_.warning(ini_, line,
                              "the target folder expands to " + quoted(appDir) +
                                  ", which names no drive, so setup installs relative to the "
                                  "current folder or the root of the current drive; start it "
                                  "with a folder variable such as %ProgramFiles%");
        }
    }

    // Texts are checked only when their page is switched on; the two pictures carry PageNone and
    // are checked whatever the pages are. A file that is there is opened further only if it is a
    // text, so a picture is tested for presence alone.
    void checkPageFiles() {
        struct Shown {
            const char* setting;
            int page;  // PageNone: shown whatever the pages
            const char* what;
        };
        const Shown shown[] = {
            {"License_Pathname", PageLicense, "the licence page shows nothing"},
            {"Readme_Pathname", PageReadme, "the readme page shows nothing"},
            {"SplWBitmap_Pathname", PageNone, "the splash shows no picture"},
            {"CustomDlgBitmap_Pathname", PageNone, "the pages show the built-in picture"},
        };
        for (const Shown& s : shown) {
            if (s.page != PageNone && !package_.pages.isEnabled(s.page)) continue;
            const std::string path = package_.get(s.setting);
            if (path.empty()) continue;
            const std::string inside = package_.insideSetupFolder(path);
            // An empty result means that the path does not lie in the setup folder, so nothing
            // here can tell whether the file will exist.
            if (inside.empty()) continue;
            std::string bytes;
            if (!folder_.read(inside, bytes)) {
                findings_.error(ini_, 0,
                                inside + " (" + s.setting +
                                    ") is missing from the setup folder, "
                                    "so " +
                                    s.what + "; add the file");
            } else if (s.page != PageNone) {
                checkShownText(folder_.find(inside), bytes, findings_);
            }
        }
    }

    // Covers two things that go wrong at removal: an uninstaller that cannot be started, and
    // registry keys left behind. A missing product name and a missing uninstall.exe are reported
    // separately, since mending one does not mend the other.
    void checkRemoval() {
        const std::string appDir = package_.get("AppDir");
        if (package_.settings.getBool("EnableUninstaller")) {
            if (package_.get("ProductName").empty()) {
                findings_.error(ini_, lineOfKey("GENERAL_INFO", "ProductName"),
                                "ProductName is empty, so setup enters no uninstall entry and "
                                "nothing can remove the product; give the product a name");
            }
            if (!summary_.places(appDir + "\\uninstall.exe")) {
                findings_.error(ini_, lineOfKey("SETUP_INFO", "EnableUninstaller"),
                                "EnableUninstaller is on, but no file record places "
                                "%AppDir%\\uninstall.exe, which the uninstall entry starts, so "
                                "the product setup installs cannot be removed; add "
                                "uninstall.exe to setup.zip and a file record for it (check "
                                "the record section's name)");
            }
        }
        // The installer's user-data key: its three levels are recorded, the keys above are not.
        std::vector<std::string> staying;
        std::string path = kUserDataKeyPrefix;
        path.pop_back();
        // Climbs from the deepest key toward the root, testing one key and then cutting off its
        // last level, and stops before SOFTWARE itself. SOFTWARE\A\B is tested first, then
        // SOFTWARE\A; its parent is SOFTWARE, so the loop ends there.
        for (;;) {
            const std::string key = "HKLM," + path;
            // Inserted at the front because the climb meets the deepest key first; the finding
            // then lists the keys from the outermost inward.
            if (std::find(summary_.keyPaths.begin(), summary_.keyPaths.end(), key) ==
                summary_.keyPaths.end())
                staying.insert(staying.begin(), path);
            const std::size_t slash = path.rfind('\\');
            if (slash == std::string::npos || path.substr(0, slash) == "SOFTWARE") break;
            path.resize(slash);
        }
        if (!staying.empty()) {
            std::string list;
            for (const std::string& key : staying) list += (list.empty() ? "" : ", ") + key;
            findings_.warning(ini_, 0,
                              "setup writes its user data below HKLM\\" +
                                  std::string(kUserDataKeyPrefix) +
                                  " and records only the levels it adds, so these keys stay "
                                  "after removal: " +
                                  list +
                                  "; add a key record for each to [REGISTRY_ENTRIES] (setup "
                                  "records a key only when it creates it)");
        }
    }

    void checkRunPrograms() {
        // The trailing backslash keeps a neighbour apart: without it, C:\App2\tool.exe would seem
        // to lie below C:\App.
        const std::string appDir = package_.get("AppDir") + "\\";
        for (const char* key : {"BeforeInstall", "AfterInstall", "BeforeUninstall"}) {
            const std::string entry = package_.setupIni.getString("RUNAPPS", key);
            if (entry.empty()) continue;
            const int line = lineOfKey("RUNAPPS", key);
            RecordTokenizer fields(entry);
            // The tokenizer hands out fields in order, so fields 1, 2, 3 and 5 are read only to
            // reach 4 and 6. This works on the raw entry, before variables are expanded, and an
            // empty field is accepted.
            for (int field = 1; field <= 6; ++field) {
                const std::string text = fields.next();
                const char* what = field == 4   ? "the show command (field 4)"
                                   : field == 6 ? "the no-wait field (field 6)"
                                                : nullptr;
                if (what && !text.empty() && !isPlainNumber(text)) {
                    findings_.error(ini_, line,
                                    std::string(what) + " \"" + text +
                                        "\" does not read as a decimal number; setup reads " +
                                        std::to_string(RecordTokenizer::toNumber(text)) +
                                        " from it");
                }
            }
            // The callback replaces each field it is given by its expanded text and reports bad
            // variables on the way, so run.program below is compared as a real path.
            const RunEntry run(entry, [&](std::string& field) {
                field = expandChecked(package_, field, ini_, line, key, findings_);
            });
            std::string program = run.program;
            // Quotes around the whole program would make every path comparison below fail. The
            // size test keeps a lone quote mark from being taken for both the opening and the
            // closing one.
            if (program.size() >= 2 && program.front() == '"' && program.back() == '"')
                program = program.substr(1, program.size() - 2);
            const std::string inside = package_.insideSetupFolder(program);
            const bool before = std::string(key) == "BeforeInstall";
            // A program below the target folder cannot run before installation, so BeforeInstall
            // gets a warning even when a record places it. The other two keys get one only when no
            // record does.
            if (startsWithName(program, appDir) && (before || !summary_.places(program))) {
                findings_.warning(ini_, line,
                                  std::string(key) + " runs " + quoted(program) +
                                      (before ? ", which is not installed yet when it runs"
                                              : ", which no file record installs") +
                                      ", so nothing starts; install the program or name one "
                                      "that exists");
            } else if (!inside.empty() && (!before || folder_.find(inside).empty())) {
                // The rule turns round for the setup folder: BeforeInstall may use it and is
                // warned about only when the file is missing, while the later two are warned about
                // even if it is there. Programs outside both folders get no finding, as they may
                // already be on the user's machine.
                findings_.warning(ini_, line,
                                  std::string(key) + " runs " + quoted(program) +
                                      (before ? ", which is not in the setup folder"
                                              : " from the setup folder, which is gone when it "
                                                "runs") +
                                      ", so nothing starts");
            }
        }
    }

    // Runs last, because memberUsed is filled by checkRecords(). It is read by the member's
    // position in the archive listing, so the two must keep the same order and length.
    void checkUnusedMembers() {
        if (!archive_.isOpen()) return;
        const std::vector<ArchiveMember>& members = archive_.members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Folder entries end in a slash and carry no content to install, so they are not
            // reported as unused.
            if (summary_.memberUsed[i] || members[i].name.empty() || members[i].name.back() == '/')
                continue;
            if (i < shadowed_.size() && shadowed_[i]) continue;  // reported as its cause
            findings_.warning(folder_.find("setup.zip"), 0,
                              "no file record installs the member " + quoted(members[i].name) +
                                  ", so it only makes the archive bigger; add a record or "
                                  "leave it out");
        }
    }

    const SetupFolder& folder_;
    Package package_;
    Findings& findings_;
    ArchiveListing archive_;
    RecordSummary summary_;
    // Written by checkMemberCase() and read by checkUnusedMembers(), so a member that loses to
    // another letter case is reported once, with its cause.
    std::vector<bool> shadowed_;  // per member: an earlier one differs only in letter case
    // The name package_ holds for the settings file, used as the file in findings; run() sets it
    // before the first check that needs it.
    std::string ini_;
};

}  // namespace

// Problems with the call itself go to err and return before any check: kUsageError for a wrong
// number of arguments, 3 for a path that is not a folder. Findings go to out, and the exit code
// then comes from them.
int runCheck(const Arguments& args, std::ostream& out, std::ostream& err) {
    if (args.size() != 1) {
        err << "usage: setupkit check FOLDER\n";
        return kUsageError;
    }
    const SetupFolder folder(args[0]);
    if (!folder.exists()) {
        err << "setupkit: " << args[0] << " is not a folder\n";
        return 3;
    }
    Findings findings;
    // A temporary is enough, since all results go into findings, which is declared before it and
    // outlives it.
    Checker(folder, findings).run();
    findings.print(out);
    return findings.exitCode();
}

}  // namespace setupkit
