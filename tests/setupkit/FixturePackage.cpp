// The clean fixture package and its zip writer (stored members, which a test can damage).
#include "tests/setupkit/FixturePackage.h"

#include "setup/config/LanguageTexts.h"

#include <zlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fixture {

namespace {

const char kSetupIni[] = R"([GENERAL_INFO]
ProductName=Sample
CompanyName=Example Co
ProductVersion=1.0

[SETUP_INFO]
EnableUninstaller=Y
AddRemoveProgramsDescription=Sample tool
SetupType=0
DefaultInstallationPath=%ProgramFiles%\Sample
DefaultShortcutFolderName=Sample
DefaultSetupLanguage=English
SetupLanguages=English,German

[RUNAPPS]

[DIALOGS]
LanguageDialog=Y
WelcomeDialog=Y
FinishDialog=Y

[APPLICATION_FOLDERS]
%AppDir%

[APPLICATION_FILES]
program,sample.exe,%AppDir%\sample.exe,0,0
notes,docs/notes.txt,%AppDir%\notes.txt,0,1
remover,uninstall.exe,%AppDir%\uninstall.exe,0,0

[REGISTRY_ENTRIES]
key,HKLM,SOFTWARE\Halvane Software
key,HKLM,SOFTWARE\Halvane Software\Dorrik
key,HKLM,SOFTWARE\Halvane Software\Dorrik\UserData
key,HKCU,Software\Sample
value,HKCU,Software\Sample,Folder,S,%AppDir%
value,HKCU,Software\Sample,Runs,D,1F

[SHORTCUTS]
s,%AppSCFolder%\Sample,%AppDir%\sample.exe,,,,1,%AppDir%
)";

// Every key setup reads from a language file, with a text in the language.
std::string languageFile(const std::string& word) {
    // The number after the word is the key's place in its group, which makes a text predictable:
    // key 0 of a group reads "Deutsch 0" in German.dat. Tests search for such texts, so reordering
    // a group's keys breaks them.
    std::string text;
    for (int g = 0; g < language::kGroupCount; ++g) {
        const auto group = static_cast<language::Group>(g);
        text += std::string("[") + language::sectionName(group) + "]\n";
        for (std::size_t k = 0; k < language::keyCount(group); ++k)
            text += std::string(language::keyName(group, k)) + "=" + word + " " +
                    std::to_string(k) + "\n";
        text += "\n";
    }
    text += "[STRINGS]\n1=" + word + "\n\n[UNINSTALL_DIALOG]\n";
    for (int n : {1001, 1101, 1102, 1201, 1202, 1203, 1204, 1300, 1302, 1400, 1401, 1402, 1403})
        text += std::to_string(n) + "=" + word + " " + std::to_string(n) + "\n";
    return text;
}

std::string crlf(const std::string& text) {
    std::string out;
    for (char c : text) {
        // Does not look at the character before the LF, so text that already has CR LF would end
        // its lines in CR CR LF.
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

void put16(std::string& out, unsigned v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
void put32(std::string& out, std::uint32_t v) {
    // Low half first, as put16 writes its low byte first: 0x04034b50 becomes the bytes 50 4B 03
    // 04, "PK" and then 3 and 4.
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// A zip of stored members: local headers with their data, the central directory, its end.
std::string zipOf(const std::vector<ZipEntry>& entries) {
    std::string out, directory;
    const unsigned time = 0x6000, date = 0x5A21;  // 12:00, 1 Jan 2025
    for (const ZipEntry& e : entries) {
        // Taken from the intact data. The flip below works on a copy, so both headers keep a CRC
        // that the stored bytes no longer match.
        const std::uint32_t crc = static_cast<std::uint32_t>(crc32(
            0, reinterpret_cast<const Bytef*>(e.data.data()), static_cast<uInt>(e.data.size())));
        const auto size = static_cast<std::uint32_t>(e.data.size());
        std::string data = e.data;
        if (e.flipByte && !data.empty()) data[data.size() / 2] ^= 0x20;
        // Read before the local header is appended, since the central record must point at that
        // header. In the package of clean() the second member starts at 30 + 10 + 3000 = 3040.
        const auto offset = static_cast<std::uint32_t>(out.size());
        auto header = [&](std::string& h, bool central) {
            put32(h, central ? 0x02014b50 : 0x04034b50);
            if (central) put16(h, 20);
            put16(h, 10);  // version needed
            put16(h, 0);   // flags
            put16(h, 0);   // stored
            put16(h, time);
            put16(h, date);
            put32(h, crc);
            // The sizes part when extraSize is set: 7 bytes of data with extraSize 100 are
            // recorded as 7 compressed and 107 uncompressed.
            put32(h, size);                // compressed
            put32(h, size + e.extraSize);  // uncompressed, as recorded
            put16(h, static_cast<unsigned>(e.name.size()));
            put16(h, 0);  // extra
            if (central) {
                put16(h, 0);  // comment
                put16(h, 0);  // disk
                put16(h, 0);  // internal attributes
                put32(h, 0);  // external attributes
                put32(h, offset);
            }
            h += e.name;
        };
        header(out, false);
        out += data;
        header(directory, true);
    }
    // Must be read before the directory is appended. The three members of clean() give 3040 + 51 +
    // 53 = 3144.
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out += directory;
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<unsigned>(entries.size()));
    put16(out, static_cast<unsigned>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    return out;
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

FixturePackage FixturePackage::clean() {
    FixturePackage p;
    p.files["Setup.ini"] = kSetupIni;
    p.files["English.dat"] = languageFile("English");
    p.files["German.dat"] = languageFile("Deutsch");
    p.rawFiles["setup.exe"] = "MZ";
    // The names match the second field of the [APPLICATION_FILES] records. Tests reach members by
    // place (zip[0], zip[1], the last one), so the order counts.
    p.zip = {{"sample.exe", std::string(3000, 'x')},
             {"docs/notes.txt", "Notes\r\n"},
             {"uninstall.exe", "MZ remover"}};
    return p;
}

void FixturePackage::edit(const std::string& file, const std::string& from, const std::string& to) {
    // at() throws for a name that is not in files, so a text a test has moved to rawFiles cannot
    // be edited here.
    std::string& text = files.at(file);
    const std::size_t at = text.find(from);
    if (at == std::string::npos) throw std::runtime_error(file + " has no \"" + from + "\"");
    text.replace(at, from.size(), to);
}

void FixturePackage::write(const std::string& folder) const {
    const std::filesystem::path root(folder);
    // Raw files are written second and so replace a text of the same name.
    for (const auto& [name, text] : files) writeBytes(root / name, crlf(text));
    for (const auto& [name, bytes] : rawFiles) writeBytes(root / name, bytes);
    if (writeZip) writeBytes(root / "setup.zip", zipBytes.empty() ? zipOf(zip) : zipBytes);
}

TempFolder::TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "setupkit-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so it needs the string's own writable buffer, and
    // pattern holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // With an error_code, remove_all reports a file system failure without throwing, and an
    // exception leaving a destructor would end the test program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace fixture
