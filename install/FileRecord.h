// A record of the *_FILES sections: "label,member,destination,flags,rule". The installer, the
// packager's explain and its pack all read and write it through this one type, so the meaning
// of its flags and of its replace rule is written down once.
#pragma once

#include "install/RecordHandler.h"

#include <string>

// How an existing destination is treated. A rule compares versions, last-write times, both
// (versions first, times when the versions did not decide) or neither.
class ReplaceRule {
public:
    explicit ReplaceRule(long code = 0) : code_(code) {}

    long code() const { return code_; }
    // Rule 0: the archive copy is written whether or not the destination exists.
    bool always() const { return code_ == 0; }
    // Rules 1 to 6 decide by comparing; any other number keeps the installed file.
    bool compares() const { return code_ >= 1 && code_ <= 6; }
    bool comparesVersions() const { return code_ == 1 || code_ == 2 || code_ == 5 || code_ == 6; }
    bool comparesTimes() const { return code_ >= 3 && code_ <= 6; }

    // What the installer holds about the two copies; a null pointer stands for a file without
    // a version or an unreadable time.
    struct Evidence {
        const unsigned long long* archiveVersion;
        const unsigned long long* installedVersion;
        const unsigned long long* archiveTime;
        const unsigned long long* installedTime;
    };
    // Whether the rule decides for the archive copy on this evidence: newer wins, and an equal
    // version (rules 1 and 5) or an equal time (rules 3 and 5) wins as well.
    bool replaces(const Evidence& evidence) const;

    // The rule in words, as the packager's explain prints it.
    const char* description() const;

private:
    long code_;
};

struct FileRecord {
    enum Flag : long {
        RegisterLibrary = 2,  // call DllRegisterServer after placing; list it in [REGDLLS]
        CountShared = 4,      // increment the destination's SharedDLLs count
        NotLogged = 8,        // leave the destination out of the log
    };

    std::string label;  // not used by the installer
    std::string member;
    std::string destination;
    long flags = 0;
    ReplaceRule rule;

    bool has(Flag flag) const { return (flags & flag) != 0; }

    // Splits a record as it stands in Setup.ini, then expands each field but the label on its
    // own (when expand is set), so a comma inside an expanded value cannot shift the fields.
    // False, and record untouched, when it has fewer than three fields: the installer ignores
    // such a record. Flags and rule are read as C integers, 0 when missing or not numeric.
    static bool parse(const std::string& text, FileRecord& record,
                      const FieldExpander& expand = FieldExpander());

    // The record's line as parse reads it back; no field may hold a comma.
    std::string format() const;
};
