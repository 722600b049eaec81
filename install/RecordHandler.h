// Base of the install pass's record handlers: one handler per kind of configuration record.
#pragma once

#include <functional>
#include <string>

// Replaces the %NAME% references of one field in place (SetupConfig::expand).
using FieldExpander = std::function<void(std::string&)>;

class RecordHandler {
public:
    virtual ~RecordHandler() = default;

    // Carries out one record. The record arrives as it stands in Setup.ini, with its %NAME%
    // references NOT yet replaced: each handler splits it into fields first and expands every
    // field on its own, so a comma inside an expanded value cannot shift the fields.
    virtual void process(const std::string& record) = 0;
};
