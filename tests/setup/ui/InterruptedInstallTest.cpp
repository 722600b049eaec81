// Setup ended part-way, as a crash, a power cut or a user's task manager ends it: no installed
// file may be left cut off, the setup.log on disk must list what the completed sections placed
// (so the uninstaller can take a partial installation away), and the next run into the same
// folder removes what the ended one left behind.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "tests/uninstall/UninstallTestSupport.h"

using setuptest::expectExit;
using setuptest::SetupRun;

namespace {

// Large enough that the extraction takes a while under Wine, so a kill lands inside it.
constexpr std::size_t kMemberSize = 48u << 20;

std::string memberBytes() {
    std::string bytes(kMemberSize, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 4093) % 26);
    return bytes;
}

std::vector<std::string> filesIn(const std::string& folder, unsigned long long* totalBytes) {
    std::vector<std::string> names;
    if (totalBytes) *totalBytes = 0;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        names.push_back(found.cFileName);
        if (totalBytes)
            *totalBytes +=
                (static_cast<unsigned long long>(found.nFileSizeHigh) << 32) | found.nFileSizeLow;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// The entry lines of one section of a setup.log text.
std::vector<std::string> section(const std::string& log, const std::string& header) {
    std::vector<std::string> lines;
    std::size_t at = log.find(header + "\r\n");
    if (at == std::string::npos) return lines;
    at += header.size() + 2;
    while (at < log.size() && log[at] != '[') {
        const std::size_t end = log.find("\r\n", at);
        if (end == std::string::npos) break;
        lines.push_back(log.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

bool has(const std::vector<std::string>& lines, const std::string& line) {
    for (const std::string& l : lines)
        if (l == line) return true;
    return false;
}

}  // namespace

// The product: an application section (a folder and two files), then a shared-files section
// whose one large member replaces an older installed copy under rule 3. The run is ended at a
// point given by how many bytes have reached the large file's folder and setup's staging folder:
// halfway through the member, and (where the replacement copied) halfway through a second copy of
// it. A run that gets past a point before it is reached simply completes.
TEST(InterruptedInstall, EndedRunLeavesWholeFilesARemovableLogAndNothingForTheNextRun) {
    const std::string member = memberBytes();
    const std::string installed(4096, 'o');
    for (const double point : {0.5, 1.5}) {
        SCOPED_TRACE("ended at " + std::to_string(point) + " of the member's size");
        SetupRun run;
        const std::string app = run.appDir();
        const std::string bigFolder = app + "\\Big";
        const std::string big = bigFolder + "\\big.bin";
        // Where setup extracts to before the complete copy is renamed into place.
        const std::string staging = app + "\\~ststage.tmp";
        run.ini()
            .set("SETUP_INFO", "SetupType", "1")
            .line("APPLICATION_FOLDERS", "%AppDir%\\Data")
            .line("APPLICATION_FILES", "x,small.txt,%AppDir%\\Data\\small.txt,0,0")
            .line("SHARED_FILES", "x,big.bin,%AppDir%\\Big\\big.bin,0,3");
        // The uninstaller's window texts, which setup copies into the log.
        setuptest::IniText language = setuptest::taggedLanguage("EN");
        language.clear("UNINSTALL_DIALOG")
            .line("UNINSTALL_DIALOG", std::string("1001=") + untest::kMainTitle)
            .line("UNINSTALL_DIALOG", std::string("1101=") + untest::kConfirmTitle)
            .line("UNINSTALL_DIALOG", "1102=Remove %1?")
            .line("UNINSTALL_DIALOG", std::string("1201=") + untest::kRemovalTitle)
            .line("UNINSTALL_DIALOG", "1202=Removing %1.")
            .line("UNINSTALL_DIALOG", std::string("1203=") + untest::kLeftSomething)
            .line("UNINSTALL_DIALOG", std::string("1204=") + untest::kAllRemoved);
        run.writeLanguage("English", language);
        run.writeZip(
            {{"readme.txt", "Read me first.\r\n"}, {"small.txt", "small"}, {"big.bin", member}});
        fixture::makeFolders(bigFolder);
        fixture::writeFile(big, installed);
        fixture::setOldTime(big);

        ui::Process setup = run.start();
        const unsigned long long killAt =
            installed.size() + static_cast<unsigned long long>(point * kMemberSize);
        bool ended = false;
        ui::waitUntil(
            [&] {
                unsigned long long bytes = 0, staged = 0;
                filesIn(bigFolder, &bytes);
                filesIn(staging, &staged);
                if (bytes + staged >= killAt && setup.running()) {
                    setup.kill();
                    ended = true;
                }
                return ended || !setup.running();
            },
            ui::Ms(60000));
        ASSERT_TRUE(setup.waitForExit(ui::Ms(20000)).has_value());
        if (point < 1) {
            ASSERT_TRUE(ended) << "setup got past the point before it was seen";
        }

        const std::string now = fixture::readFile(big).value_or("");
        EXPECT_TRUE(now == installed || now == member)
            << "the installed file holds " << now.size() << " bytes, neither old nor new";
        if (ended) {
            EXPECT_NE(filesIn(bigFolder, nullptr).size(), 1u) << "the ended extraction's temporary";
            const std::string log = fixture::readFile(app + "\\setup.log").value_or("");
            EXPECT_FALSE(log.empty()) << "no setup.log after the application sections";
            const std::vector<std::string> files = section(log, "[APPFILES]");
            EXPECT_TRUE(has(files, app + "\\readme.txt")) << log;
            EXPECT_TRUE(has(files, app + "\\Data\\small.txt")) << log;
            EXPECT_TRUE(has(files, app + "\\setup.log")) << log;
            const std::vector<std::string> folders = section(log, "[APPDIR]");
            EXPECT_TRUE(has(folders, app + "\\Data")) << log;
            EXPECT_FALSE(has(section(log, "[SHAREDFILES]"), big)) << "the section did not end";

            // The uninstaller takes the partial installation away; the folder of the large
            // file existed before, so it and what lies in it stay.
            untest::CopyRun removal(app + "\\");
            HWND dialog = untest::confirmAndWaitForRemoval(removal.process());
            ASSERT_NE(dialog, nullptr) << ui::describeWindows(removal.process().id());
            ASSERT_TRUE(untest::waitForRemovalEnd(dialog));
            untest::finishRemoval(removal, dialog);
            EXPECT_FALSE(fixture::fileExists(app + "\\readme.txt"));
            EXPECT_FALSE(fixture::folderExists(app + "\\Data"));
            EXPECT_FALSE(fixture::fileExists(app + "\\setup.log"));
            EXPECT_TRUE(fixture::readFile(big).value_or("") == installed);
            EXPECT_FALSE(fixture::folderExists(staging)) << "the staging folder stays";
        }

        // The next run into the same folder completes and leaves no temporary anywhere.
        ui::Process again = run.launch();
        expectExit(again, 0, ui::Ms(60000));
        EXPECT_EQ(filesIn(bigFolder, nullptr), std::vector<std::string>{"big.bin"});
        EXPECT_TRUE(fixture::readFile(big).value_or("") == member);
        EXPECT_EQ(filesIn(app + "\\Data", nullptr), std::vector<std::string>{"small.txt"});
        std::vector<std::string> top = filesIn(app, nullptr);
        std::sort(top.begin(), top.end());
        EXPECT_EQ(top, (std::vector<std::string>{"readme.txt", "setup.log"}));
        EXPECT_FALSE(fixture::folderExists(staging));
        const std::string log = fixture::readFile(app + "\\setup.log").value_or("");
        EXPECT_TRUE(has(section(log, "[SHAREDFILES]"), big)) << log;
    }
}
