// Field readers of the registry and shortcut records.
#include "install/RegistryFieldReader.h"

std::string RegistryFieldReader::next() {
    const std::size_t comma = text_.find(',', position_);
    if (comma == std::string::npos) return text_.substr(position_);
    std::string field = text_.substr(position_, comma - position_);
    position_ = comma + 1;
    return field;
}

std::string ShortcutFieldReader::next() {
    ++reads_;
    if (finished_) {
        // Without any comma the link path is the whole record as well.
        if (reads_ == 2 && position_ == 0) return text_;
        return std::string();
    }
    const std::size_t comma = text_.find(',', position_);
    if (comma == std::string::npos) {
        finished_ = true;
        return text_.substr(position_);
    }
    std::string field = text_.substr(position_, comma - position_);
    position_ = comma + 1;
    return field;
}
