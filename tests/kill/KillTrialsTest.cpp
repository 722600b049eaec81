// Setup ended at chosen points of a small installation on a drive of the test's own, then the
// removal a user would try next: the uninstaller where setup placed it, or setup again and then
// the uninstaller. After the kill no product file may be cut off and a setup.log on disk must be
// whole; after the removal, what is left beside the state before the installation is counted.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "KillTrial.h"
#include "resources/setup/SetupResources.h"
#include "tests/product/ProductMachine.h"
#include "tests/setup/ui/SetupRun.h"
#include "TestFiles.h"
#include "UiDriver.h"
#include "tests/uninstall/UninstallTestSupport.h"

using killtest::Point;

namespace {

constexpr std::size_t kBigSize = 8u << 20;

std::string bytesOf(std::size_t size, int seed) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 4093 + seed) % 26);
    return bytes;
}

// The product: two folders; an application section of four files, the uninstaller last; a shared
// section of two into the application's Data folder, the first one large; four registry records
// below the test's key; one shortcut beside the application folder; the uninstall entry.
struct Package {
    std::string root;  // the trial's folder on the kill drive
    std::string app;
    std::string links;
    std::string keyPath;  // below HKCU
    std::vector<std::pair<std::string, std::string>> members;
    std::vector<std::pair<std::string, std::string>> files;  // destination, content

    Package(const std::string& trialRoot, const std::string& testKey)
        : root(trialRoot),
          app(trialRoot + "\\app"),
          links(trialRoot + "\\Links"),
          keyPath(testKey + "\\Kill") {
        const std::string uninstaller = fixture::readFile(untest::uninstallProgram()).value_or("");
        members = {{"readme.txt", "Read me first.\r\n"}, {"a.txt", bytesOf(3000, 1)},
                   {"b.txt", bytesOf(5000, 2)},          {"uninstall.exe", uninstaller},
                   {"big.bin", bytesOf(kBigSize, 3)},    {"c.txt", bytesOf(7000, 4)}};
        files = {{app + "\\readme.txt", members[0].second},
                 {app + "\\Data\\a.txt", members[1].second},
                 {app + "\\Data\\b.txt", members[2].second},
                 {app + "\\uninstall.exe", members[3].second},
                 {app + "\\Data\\big.bin", members[4].second},
                 {app + "\\Data\\c.txt", members[5].second}};
    }

    void configure(setuptest::SetupRun& run) const {
        run.ini()
            .set("SETUP_INFO", "SetupType", "1")
            .set("SETUP_INFO", "EnableUninstaller", "Y")
            .set("SETUP_INFO", "DefaultInstallationPath", app)
            .line("APPLICATION_FOLDERS", "%AppDir%\\Data")
            .line("APPLICATION_FILES", "x,a.txt,%AppDir%\\Data\\a.txt,0,0")
            .line("APPLICATION_FILES", "x,b.txt,%AppDir%\\Data\\b.txt,0,0")
            .line("APPLICATION_FILES", "x,uninstall.exe,%AppDir%\\uninstall.exe,0,0")
            .line("SHARED_FILES", "x,big.bin,%AppDir%\\Data\\big.bin,0,0")
            .line("SHARED_FILES", "x,c.txt,%AppDir%\\Data\\c.txt,0,0")
            .line("REGISTRY_ENTRIES", "key,HKCU," + keyPath)
            .line("REGISTRY_ENTRIES", "key,HKCU," + keyPath + "\\Settings")
            .line("REGISTRY_ENTRIES", "value,HKCU," + keyPath + "\\Settings,Course,S,Links")
            .line("REGISTRY_ENTRIES", "value,HKCU," + keyPath + "\\Settings,Par,S,36")
            .line("SHORTCUTS", "s," + links + "\\Readme,%AppDir%\\readme.txt,,,,1,%AppDir%");
        run.writeZip(members);
    }
};

// The removal the user tries after a kill, and what it reported.
struct Removal {
    std::string route;
    std::vector<std::string> left;
};

// The uninstaller as the program list starts it, silently. Its temporary folder is one of the
// test's on the kill drive: the silent removal moves its running program file there, which needs
// one volume, and the copy's deletion at the next restart is taken back afterwards.
std::optional<DWORD> removeSilently(const std::string& app, const std::string& temp,
                                    std::string& details) {
    fixture::removeTree(temp);
    fixture::makeFolders(temp);
    ui::Process removal = ui::Process::start(ui::quoteArgument(app + "\\uninstall.exe") + " /S", "",
                                             {{"TMP", temp}, {"TEMP", temp}});
    const std::optional<DWORD> code = removal.waitForExit(ui::Ms(120000));
    details = fixture::readFile(temp + "\\uninstall-details.txt").value_or("");
    for (const std::string& path : untest::pendingDeletions())
        if (path.compare(0, temp.size(), temp) == 0) untest::forgetPendingRename(path);
    fixture::removeTree(temp);
    return code;
}

struct KillPoint {
    const char* name;
    Point (*make)(const Package&);
};

const KillPoint kPoints[] = {
    {"before the uninstaller is placed",
     [](const Package& p) { return killtest::exists(p.app + "\\Data\\b.txt"); }},
    {"after the uninstaller is placed",
     [](const Package& p) { return killtest::exists(p.app + "\\uninstall.exe"); }},
    {"in the middle of the large member",
     [](const Package& p) {
         return killtest::bytesBelow(p.app + "\\Data", 3000 + 5000 + kBigSize / 2);
     }},
    {"after the large member",
     [](const Package& p) { return killtest::exists(p.app + "\\Data\\big.bin"); }},
    {"in the middle of the registry entries",
     [](const Package& p) {
         return killtest::registryItemsBelow(HKEY_CURRENT_USER, p.keyPath, 2);
     }},
    {"after the shortcut",
     [](const Package& p) { return killtest::exists(p.links + "\\Readme.lnk"); }},
};

// A setup.log as a finished run writes it: the nine sections in their order, no journal beside.
void expectFinishedLog(const std::string& app) {
    const std::string log = fixture::readFile(app + "\\setup.log").value_or("");
    std::size_t at = 0;
    for (const char* header :
         {"[COMMON]", "[SHAREDFILES]", "[STDFILES]", "[APPFILES]", "[APPFOLDERS]", "[APPDIR]",
          "[REGENTRY]", "[REGDLLS]", "[RUNAPPS]"}) {
        const std::size_t found = log.find(std::string(header) + "\r\n", at);
        EXPECT_NE(found, std::string::npos) << header << " in order in\n" << log;
        if (found != std::string::npos) at = found;
    }
    EXPECT_FALSE(fixture::fileExists(app + "\\setup.journal"));
}

// Checks what the kill left on disk: every product file whole (old or new, never cut) and a
// setup.log, where there is one, whole.
void expectNothingTorn(const Package& package) {
    for (const auto& [path, content] : package.files) {
        const std::optional<std::string> now = fixture::readFile(path);
        if (!now) continue;
        EXPECT_TRUE(*now == content)
            << path << " holds " << now->size() << " of " << content.size() << " bytes";
    }
    const std::optional<std::string> log = fixture::readFile(package.app + "\\setup.log");
    if (log && !log->empty()) {
        EXPECT_EQ(log->compare(0, 10, "[COMMON]\r\n"), 0) << *log;
        EXPECT_EQ(log->compare(log->size() - 2, 2, "\r\n"), 0) << *log;
        EXPECT_NE(log->find("\r\n[RUNAPPS]\r\n"), std::string::npos) << *log;
    }
}

}  // namespace

// Every point once: killed there, checked, then removed by the uninstaller when setup placed it,
// else by setup again and then the uninstaller. The figures (kills survived, items left) are
// printed for the record.
TEST(KillTrials, SetupKilledAtChosenPointsThenRemoved) {
    const std::string drive = killtest::killDrive();
    if (drive.empty()) GTEST_SKIP() << "no kill drive (PEBRIX_KILL_DRIVE) in this run";
    int survived = 0, trials = 0;
    std::size_t itemsLeft = 0;
    for (const KillPoint& point : kPoints) {
        SCOPED_TRACE(point.name);
        fixture::TestRegKey testKey;
        const std::string trialRoot = drive + "\\trial" + std::to_string(trials);
        fixture::removeTree(trialRoot);
        fixture::makeFolders(trialRoot);
        const Package package(trialRoot, testKey.subKey());
        setuptest::SetupRun run;
        package.configure(run);

        killtest::Inventory places;
        places.folder(trialRoot)
            .registry(HKEY_CURRENT_USER, testKey.subKey())
            .registry(HKEY_LOCAL_MACHINE, setuptest::uninstallKey(run.product()))
            .registry(HKEY_LOCAL_MACHINE, setuptest::userDataKey(run.product()));
        const std::string before = places.snapshot();

        ui::Process setup = run.start();
        const killtest::KillOutcome outcome = killtest::killWhen(setup, point.make(package));
        ASSERT_FALSE(outcome.timedOut) << ui::describeWindows(setup.id());
        EXPECT_TRUE(outcome.killed) << "setup ended before the point";
        ASSERT_TRUE(setup.waitForExit(ui::Ms(20000)).has_value());
        expectNothingTorn(package);

        Removal removal;
        if (fixture::fileExists(package.app + "\\uninstall.exe")) {
            removal.route = "the uninstaller";
        } else {
            removal.route = "setup again, then the uninstaller";
            ui::Process again = run.launch();
            const std::optional<DWORD> code = again.waitForExit(ui::Ms(120000));
            ASSERT_TRUE(code.has_value());
            EXPECT_EQ(*code, 0u);
            expectFinishedLog(package.app);
        }
        std::string details;
        const std::optional<DWORD> removed = removeSilently(package.app, drive + "\\temp", details);
        EXPECT_TRUE(removed.has_value()) << "the uninstaller still runs";
        removal.left = killtest::itemsLeft(before, places.snapshot());

        EXPECT_TRUE(removal.left.empty()) << "left after " << removal.route;
        ++trials;
        if (removal.left.empty()) ++survived;
        itemsLeft += removal.left.size();
        std::string listed;
        for (const std::string& item : removal.left) listed += "\n    " + item;
        std::printf("kill %s; removed by %s (exit %ld): %zu items left%s\n", point.name,
                    removal.route.c_str(), removed ? static_cast<long>(*removed) : -1L,
                    removal.left.size(), listed.c_str());
        if (!details.empty()) std::printf("  the uninstaller's details:\n%s", details.c_str());
        fixture::removeTree(trialRoot);
    }
    std::printf("kill trials: %d of %d survived, %zu items left\n", survived, trials, itemsLeft);
}

// An installed library that another program holds open (reading, and allowing a rename, as a
// loaded library is held) is replaced under rule 3 by a newer member. setup is ended while the
// new content is being written next to it: the library must then still be whole, the old or the
// new, and the next run puts the new one in place.
TEST(KillTrials, FileInUseIsNeverCutWhenTheReplacementIsEnded) {
    const std::string drive = killtest::killDrive();
    if (drive.empty()) GTEST_SKIP() << "no kill drive (PEBRIX_KILL_DRIVE) in this run";
    constexpr std::size_t kNewSize = 40u << 20;
    const std::string installed = bytesOf(4096, 7);
    const std::string member = bytesOf(kNewSize, 8);
    const std::string root = drive + "\\held";
    fixture::removeTree(root);
    const std::string folder = root + "\\app\\Data";
    const std::string held = folder + "\\held.dll";
    fixture::makeFolders(folder);
    fixture::writeFile(held, installed);
    fixture::setOldTime(held);

    setuptest::SetupRun run;
    run.ini()
        .set("SETUP_INFO", "SetupType", "1")
        .set("SETUP_INFO", "DefaultInstallationPath", root + "\\app")
        .line("APPLICATION_FILES", "x,held.dll,%AppDir%\\Data\\held.dll,0,3");
    run.writeZip({{"readme.txt", "Read me first.\r\n"}, {"held.dll", member}});

    {
        HANDLE holder = CreateFileA(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(holder, INVALID_HANDLE_VALUE);
        ui::Process setup = run.start();
        // The member is extracted whole first; the kill comes when half as much again is
        // written in the folder, while the replacement is under way.
        const killtest::KillOutcome outcome = killtest::killWhen(
            setup, killtest::bytesBelow(folder, installed.size() + kNewSize + kNewSize / 2));
        CloseHandle(holder);
        ASSERT_FALSE(outcome.timedOut);
        EXPECT_TRUE(outcome.killed) << "setup got past the point before it was seen";
        ASSERT_TRUE(setup.waitForExit(ui::Ms(20000)).has_value());
    }
    const std::string now = fixture::readFile(held).value_or("");
    EXPECT_TRUE(now == installed || now == member)
        << "the library holds " << now.size() << " bytes, neither the old nor the new";

    // Not held any more, the next run replaces it at once.
    ui::Process again = run.launch();
    const std::optional<DWORD> code = again.waitForExit(ui::Ms(60000));
    ASSERT_TRUE(code.has_value());
    EXPECT_EQ(*code, 0u);
    EXPECT_TRUE(fixture::readFile(held).value_or("") == member);
    EXPECT_EQ(killtest::setupTemporaries(root), std::vector<std::string>{});
    for (const std::string& path : untest::pendingDeletions())
        if (path.compare(0, root.size(), root) == 0) untest::forgetPendingRename(path);
    fixture::removeTree(root);
}

namespace {

// dist/'s files copied into folder: setup as a user starts it from a download.
void copyDist(const std::string& folder) {
    const char* dist = std::getenv("PEBRIX_DIST_DIR");
    ASSERT_NE(dist, nullptr);
    const std::string from = ui::windowsPath(dist);
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((from + "\\*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        ASSERT_TRUE(CopyFileA((from + "\\" + found.cFileName).c_str(),
                              (folder + "\\" + found.cFileName).c_str(), FALSE));
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

std::string machineText(const std::string& root) {
    const product::MachineState s = product::MachineState::read();
    return killtest::Inventory().folder(root).snapshot() + "programs|" + s.programs +
           "commonPrograms|" + s.commonPrograms + "halvane|" + s.halvane + "uninstall|" +
           s.uninstallKeys + "companyUser|" + s.companyUser + "sharedDlls|" + s.sharedDlls +
           "top|" + s.topKeys;
}

}  // namespace

// On demand (--gtest_also_run_disabled_tests; PEBRIX_KILL_TRIALS sets the number, default 24):
// the product's own dist/ installed silently and ended at a random step of its progress bar,
// then removed by its uninstaller, or by setup again and then the uninstaller. Prints the kills
// survived and the items left on the machine.
TEST(KillTrials, DISABLED_RandomKillsOfTheProduct) {
    const std::string drive = killtest::killDrive();
    if (drive.empty()) GTEST_SKIP() << "no kill drive (PEBRIX_KILL_DRIVE) in this run";
    const char* count = std::getenv("PEBRIX_KILL_TRIALS");
    const int trials = count ? std::atoi(count) : 24;
    fixture::TempDir package("killproduct");
    copyDist(package.path());
    const std::string root = drive + "\\product";
    const std::string app = root + "\\Pebrix";
    const std::string target = "/D=" + app;
    fixture::removeTree(root);
    const std::string before = machineText(root);
    std::srand(static_cast<unsigned>(GetTickCount()));
    int survived = 0, noUninstaller = 0;
    std::size_t itemsLeft = 0;
    for (int t = 0; t < trials; ++t) {
        ui::Process setup = ui::Process::start(
            ui::quoteArgument(package.file("setup.exe")) + " /S " + target, package.path());
        // A random step of the bar, as the user sees the installation get on.
        int step = -1;
        const killtest::KillOutcome outcome = killtest::killWhen(setup, [&] {
            for (HWND w : ui::topLevelWindows(setup.id())) {
                try {
                    const ui::Progress bar = ui::progress(w, IDC_PROGRESS);
                    if (bar.high <= 0) continue;
                    if (step < 0) step = std::rand() % (bar.high + 1);
                    return bar.position >= step;
                } catch (const ui::DriverError&) {
                    // Not the Install page, or one that has just closed.
                }
            }
            return false;
        });
        ASSERT_FALSE(outcome.timedOut);
        setup.waitForExit(ui::Ms(20000));
        std::string route = "the uninstaller";
        if (!fixture::fileExists(app + "\\uninstall.exe")) {
            ++noUninstaller;
            route = "setup again, then the uninstaller";
            ui::Process again = ui::Process::start(
                ui::quoteArgument(package.file("setup.exe")) + " /S " + target, package.path());
            again.waitForExit(ui::Ms(120000));
        }
        std::string details;
        if (fixture::fileExists(app + "\\uninstall.exe"))
            removeSilently(app, drive + "\\temp", details);
        const std::vector<std::string> left = killtest::itemsLeft(before, machineText(root));
        if (left.empty()) ++survived;
        itemsLeft += left.size();
        std::printf("kill %d at step %d%s, removed by %s: %zu items left\n", t, step,
                    outcome.killed ? "" : " (setup had ended)", route.c_str(), left.size());
        for (const std::string& item : left) std::printf("    %s\n", item.c_str());
        // The next trial starts from a clean machine.
        fixture::removeTree(root);
        fixture::deleteRegTree(HKEY_CURRENT_USER, "Software\\Halvane Software\\Pebrix");
        fixture::deleteRegTree(HKEY_LOCAL_MACHINE,
                               "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pebrix");
    }
    std::printf(
        "random kills of the product: %d of %d survived, %zu items left, %d before the "
        "uninstaller was placed\n",
        survived, trials, itemsLeft, noUninstaller);
}
