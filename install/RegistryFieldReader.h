// Field readers of the registry and shortcut records, which differ from the plain tokenizer in
// what a read past the last field returns.
#pragma once

#include <cstddef>
#include <string>
#include <utility>

// Registry key and value records: each read returns the text up to the next comma and moves past
// it. With no comma left it returns the rest of the record without moving, so every later read
// repeats the last field; a record without commas is therefore its own type and its own root.
class RegistryFieldReader {
public:
    explicit RegistryFieldReader(std::string record) : text_(std::move(record)) {}

    std::string next();

private:
    std::string text_;
    std::size_t position_ = 0;
};

// Shortcut records: fields up to each comma, empty text after the last field, except that a
// record without any comma yields the whole record for the first two reads (type and link path).
class ShortcutFieldReader {
public:
    explicit ShortcutFieldReader(std::string record) : text_(std::move(record)) {}

    std::string next();

private:
    std::string text_;
    std::size_t position_ = 0;
    int reads_ = 0;
    bool finished_ = false;
};
