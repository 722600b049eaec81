// Real files in a temporary folder for the configuration tests.
#include "SetupConfigFixture.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

ConfigFolder::ConfigFolder() {
    char temp[MAX_PATH + 1] = {};
    GetTempPathA(sizeof temp, temp);
    char dir[MAX_PATH + 1] = {};
    GetCurrentDirectoryA(sizeof dir, dir);
    // Must be read before the current folder changes below, since the destructor goes back to it.
    // Fixtures that overlap in one test are destroyed in reverse order, so each returns to the
    // folder that was current before it.
    previousDir_ = dir;
    // Unique per process and per fixture, so parallel test programs never share a folder.
    static int counter = 0;
    path_ = std::string(temp) + "pebrix-config-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(++counter);
    // Reported with ADD_FAILURE because a constructor cannot use the ASSERT macros; the test goes
    // on and is marked as failed.
    if (!CreateDirectoryA(path_.c_str(), nullptr)) {
        ADD_FAILURE() << "cannot create " << path_ << ", error " << GetLastError();
    }
    SetCurrentDirectoryA(path_.c_str());
}

ConfigFolder::~ConfigFolder() {
    // Has to come first: Windows does not remove a folder that is a process's current folder.
    // Files go before folders because RemoveDirectoryA takes empty folders only.
    SetCurrentDirectoryA(previousDir_.c_str());
    for (const std::string& name : files_) DeleteFileA(file(name).c_str());
    // Newest first, so a folder made inside another is gone before its parent is removed.
    for (auto it = folders_.rbegin(); it != folders_.rend(); ++it) RemoveDirectoryA(it->c_str());
    RemoveDirectoryA(path_.c_str());
}

void ConfigFolder::write(const std::string& name, const std::string& bytes) {
    // Binary mode keeps CR LF as it is; text mode would turn it into CR CR LF. An existing file is
    // replaced, which lets tests overwrite the default English.dat.
    std::ofstream out(file(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << file(name);
    // A name written twice is listed twice; the second delete at the end then fails without
    // effect.
    files_.push_back(name);
}

// The name stays listed, so the destructor's later delete finds nothing and the file may be
// written again.
void ConfigFolder::remove(const std::string& name) { DeleteFileA(file(name).c_str()); }

std::string ConfigFolder::makeFolder(const std::string& name) {
    const std::string folder = file(name);
    // Creates one level only, so parents must be made first.
    CreateDirectoryA(folder.c_str(), nullptr);
    folders_.push_back(folder);
    return folder;
}

void ConfigFolder::writeSetup(std::initializer_list<std::string> setupIniLines) {
    // Replaces all three files. A test that wants its own English.dat writes it after this call.
    // An empty setup.zip is enough because loading these configurations needs it merely to exist.
    write("Setup.ini", crlf(setupIniLines));
    write("English.dat", englishDat());
    write("setup.zip", "");
}

std::string crlf(std::initializer_list<std::string> lines) {
    std::string text;
    // An element may itself hold several lines with CR LF between them, which is how tests pass
    // whole sections. An empty element becomes a blank line.
    for (const std::string& line : lines) text += line + "\r\n";
    return text;
}

std::string englishDat() {
    // [UNINSTALL_DIALOG] has 14 lines, one more than the 13 the log takes, so that the tests can
    // see the cut. The %ProductName% in the welcome title is expanded on reading, the one in
    // message 11 is not.
    return crlf({
        "[REINSTALL_DIALOG]",
        "Dialog_Title=Reinstall",
        "Static1=Already there",
        "[LANGUAGE_DIALOG]",
        "Dialog_Title=Language",
        "Static1=Pick one",
        "[WELCOME_DIALOG]",
        "Dialog_Title=Welcome to %ProductName%",
        "Static1=Line one",
        "Static2=Line two",
        "Static3=Line three",
        "Static4=Line four",
        "Next=Next >",
        "[LICENSE_DIALOG]",
        "Dialog_Title=Licence",
        "[TARGET_DIRECTORY_DIALOG]",
        "Dialog_Title=Folder",
        "Static7=Free",
        "[CHOOSE_DIRECTORY_DIALOG]",
        "Dialog_Title=Choose",
        "[PROCESS_DIALOG]",
        "Dialog_Title=Installing",
        "Cancel=Cancel",
        "[FINISH_DIALOG]",
        "Dialog_Title=Done",
        "Check1=View readme",
        "Check2=Run it",
        "[EXIT_SETUP_DIALOG]",
        "Dialog_Title=Exit?",
        "Resume=Resume",
        "[STRINGS]",
        "1=System requirements",
        "10=Restart",
        "11=Restart now for %ProductName%?",
        "21=Not on %1",
        "[UNINSTALL_DIALOG]",
        "1001=Uninstall",
        "1101=Confirm",
        "1102=Remove %1?",
        "1201=Removing",
        "1202=Removing %1",
        "1203=Some left",
        "1204=All gone",
        "1302=Shared %1 in %2",
        "1400=Details",
        "1401=Close",
        "1402=Folder:",
        "1403=File:",
        "1500=Thirteenth",
        "1501=Fourteenth",
    });
}

std::string germanDat() {
    // No Static3 and no Next in the welcome section: those keep the English texts.
    return crlf({
        "[LANGUAGE_DIALOG]",
        "Dialog_Title=Sprache",
        "[WELCOME_DIALOG]",
        "Dialog_Title=Willkommen",
        "Static1=Zeile eins",
        "Static2=",
        "[PROCESS_DIALOG]",
        "Dialog_Title=Installiere",
        "[FINISH_DIALOG]",
        "Check1=Liesmich",
        "Check2=Starten",
        "[EXIT_SETUP_DIALOG]",
        "Dialog_Title=Beenden?",
        "[STRINGS]",
        "10=Neustart",
        "[UNINSTALL_DIALOG]",
        "1001=Deinstallation",
        "1101=Bestaetigen",
    });
}

std::string readWholeFile(const std::string& path) {
    // A file that cannot be opened gives an empty text, the same as an empty file, so tests that
    // must tell them apart need another check.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}
