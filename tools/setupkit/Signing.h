// Signing the package's programs with osslsigncode (Authenticode), for pack --sign.
#pragma once

#include <string>

namespace setupkit {

// What pack --sign was given. The passphrase of the key is never an argument: it stays in the
// file passFile names (its first line), which osslsigncode reads itself, so it appears on no
// command line and in no output.
struct SigningKey {
    std::string certificate;  // --sign: a certificate with --key, or a PKCS#12 file alone
    std::string key;          // --key: the private key of the certificate
    std::string passFile;     // --pass-file: the key's passphrase; empty when it has none
    bool wanted() const { return !certificate.empty(); }
};

// True for a Windows program or library (an MZ file with a PE header), which pack signs.
bool isProgram(const std::string& data);

// Signs the program data in place (SHA-256); name says what it is in the message. False with
// what went wrong in problem (osslsigncode's own words included).
bool signProgram(const SigningKey& key, const std::string& name, std::string& data,
                 std::string& problem);

}  // namespace setupkit
