// File records: their fields, and the replace rule's decision and words.
#include "install/FileRecord.h"

#include "install/RecordTokenizer.h"

bool ReplaceRule::replaces(const Evidence& e) const {
    if (comparesVersions() && e.archiveVersion && e.installedVersion) {
        const bool equalWins = code_ == 1 || code_ == 5;
        if (equalWins ? *e.archiveVersion >= *e.installedVersion
                      : *e.archiveVersion > *e.installedVersion)
            return true;
    }
    if (comparesTimes() && e.archiveTime && e.installedTime) {
        const bool equalWins = code_ == 3 || code_ == 5;
        return equalWins ? *e.archiveTime >= *e.installedTime : *e.archiveTime > *e.installedTime;
    }
    return false;
}

const char* ReplaceRule::description() const {
    switch (code_) {
    case 0: return "replaces an existing file always";
    case 1: return "replaces an existing file when its version is the same or newer";
    case 2: return "replaces an existing file when its version is newer";
    case 3: return "replaces an existing file when it is as new or newer by date";
    case 4: return "replaces an existing file when it is newer by date";
    case 5:
        return "replaces an existing file when its version is the same or newer, else when it is "
               "as new or newer by date";
    case 6:
        return "replaces an existing file when its version is newer, else when it is newer by date";
    default: return "never replaces an existing file (but records it as installed)";
    }
}

bool FileRecord::parse(const std::string& text, FileRecord& record, const FieldExpander& expand) {
    if (RecordTokenizer::fieldCount(text) < 3) return false;
    RecordTokenizer fields(text);
    auto field = [&] {
        std::string value = fields.next();
        if (expand) expand(value);
        return value;
    };
    record.label = fields.next();
    record.member = field();
    record.destination = field();
    record.flags = RecordTokenizer::toNumber(field());
    record.rule = ReplaceRule(RecordTokenizer::toNumber(field()));
    return true;
}

std::string FileRecord::format() const {
    return label + "," + member + "," + destination + "," + std::to_string(flags) + "," +
           std::to_string(rule.code());
}
