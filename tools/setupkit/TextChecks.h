// Checks of a Setup.ini or language file as bytes and lines: line ends, encoding, and the INI
// lookup rules that hide keys (first match, '[' ends a section, a blank before '=').
#pragma once

#include "tools/setupkit/Findings.h"

#include <string>

class IniDocument;

namespace setupkit {

// The record sections of Setup.ini, whose lines are records rather than keys.
bool isRecordSection(const std::string& section);

// file names the file in the findings; isSetupIni: its record sections are read line by line
// (else a language file's UNINSTALL_DIALOG is). False when the file's line ends keep setup from
// reading it as meant, so that checks of its keys would only repeat that one finding.
bool checkText(const std::string& file, const IniDocument& document, bool isSetupIni,
               Findings& findings);

// The line (from 1) setup reads the key from; else a line that starts with the key's name (one
// written "Key = value", which setup does not find); else 0.
int keyLine(const IniDocument& document, const char* section, const char* key);

// A text file setup shows or copies as it stands (licence, readme): encoding only.
void checkShownText(const std::string& file, const std::string& bytes, Findings& findings);

}  // namespace setupkit
