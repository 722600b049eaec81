// Splitting a registry record into its fields.
#include "install/RegistryRecord.h"

#include "install/RegistryFieldReader.h"

// Each call moves the one reader on, so the assignments must stay in the order the fields have in
// the record.
RegistryRecord RegistryRecord::read(const std::string& record) {
    RegistryFieldReader reader(record);
    RegistryRecord r;
    r.type = reader.next();
    r.root = reader.next();
    r.keyPath = reader.next();
    r.valueName = reader.next();
    r.valueType = reader.next();
    r.data = reader.next();
    return r;
}
