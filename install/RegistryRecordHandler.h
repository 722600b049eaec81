// Registry key and value records, file types and the user-data key: every registry write of the
// install pass, with the keys it creates recorded in the installation log.
#pragma once

#include "install/RecordHandler.h"
#include "install/RegistryRecord.h"

#include <windows.h>

#include <string>

class SetupConfig;
class InstallLog;
class ErrorLog;

class RegistryRecordHandler : public RecordHandler {
public:
    enum class Mode {
        Normal,        // a key record's key is recorded only when the record created it
        Registration,  // every key a key record names is recorded, new or not
    };

    // All three are borrowed and must outlive the handler. The configuration replaces the
    // %NAME% references in each field.
    RegistryRecordHandler(const SetupConfig& configuration, InstallLog& log, ErrorLog& errorLog);

    // Splits the record with the repeating field reader, expands every field on its own, and
    // carries it out. Failures become one error-log text each; nothing is thrown for a record.
    void process(const std::string& record) override;
    // Carries out a record whose fields are final (variables already replaced).
    void process(const RegistryRecord& record);

    void setMode(Mode mode) { mode_ = mode; }
    Mode mode() const { return mode_; }

    // Opens the key with full access (existing: false) or creates it with its missing parents
    // (true), journaled under rootName before it is made. A key that cannot be created adds
    // "Cannot create key:" + keyPath to the error log and gives false.
    bool createKey(HKEY root, const std::string& rootName, const std::string& keyPath);
    // Sets a value of an existing key; the key is never created. Empty name, type or data write
    // nothing and succeed. The type's first letter (s, d, b in either case) picks REG_SZ,
    // REG_DWORD (hex data) or REG_BINARY (hex bytes); any other letter fails.
    bool setValue(HKEY root, const std::string& keyPath, const std::string& valueName,
                  const std::string& valueType, const std::string& data);

    // A FILE_TYPES record: extension, program identifier, description, open command, icon
    // file, icon index (a field past the record's end reads empty). Nothing happens for an
    // extension that already has a key under HKCR; otherwise its keys are created, given their
    // default values and recorded. Never writes to the error log; false when a key could not be
    // created (the keys made so far stay, and stay recorded).
    bool processFileType(const std::string& record);

    // The user-data key below HKLM (company, product and version levels, each recorded whether
    // new or not) and its four string values, installerVersion among them; an empty value is not
    // written. An empty level ends the key chain there and no values are written.
    void writeUserData(const SetupConfig& configuration, const std::string& installerVersion);

private:
    // Creates a key below HKCR, sets its default value (none when defaultValue is null), and
    // records it.
    bool createClassKey(const std::string& keyPath, const std::string* defaultValue);
    void recordKey(const std::string& rootName, const std::string& keyPath);

    const SetupConfig& configuration_;
    InstallLog& log_;
    ErrorLog& errorLog_;
    Mode mode_ = Mode::Normal;
};
