// Base of the install pass's record handlers: one handler per kind of configuration record.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

class ErrorLog;

// Replaces the %NAME% references of one field in place (SetupConfig::expand).
using FieldExpander = std::function<void(std::string&)>;

class RecordHandler {
public:
    virtual ~RecordHandler() = default;

    // Carries out one record. The record arrives as it stands in Setup.ini, with its %NAME%
    // references NOT yet replaced: each handler splits it into fields first and expands every
    // field on its own, so a comma inside an expanded value cannot shift the fields.
    virtual void process(const std::string& record) = 0;

    // Where a record that is not carried out is listed; until this is called it goes unlisted
    // (the handlers that write error.log themselves take the log in their constructors).
    void reportFailuresTo(ErrorLog& errorLog) { errorLog_ = &errorLog; }

protected:
    // Lists a record that was not carried out: what, and for the run log the system's text of
    // systemCode when it is not 0.
    void failed(const std::string& what, std::uint32_t systemCode = 0);

private:
    ErrorLog* errorLog_ = nullptr;
};
