// Reading a run-app entry into its fields, and its command line.
#include "common/RunEntry.h"

#include "common/NumberParsing.h"
#include "common/ProgramQuoting.h"

namespace {

// The entry's field reader: each read gives the text up to the next comma; the last field is
// the rest of the entry, after which the reader reports the end. On an entry with no comma at
// all the first read does not advance, so the whole entry is read twice.
class FieldReader {
public:
    explicit FieldReader(const std::string& text) : text_(text) {}

    bool read(std::string& out) {
        if (done_) return false;
        const std::size_t comma = text_.find(',', position_);
        if (comma == std::string::npos) {
            out = text_.substr(position_);
            if (!first_) done_ = true;
        } else {
            out = text_.substr(position_, comma - position_);
            position_ = comma + 1;
        }
        first_ = false;
        return true;
    }

private:
    const std::string& text_;
    std::size_t position_ = 0;
    bool first_ = true;
    bool done_ = false;
};

}  // namespace

RunEntry::RunEntry(const std::string& entry, const std::function<void(std::string&)>& expand) {
    FieldReader reader(entry);
    std::string field;
    auto next = [&]() {
        if (!reader.read(field)) return false;
        if (expand) expand(field);
        return true;
    };
    if (!next()) return;
    program = field;
    if (!next()) return;
    arguments = field;
    if (!next()) return;
    third = field;
    if (!next()) return;
    showCommand = static_cast<int>(parseLong(field));
    if (!next()) return;
    fifth = parseLong(field);
    if (!next()) return;
    noWait = parseLong(field);
    if (!next()) return;
    seventh = field;
}

std::string RunEntry::commandLine(bool quoteProgram) const {
    const std::string head = quoteProgram ? "\"" + program + "\"" : program;
    return head + " " + arguments;
}

bool RunEntry::programNeedsQuoting() const { return ::programNeedsQuoting(program); }
