// Starting run-app entries under Wine with a probe program that records how it was started.
#include "SetupConfigFixture.h"

#include "common/RunEntry.h"
#include "setup/config/SetupConfig.h"

#include "common/WinHandles.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

// Uses the folder of the running test program, so the probe must be built beside it. A relative
// name would not do, because ConfigFolder changes the current folder.
std::string probePath() {
    char self[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, self, MAX_PATH);
    std::string path = self;
    return path.substr(0, path.rfind('\\')) + "\\run_entry_probe.exe";
}

// True for folders as well as files, since any valid attributes count.
bool exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Waits for a condition with a deadline instead of a fixed sleep.
template <typename Condition>
bool waitFor(Condition condition, int seconds = 20) {
    // The condition is tested before the clock, so one that already holds returns at once and even
    // a deadline of 0 seconds gets one try. A timeout returns false and leaves the verdict to the
    // calling assertion.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// The three lines the probe writes at start. All fields stay empty when its file is missing or has
// fewer than two line ends.
struct ProbeRecord {
    std::string commandLine;
    std::string show;
    std::string module;
};

ProbeRecord readRecord(const std::string& path) {
    const std::string text = readWholeFile(path);
    ProbeRecord record;
    // With no line end at all, first is npos and first + 1 wraps to 0, so the second search is
    // still well defined and the check below catches both. For "a\nb\nc\n", first is 1 and second
    // is 3, and the module is the one character from 4.
    const std::size_t first = text.find('\n');
    const std::size_t second = text.find('\n', first + 1);
    if (first == std::string::npos || second == std::string::npos) return record;
    record.commandLine = text.substr(0, first);
    record.show = text.substr(first + 1, second - first - 1);
    record.module = text.substr(second + 1, text.find('\n', second + 1) - second - 1);
    return record;
}

// The probe gets its orders through environment variables, which a started program inherits from
// this process. They must therefore be set before run() is called.
class RunEntryStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        out_ = folder_.file("probe.txt");
        // The probe writes these two files, not the folder object. Without tracking them the
        // folder would not be empty at the end and could not be removed.
        folder_.track("probe.txt");
        folder_.track("probe.txt.done");
        SetEnvironmentVariableA("PEBRIX_PROBE_OUT", out_.c_str());
    }
    // The environment lasts for the whole process: a delay or event name left set would also reach
    // the probe of the next test.
    void TearDown() override {
        SetEnvironmentVariableA("PEBRIX_PROBE_OUT", nullptr);
        SetEnvironmentVariableA("PEBRIX_PROBE_GO", nullptr);
        SetEnvironmentVariableA("PEBRIX_PROBE_DELAY_MS", nullptr);
    }
    // Copies the probe to name inside the test folder.
    std::string copyProbe(const std::string& name) {
        // A copy under a known path lets the tests compare the command line and module path
        // exactly. A sub-folder in name must already exist. The check is an EXPECT because an
        // ASSERT cannot be used in a function that returns a value.
        const std::string target = folder_.file(name);
        EXPECT_TRUE(CopyFileA(probePath().c_str(), target.c_str(), FALSE)) << target;
        folder_.track(name);
        return target;
    }

    ConfigFolder folder_;
    std::string out_;
};

TEST_F(RunEntryStartTest, BareProgramPathIsStartedAsPathBlankPathHiddenAndWaitedFor) {
    const std::string probe = copyProbe("probe.exe");
    // The probe ends only after this delay: a run that did not wait would return first.
    SetEnvironmentVariableA("PEBRIX_PROBE_DELAY_MS", "300");
    // Without a comma the entry gives the path twice, as program and as argument text, shows the
    // window with 0 (SW_HIDE) and waits. The ".done" file is checked without waitFor, since run()
    // must have outlasted the probe.
    RunEntry(probe).run();
    EXPECT_TRUE(exists(out_ + ".done"));
    const ProbeRecord record = readRecord(out_);
    EXPECT_EQ(record.commandLine, probe + " " + probe);
    EXPECT_EQ(record.show, "show 0");
}

TEST_F(RunEntryStartTest, NoWaitReturnsAtOnceWithShowCommandAndArguments) {
    const std::string probe = copyProbe("probe.exe");
    const std::string name = "PebrixProbeGo" + std::to_string(GetCurrentProcessId());
    // A manual-reset event, not yet set, created before the probe starts: the probe skips its wait
    // when it cannot open the event. Once set it stays set, so a probe that opens it late still
    // gets through.
    win::Handle go(CreateEventA(nullptr, TRUE, FALSE, name.c_str()));
    ASSERT_TRUE(go.valid());
    // Lets the probe go on every path, so a failed assertion leaves no probe running.
    struct Release {
        // Declared after go and so destroyed before it: the handle is still open when the event is
        // set.
        HANDLE event;
        ~Release() { SetEvent(event); }
    } release{go.get()};
    SetEnvironmentVariableA("PEBRIX_PROBE_GO", name.c_str());
    // The second field is the argument text, the fourth the show command and a 1 in the sixth
    // means no waiting. "third" must not turn up in the command line.
    RunEntry(probe + ",-a -b,third,1,5,1").run();
    // run() is back while the probe still waits for the event.
    ASSERT_TRUE(waitFor([&] { return exists(out_); }));
    EXPECT_FALSE(exists(out_ + ".done"));
    SetEvent(go.get());
    // Also keeps the test from ending, and its folder from being deleted, while the probe is still
    // writing.
    EXPECT_TRUE(waitFor([&] { return exists(out_ + ".done"); }));
    const ProbeRecord record = readRecord(out_);
    EXPECT_EQ(record.commandLine, probe + " -a -b");
    EXPECT_EQ(record.show, "show 1");
}

TEST_F(RunEntryStartTest, PathWithABlankRunsThatFileNotAShorterOne) {
    folder_.makeFolder("with blank");
    const std::string probe = copyProbe("with blank\\probe.exe");
    // Unquoted, "<folder>\with blank\probe.exe" would start "<folder>\with.exe".
    const std::string decoy = copyProbe("with.exe");
    RunEntry(probe + ",-x").run();
    const ProbeRecord record = readRecord(out_);
    // Quotes are put around the program only, not the arguments. The module path comes from the
    // running probe itself, so it shows which of the two files was really started.
    EXPECT_EQ(record.commandLine, "\"" + probe + "\" -x");
    EXPECT_EQ(record.module, probe);
    EXPECT_NE(record.module, decoy);
}

TEST_F(RunEntryStartTest, AMissingProgramUnderAPathWithABlankRunsNothingShorter) {
    folder_.makeFolder("with blank");
    // "<folder>\with blank\probe.exe" does not exist; left to the system's search, the
    // unquoted path would start "<folder>\with.exe" in its place.
    copyProbe("with.exe");
    RunEntry(folder_.file("with blank\\probe.exe") + ",-x").run();
    EXPECT_FALSE(exists(out_)) << readRecord(out_).module;
}

TEST_F(RunEntryStartTest, AProgramThatCannotStartIsSkippedSilently) {
    // Neither call may throw. The absent output file shows that nothing was started in their
    // place.
    RunEntry(folder_.file("missing.exe") + ",x").run();
    RunEntry("").run();
    EXPECT_FALSE(exists(out_));
}

TEST_F(RunEntryStartTest, AfterInstallIsExpandedFieldByFieldWhenItRuns) {
    copyProbe("probe.exe");
    folder_.writeSetup({"[SETUP_INFO]", "DefaultInstallationPath=" + folder_.path(), "[RUNAPPS]",
                        "AfterInstall=%AppDir%\\probe.exe,%Args%"});
    SetupConfig config(folder_.path());
    // Set after loading, so the entry has to be expanded when it runs. The comma tests the order
    // too: expanding before splitting would make "two" the third field and leave " one" as the
    // arguments.
    config.set("Args", "one,two");
    config.runAfterInstall();
    EXPECT_EQ(readRecord(out_).commandLine, folder_.file("probe.exe") + " one,two");
}

}  // namespace
