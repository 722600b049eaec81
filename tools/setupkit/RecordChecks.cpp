// The record sections, read record by record the way the install pass reads them.
#include "tools/setupkit/RecordChecks.h"

#include "install/RecordTokenizer.h"
#include "install/RegistryFieldReader.h"
#include "install/RegistryRecord.h"
#include "common/RegistryRoot.h"
#include "tools/setupkit/ArchiveListing.h"
#include "tools/setupkit/Package.h"
#include "tools/setupkit/PackList.h"
#include "tools/setupkit/WindowsNames.h"

#include <algorithm>

namespace setupkit {

namespace {

// Plain comparisons depend on no locale and take any char value, negative ones included.
bool isHexDigit(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Checks one record per call and keeps two kinds of result: sentences in findings_, and facts in
// summary_ for questions that span records. The package, archive, findings and summary are held by
// reference or pointer and must outlive the reader.
class RecordReader {
public:
    RecordReader(const Package& package, const ArchiveListing* archive, Findings& findings,
                 RecordSummary& summary)
        : package_(package),
          archive_(archive),
          findings_(findings),
          summary_(summary),
          file_(package.setupIniName) {}

    // Runs one check method over a section's lines from top to bottom. The order matters to
    // registry(), which expects a key record before its values.
    void section(const char* name, void (RecordReader::*check)(const std::string&)) {
        const IniDocument& ini = package_.setupIni;
        for (std::size_t i = 0; i < ini.sectionLineCount(name); ++i) {
            std::string record;
            ini.sectionLine(name, i, record);
            // Set before the check runs, because error, warning, use and expand all take the line
            // from here.
            line_ = lineAt(ini.text(), ini.sectionLinePosition(name, i));
            (this->*check)(record);
        }
    }

    void folder(const std::string& record) {
        RecordTokenizer fields(record);
        // The expanded path is dropped; the call is made for the warnings that expandChecked adds.
        expand(fields.next(), "the folder");
    }

    void file(const std::string& record) {
        // Counted on the record as written, before variables are expanded, so a comma inside a
        // setting's value adds no field.
        const std::size_t count = RecordTokenizer::fieldCount(record);
        if (count < 3) {
            error("this file record has " + std::to_string(count) +
                  (count == 1 ? " field" : " fields") +
                  ", and setup ignores a file record with fewer than three "
                  "(description,member,destination[,flags,rule]); add the missing fields");
            return;
        }
        RecordTokenizer fields(record);
        fields.next();
        const std::string member = expand(fields.next(), "the member");
        const std::string destination = expand(fields.next(), "the destination");
        const std::string flags = fields.next();
        const std::string rule = fields.next();
        // Neither number is expanded, so a %NAME% in these fields is reported as no number.
        number(flags, "the flags (field 4)");
        number(rule, "the replace rule (field 5)");
        fileValueRanges(flags, rule);
        // Comes before the destination checks, so a member counts as used even when its record is
        // then refused for its destination.
        findMember(member);
        // The limit includes the terminator, so 259 characters pass and 260 are reported.
        if (destination.size() >= kMaxPath) {
            error("the destination is " + std::to_string(destination.size()) +
                  " characters long under the default target folder, and Windows takes no file "
                  "path of " +
                  std::to_string(kMaxPath) +
                  " characters or more, so setup skips this file; shorten the folder or file "
                  "names");
        }
        if (destination.empty()) {
            error(
                "the destination is empty, so setup cannot place the file; give its full path, "
                "for example %AppDir%\\" +
                member);
            return;
        }
        // An empty answer means there is nothing against the destination; otherwise the text is
        // the reason and ends the sentence below.
        const std::string forbidden = forbiddenDestinationProblem(destination);
        if (!forbidden.empty()) {
            error("the destination " + quoted(destination) + " cannot be created: " + forbidden);
            return;
        }
        // Kept in expanded form, since RecordSummary::places compares it with whole paths.
        summary_.placedFiles.push_back(destination);
    }

    void registry(const std::string& record) {
        RegistryRecord r = RegistryRecord::read(record);
        // The fields are split first and expanded afterwards, so a comma in a setting's value
        // cannot shift them. The type and root are expanded too, before they are judged below.
        for (std::string* field :
             {&r.type, &r.root, &r.keyPath, &r.valueName, &r.valueType, &r.data})
            *field = expand(*field, "a field");
        const std::size_t count = RecordTokenizer::fieldCount(record);
        if (r.type != "key" && r.type != "value") {
            error("the record type " + quoted(r.type) +
                  " is neither key nor value (lower case), so setup skips the record and writes "
                  "\"Invalid record type\" to error.log; write key or value");
            return;
        }
        if (!parseRegistryRoot(r.root)) {
            error("the root " + quoted(r.root) +
                  " is none of HKCR, HKCU, HKLM, HKU (upper case), so setup skips the record and "
                  "writes \"Invalid major key\" to error.log");
            return;
        }
        // Key and value records build this text the same way, so the search at the end can compare
        // them directly.
        const std::string key = r.root + "," + r.keyPath;
        if (r.type == "key") {
            if (count < 3) {
                error("this key record has no key path, so setup takes the root " + quoted(r.root) +
                      " as the key path; write key,ROOT,path");
                return;
            }
            // Recorded before the warning about removal, because the key is created all the same
            // and values under it need no warning.
            summary_.keyPaths.push_back(key);
            const std::size_t slash = r.keyPath.rfind('\\');
            const std::string last =
                slash == std::string::npos ? r.keyPath : r.keyPath.substr(slash + 1);
            // A path without a backslash lies directly below the root. "SOFTWARE" alone is warned
            // about, "SOFTWARE\Demo" is not, since its last part is "Demo".
            if (slash == std::string::npos || sameName(last, "SOFTWARE")) {
                warning("the key " + quoted(key) +
                        " stays after removal: the uninstaller never "
                        "deletes a key directly below a root or a key named SOFTWARE; record "
                        "only the keys below it");
            }
            return;
        }
        // Checked before the contents, because the repeated last field would make the tests below
        // judge text the record does not hold.
        if (count < 6) {
            error("this value record has " + std::to_string(count) +
                  " fields; setup repeats the last field for the missing ones, so the value is "
                  "not what you meant; write value,ROOT,path,name,type,data");
            return;
        }
        // Only the first letter of the type decides, so "string" and "s" are treated alike.
        const char letter = r.valueType.empty() ? '\0' : r.valueType[0];
        // Empty fields are dealt with first, so the branches after this one can rely on a type
        // letter and some data.
        if (r.valueName.empty() || r.valueType.empty() || r.data.empty()) {
            warning(
                "setup writes no value with an empty name, type or data (the key's default "
                "value and empty texts cannot be set this way)");
        } else if (std::string("sSdDbB").find(letter) == std::string::npos) {
            error("the value type " + quoted(r.valueType) +
                  " starts with none of s, d, b, so setup writes nothing and reports \"Cannot "
                  "create value\" in error.log");
        } else if ((letter == 'd' || letter == 'D') && !isHexNumber(r.data)) {
            error("the number " + quoted(r.data) +
                  " does not read as hexadecimal, so setup stores only the digits before the "
                  "first other character (or 0); write it in hex, for example 1F");
        } else if (letter == 'b' || letter == 'B') {
            // The data is split again, this time at blanks. Empty tokens are passed over below, so
            // two blanks in a row do no harm.
            RecordTokenizer tokens(r.data, ' ');
            while (!tokens.atEnd()) {
                const std::string token = tokens.next();
                if (!token.empty() && !isHexNumber(token)) {
                    error("the byte " + quoted(token) +
                          " does not read as hexadecimal; write bytes as hex separated by blanks");
                    // One report per value is enough; data that is not hex at all would otherwise
                    // give one for each token.
                    break;
                }
            }
        }
        // keyPaths holds only the keys met so far, so a key record further down does not help:
        // setup would reach the value first. The search also runs when the value itself was just
        // reported, as the two mistakes are independent.
        if (std::find(summary_.keyPaths.begin(), summary_.keyPaths.end(), key) ==
            summary_.keyPaths.end()) {
            warning("no key record for " + quoted(key) +
                    " comes before this value: setup never creates a key for a value, so it "
                    "writes the value only if the key exists already, and else reports \"Cannot "
                    "create value\" in error.log; add a key record above");
        }
    }

    void fileType(const std::string& record) {
        const std::size_t count = RecordTokenizer::fieldCount(record);
        RecordTokenizer fields(record);
        std::string f[6];
        // Expanding comes before the count is checked, so a record that is too short still gets
        // its warnings about unknown variables.
        for (std::string& field : f) field = expand(fields.next(), "a field");
        if (count < 4) {
            error("this file-type record has " + std::to_string(count) +
                  " fields; write .ext,ProgramId,description,open command[,icon file,index]");
            return;
        }
        // Only a warning, because setup still registers something for such a record. The empty
        // test must come first, as it guards the look at the first character.
        if (f[0].empty() || f[0][0] != '.') {
            warning("the extension " + quoted(f[0]) +
                    " does not start with a dot, so setup registers a class of that name rather "
                    "than a file type");
        }
        if (f[1].empty())
            error("the program identifier is empty, so setup makes no usable file type");
        number(f[5], "the icon index (field 6)");
        // The last argument marks this text as a command and not a bare file path, which whoever
        // looks the file up has to know.
        use(f[3], "the open command's program", "opening a " + f[0] + " file opens nothing", true);
        use(f[4], "the icon file", "the file type shows no icon");
    }

    void shortcut(const std::string& record) {
        // Shortcut records have a field reader of their own, so RecordTokenizer is not used for
        // them here.
        ShortcutFieldReader fields(record);
        const std::string type = fields.next();
        const std::string link = expand(fields.next(), "the link path");
        // What follows the type and the link path: rest[0] is field 3, so rest[3] is field 6 and
        // rest[4] is field 7, as the messages below count them.
        std::string rest[6];
        for (std::string& field : rest) field = expand(fields.next(), "a field");
        // The type is not expanded and its case counts: "s" passes, "S" is reported.
        const char letter = type.empty() ? '\0' : type[0];
        if (letter != 's' && letter != 'i' && letter != 'w') {
            error("the shortcut type " + quoted(type) +
                  " does not start with s, i or w (lower case), so setup makes no shortcut and "
                  "writes \"Unknown link type\" to error.log");
            return;
        }
        if (link.empty()) {
            error(
                "the link path is empty, so setup makes no shortcut; give its full path without "
                "extension, for example %AppSCFolder%\\Name");
            return;
        }
        if (rest[0].empty()) warning("the shortcut has no target, so it opens nothing");
        // The types i and w stop here; their target is only checked for being present and is not
        // noted as a used file.
        if (letter == 's') {
            use(rest[0], "the shortcut's target", "the shortcut opens nothing");
            number(rest[3], "the icon index (field 6)");
            number(rest[4], "the show command (field 7)");
        }
    }

private:
    // Windows' path limit, its terminator included.
    static constexpr std::size_t kMaxPath = 260;

    // Notes a file for a later look instead of searching for it now, with the line and the wording
    // a message will need. An empty path is skipped, so optional fields can be passed in without a
    // test.
    void use(const std::string& path, const std::string& what, const std::string& fails,
             bool command = false) {
        if (!path.empty()) summary_.usedFiles.push_back({path, line_, what, fails, command});
    }

    // Ties expandChecked to the current record, so its warnings carry the same file and line as
    // the checks here.
    std::string expand(const std::string& text, const std::string& what) {
        return expandChecked(package_, text, file_, line_, what, findings_);
    }

    void number(const std::string& field, const std::string& what) {
        // An empty field is accepted, as flags and rule may be left out. For other text the
        // message shows the number setup's own conversion takes from it.
        if (!field.empty() && !isPlainNumber(field)) {
            error(what + " " + quoted(field) + " does not read as a decimal number; setup reads " +
                  std::to_string(RecordTokenizer::toNumber(field)) + " from it");
        }
    }

    // Numbers setup reads but that mean nothing it intends: a negative flags field sets every
    // bit, a rule past 7 keeps an existing file like 7.
    void fileValueRanges(const std::string& flags, const std::string& rule) {
        // Text that is no number has already been reported by number(), so it is passed over here
        // and gets one message, not two.
        if (!flags.empty() && isPlainNumber(flags)) {
            const long value = RecordTokenizer::toNumber(flags);
            // The flags are bits that add up, so 12 (shared and unlogged) is fine while 16 and -1
            // are reported.
            if (value < 0 || value > kHighestFlags)
                error("the flags " + quoted(flags) +
                      " lie outside 0 to 15 (2 register, 4 shared, 8 keep out of setup.log, "
                      "added); setup acts on the bits of " +
                      std::to_string(value) + " as it finds them" +
                      (value < 0 ? ", and a negative number has all of them set" : std::string()) +
                      "; write the flags you mean");
        }
        if (!rule.empty() && isPlainNumber(rule)) {
            const long value = RecordTokenizer::toNumber(rule);
            // Here -1 is allowed, unlike in the flags. A value outside the range is only a
            // warning, because setup still does something definite with it: it keeps an existing
            // file.
            if (value < kLowestRule || value > kHighestRule)
                warning("the replace rule " + quoted(rule) +
                        " is none of setup's rules (0 to 6 replace an existing file, 7 or -1 "
                        "keep it); setup keeps an existing file as under 7; write 7, or the rule "
                        "you mean");
        }
    }

    void findMember(const std::string& member) {
        // Without an open archive there is nothing to compare with, so member names go unchecked
        // and the summary stays as it is.
        if (!archive_ || !archive_->isOpen()) return;
        const int at = archive_->find(member);
        if (at >= 0) {
            // memberUsed runs parallel to the archive's members, so the index from find serves for
            // both.
            summary_.memberUsed[at] = true;
            // Added once per record, so a member installed to two destinations counts twice, as it
            // takes up space twice.
            summary_.placedBytes += archive_->members()[at].size;
            return;
        }
        // find gave nothing, yet the name may still be there but too long for setup's reader. A
        // comparison over all members tells that case from a missing file, which needs different
        // advice.
        const std::vector<ArchiveMember>& members = archive_->members();
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (!sameName(members[i].name, member)) continue;
            summary_.memberUsed[i] = true;  // named, if unreachable: not an unused member too
            error("the member " + quoted(member) + " is in setup.zip, but its name is " +
                  std::to_string(members[i].name.size()) +
                  " characters long, and setup's archive reader finds no member by a name of "
                  "more than " +
                  std::to_string(ArchiveListing::kMaxMemberName) +
                  ", so setup skips this record without a word; shorten the name in the archive "
                  "and here");
            return;
        }
        std::string slashed = member;
        // Only tried to give a better hint: for docs\a.txt it looks up docs/a.txt. The record
        // stays an error either way, because setup searches for the name as written.
        std::replace(slashed.begin(), slashed.end(), '\\', '/');
        const std::string hint =
            slashed != member && archive_->find(slashed) >= 0
                ? "; the archive has " + quoted(slashed) + " (archive names use '/')"
                : "; add the file to setup.zip or correct the name";
        error("the member " + quoted(member) +
              " is not in setup.zip (names compared ignoring ASCII letter case), so setup skips "
              "this record without a word" +
              hint);
    }

    void error(const std::string& text) { findings_.error(file_, line_, text); }
    void warning(const std::string& text) { findings_.warning(file_, line_, text); }

    const Package& package_;
    const ArchiveListing* archive_;
    Findings& findings_;
    RecordSummary& summary_;
    std::string file_;
    int line_ = 0;
};

}  // namespace

// Compares whole paths with sameName, so path must be expanded as the entries of placedFiles are.
// An empty list gives false.
bool RecordSummary::places(const std::string& path) const {
    for (const std::string& file : placedFiles)
        if (sameName(file, path)) return true;
    return false;
}

bool isHexNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    // The prefix is skipped only when both of its characters are there; a lone "0" is left to
    // count as a digit.
    if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) i += 2;
    const std::size_t digits = i;
    while (i < text.size() && isHexDigit(text[i])) ++i;
    // Needs at least one digit after sign and prefix, and nothing behind the digits. "0x1F"
    // passes; "0x", "-" and "1F " with a trailing blank do not.
    return i > digits && i == text.size();
}

bool isPlainNumber(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t digits = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    // The same rule as for hex, without a prefix: "-1" and " 7" pass, "+", "7 " and "1F" do not.
    // Size is not looked at, so ranges are the caller's business.
    return i > digits && i == text.size();
}

namespace {

// The names text refers to directly (%NAME%, in the order setup pairs the '%').
std::vector<std::string> referencedNames(const std::string& text) {
    std::vector<std::string> names;
    for (std::size_t open = text.find('%'); open != std::string::npos;) {
        // The signs are paired from the left, whatever was meant: "50% of %AppDir%" gives the
        // single name " of ", and the last '%' is left without a partner.
        const std::size_t close = text.find('%', open + 1);
        if (close == std::string::npos) break;
        names.push_back(text.substr(open + 1, close - open - 1));
        open = text.find('%', close + 1);
    }
    return names;
}

// A setting text refers to whose value, expanded, holds an odd number of '%': substituted, its
// lone '%' pairs with the next one after it and swallows the text between. Empty when none.
std::string settingWithLonePercent(const Package& package, const std::string& text) {
    for (const std::string& name : referencedNames(text)) {
        // The empty name from "%%" and names that are no setting have no value that could be the
        // cause.
        if (name.empty() || !package.settings.has(name)) continue;
        const std::string value = package.get(name);
        std::size_t count = 0;
        for (char c : value) count += c == '%';
        // An even count pairs up within the value itself. "50%" has one and is returned as the
        // cause; a value with two is not.
        if (count % 2 == 1) return name;
    }
    return {};
}

}  // namespace

// Returns the expanded text whatever it finds; problems only add warnings, so callers can go on
// checking the result. The variable what names the field inside the sentences.
std::string expandChecked(const Package& package, const std::string& text, const std::string& file,
                          int line, const std::string& what, Findings& findings) {
    ExpansionTrace trace;
    const std::string result = package.expanded(text, &trace);
    if (!trace.unknownNames.empty()) {
        // The names that "are no setting" here are made of the value's '%' and this text: the
        // cause is that value, said once where it is first met.
        const std::string cause = settingWithLonePercent(package, text);
        if (!cause.empty()) {
            // The key holds only the setting's name, so the warning appears once for all records
            // that use it.
            if (findings.firstTime("lone %" + cause)) {
                findings.warning(file, line,
                                 cause + " \"" + package.get(cause) +
                                     "\" holds a '%' that is no variable, so where %" + cause +
                                     "% is used (here in " + what +
                                     ") setup pairs it with the next '%' after it and drops the "
                                     "text between; write the value without '%' (there is no way "
                                     "to write a plain '%' in it)");
            }
            // Reached also when the warning was given before, so the made-up names are not
            // reported as unknown settings in later records either.
            return result;
        }
    }
    std::vector<std::string> reported;
    for (const std::string& name : trace.unknownNames) {
        // A name used twice in one text is reported once. The list lives for this call only, so
        // the same name in another field is reported again with its own line.
        if (std::find(reported.begin(), reported.end(), name) != reported.end()) continue;
        reported.push_back(name);
        if (name.empty()) {
            findings.warning(file, line,
                             "\"%%\" in " + what +
                                 " gives nothing (it is a variable without a name); a lone % "
                                 "with no second one after it stays as it is");
        } else {
            findings.warning(file, line,
                             "%" + name + "% in " + what +
                                 " is no setting setup knows, so it expands to nothing (names "
                                 "are case-sensitive: %ProgramFiles%, %AppDir%, ...)");
        }
    }
    // Can come on top of the unknown names above, as a text may have both troubles.
    if (trace.stoppedAtBound) {
        findings.warning(file, line,
                         what +
                             " refers to itself through its variables, so setup stops "
                             "expanding it after 1000 substitutions and uses what is left");
    }
    return result;
}

// Fills one summary from all record sections in turn. A null archive is allowed: the member checks
// are then left out and the other checks still run.
RecordSummary checkRecords(const Package& package, const ArchiveListing* archive,
                           Findings& findings) {
    RecordSummary summary;
    // Must be done before any file record is read, because findMember writes to memberUsed by
    // index.
    if (archive) summary.memberUsed.assign(archive->members().size(), false);
    // One reader serves all sections, so file_ and the summary are shared between them.
    RecordReader reader(package, archive, findings, summary);
    for (const char* s : {"APPLICATION_FOLDERS", "SHARED_FOLDERS", "SYSTEM_FOLDERS"})
        reader.section(s, &RecordReader::folder);
    // The three file sections add to the same placedFiles and memberUsed, so a member counts as
    // used whichever of them names it.
    for (const char* s : {"APPLICATION_FILES", "SHARED_FILES", "SYSTEM_FILES"})
        reader.section(s, &RecordReader::file);
    reader.section("REGISTRY_ENTRIES", &RecordReader::registry);
    reader.section("FILE_TYPES", &RecordReader::fileType);
    reader.section("SHORTCUTS", &RecordReader::shortcut);
    return summary;
}

}  // namespace setupkit
