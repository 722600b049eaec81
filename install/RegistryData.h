// Conversion of the data field of a registry value record into the bytes that are stored.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The data of a d record: hexadecimal, read as strtoul reads it in base 16 with a 32-bit
// unsigned long (optional "0x" and sign; an out-of-range value gives 0xFFFFFFFF; no digits 0).
std::uint32_t parseRegistryNumber(const std::string& text);

// The data of a b record: hexadecimal tokens separated by blanks, tabs, CR or LF, each read like
// parseRegistryNumber and reduced to its lowest 8 bits, so "01 0a FF" gives three bytes. No
// tokens give no bytes.
std::vector<unsigned char> parseRegistryBinary(const std::string& text);
