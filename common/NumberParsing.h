// The C library's number readers, as every configuration value, log field and registry data
// text is read: one definition for the settings table, the run entries and the registry data.
#pragma once

#include <cstdint>
#include <string>

// strtoul as the C library does it, with a 32-bit unsigned long: leading white space, an
// optional sign (minus negates in unsigned arithmetic), "0x"/"0X" accepted in base 16, reading
// stops at the first non-digit, an overflow gives 0xFFFFFFFF. Base is 10 or 16.
std::uint32_t parseUnsigned(const std::string& text, int base);
// atoi / atol as the C library does them: white space, sign, decimal digits; saturates instead
// of the library's undefined overflow.
long parseLong(const std::string& text);
