// Registry key and value records, file types and the user-data key.
#include "install/RegistryRecordHandler.h"

#include "common/ModulePath.h"
#include "common/Registry.h"
#include "common/RegKey.h"
#include "common/RegistryKeyText.h"
#include "install/ErrorLog.h"
#include "install/RecordTokenizer.h"
#include "install/RegistryData.h"
#include "install/UninstallRegistration.h"
#include "install/log/InstallLog.h"
#include "setup/config/SetupConfig.h"

#include <cstdint>
#include <vector>

// Turns record text into registry calls and log entries. A text record is split, expanded and
// handed to the overload for finished fields, which resolves the root and then creates a key or
// sets a value. File types and user data come in through their own methods but log their keys in
// the same form. The mode matters only to key records: it decides whether a key that was not newly
// created is logged too.
RegistryRecordHandler::RegistryRecordHandler(const SetupConfig& configuration, InstallLog& log,
                                             ErrorLog& errorLog)
    : configuration_(configuration), log_(log), errorLog_(errorLog) {}

void RegistryRecordHandler::process(const std::string& record) {
    RegistryRecord fields = RegistryRecord::read(record);
    // The type and root are expanded as well, so a variable may supply them. In a short record the
    // repeated last field is expanded separately in each copy.
    for (std::string* field : {&fields.type, &fields.root, &fields.keyPath, &fields.valueName,
                               &fields.valueType, &fields.data}) {
        configuration_.expand(*field);
    }
    process(fields);
}

void RegistryRecordHandler::process(const RegistryRecord& record) {
    const HKEY root = registryRootKey(record.root);
    if (root == nullptr) {
        errorLog_.add("Invalid major key:", record.root);
        return;
    }
    if (record.type == "key") {
        const bool created = createKey(root, record.root, record.keyPath);
        if (created || mode_ == Mode::Registration) recordKey(record.root, record.keyPath);
    } else if (record.type == "value") {
        if (!setValue(root, record.keyPath, record.valueName, record.valueType, record.data)) {
            // No closing apostrophe after the data: the text ends with it.
            errorLog_.add("Cannot create value:", "key='" + record.keyPath + "' value name='" +
                                                      record.valueName + "' value type='" +
                                                      record.valueType + "' value='" + record.data);
        }
    } else {
        errorLog_.add("Invalid record type(need key or value):", record.type);
    }
}

bool RegistryRecordHandler::createKey(HKEY root, const std::string& rootName,
                                      const std::string& keyPath) {
    win::RegKey key;
    if (key.open(root, keyPath, KEY_ALL_ACCESS) == ERROR_SUCCESS) return false;
    // A key this record makes is journaled before it exists, so a run ended in between still
    // lists it.
    log_.aboutToMake(LogKind::RegistryKey, rootName + "," + keyPath);
    if (key.create(root, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) {
        errorLog_.add("Cannot create key:", keyPath);
        return false;
    }
    return true;
}

bool RegistryRecordHandler::setValue(HKEY root, const std::string& keyPath,
                                     const std::string& valueName, const std::string& valueType,
                                     const std::string& data) {
    win::RegKey key;
    if (key.open(root, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    if (valueName.empty() || valueType.empty() || data.empty()) return true;

    DWORD type = 0;
    std::vector<unsigned char> bytes;
    switch (valueType[0]) {
    case 's':
    case 'S':
        type = REG_SZ;
        bytes.assign(data.begin(), data.end());
        bytes.push_back(0);  // the stored size includes the terminating zero
        break;
    case 'd':
    case 'D': {
        type = REG_DWORD;
        const std::uint32_t number = parseRegistryNumber(data);
        const auto* p = reinterpret_cast<const unsigned char*>(&number);
        bytes.assign(p, p + sizeof number);
        break;
    }
    case 'b':
    case 'B':
        type = REG_BINARY;
        bytes = parseRegistryBinary(data);
        break;
    default: return false;
    }
    return key.setValue(valueName.c_str(), type, bytes.data(), static_cast<DWORD>(bytes.size())) ==
           ERROR_SUCCESS;
}

bool RegistryRecordHandler::processFileType(const std::string& record) {
    RecordTokenizer reader(record);
    std::string fields[6];
    for (std::string& field : fields) {
        field = reader.next();
        configuration_.expand(field);
    }
    const std::string& extension = fields[0];
    const std::string& programId = fields[1];
    const std::string& description = fields[2];
    const std::string& openCommand = fields[3];
    const std::string& iconFile = fields[4];
    const std::string& iconIndex = fields[5];

    {
        win::RegKey existing;
        if (existing.open(HKEY_CLASSES_ROOT, extension, KEY_READ) == ERROR_SUCCESS) {
            return true;  // the extension belongs to someone already: leave it alone
        }
    }
    // Every key on the way is recorded, parents before children, so that the log (newest first)
    // lets the uninstaller take them away from the inside out.
    if (!createClassKey(extension, &programId)) return false;
    if (!createClassKey(programId, &description)) return false;
    if (!createClassKey(programId + "\\shell", nullptr)) return false;
    if (!createClassKey(programId + "\\shell\\open", nullptr)) return false;
    if (!createClassKey(programId + "\\shell\\open\\command", &openCommand)) return false;
    if (!iconFile.empty()) {
        const std::string icon = iconIndex.empty() ? iconFile : iconFile + "," + iconIndex;
        if (!createClassKey(programId + "\\DefaultIcon", &icon)) return false;
    }
    return true;
}

bool RegistryRecordHandler::createClassKey(const std::string& keyPath,
                                           const std::string* defaultValue) {
    win::RegKey key;
    log_.aboutToMake(LogKind::RegistryKey, "HKCR," + keyPath);  // recorded in any case
    if (key.create(HKEY_CLASSES_ROOT, keyPath, KEY_ALL_ACCESS) != ERROR_SUCCESS) return false;
    if (defaultValue != nullptr)
        key.setValue(nullptr, REG_SZ, defaultValue->c_str(),
                     static_cast<DWORD>(defaultValue->size() + 1));
    key.close();
    recordKey("HKCR", keyPath);
    return true;
}

void RegistryRecordHandler::writeUserData(const SetupConfig& configuration,
                                          const std::string& installerVersion) {
    const std::vector<std::string> paths = userDataKeyPaths(
        configuration.companyName(), configuration.productName(), configuration.productVersion());
    for (const std::string& path : paths) {
        createKey(HKEY_LOCAL_MACHINE, "HKLM", path);
        recordKey("HKLM", path);
    }
    if (paths.size() != 3) return;
    const std::string& key = paths.back();
    // Failures to set these are not reported anywhere.
    setValue(HKEY_LOCAL_MACHINE, key, "AppDir", "s", configuration.appDir());
    setValue(HKEY_LOCAL_MACHINE, key, "AppShortcutFolder", "s", configuration.outputProgramGroup());
    setValue(HKEY_LOCAL_MACHINE, key, "InstallSource", "s", modulePath());
    setValue(HKEY_LOCAL_MACHINE, key, "InstallerVersion", "s", installerVersion);
}

void RegistryRecordHandler::recordKey(const std::string& rootName, const std::string& keyPath) {
    log_.add(LogKind::RegistryKey, formatRegistryKeyText(rootName, keyPath));
}
