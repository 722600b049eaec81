// Shell links and Internet shortcuts written through the shell's COM objects, read back through
// IShellLinkA and as text.
#include "TestSetup.h"

#include "install/ErrorLog.h"
#include "common/WorkerProgress.h"
#include "install/ShortcutRecordHandler.h"
#include "install/log/InstallLog.h"

#include <gtest/gtest.h>

#include <objbase.h>
#include <shlobj.h>

#include <memory>
#include <string>
#include <vector>

using namespace regtest;
using Texts = std::vector<std::string>;

namespace {

const std::string kIni = crlf({"[GENERAL_INFO]", "ProductName=Shortcut Test", "[SETUP_INFO]",
                               "DefaultInstallationPath=C:\\PebrixShortcutTest"});

// Filled by loadLink(). A link that cannot be loaded comes back with these defaults: empty texts
// and -1, which matches no icon index or show command the tests expect.
struct LinkContents {
    std::string path, arguments, workingFolder, iconFile;
    int iconIndex = -1;
    int showCommand = -1;  // from the file's header: Wine's link loader does not restore it
};

// The show command as the file stores it: the 32-bit field at offset 0x3C of the link header.
int showCommandInFile(const std::string& file) {
    const std::string bytes = readFile(file);
    // 0x40 is the offset 0x3C plus the four bytes of the field, so every byte read below exists. A
    // file that cannot be read gives empty text and ends here with -1 too.
    if (bytes.size() < 0x40) return -1;
    // Read as unsigned, because a plain char of 0x80 or more would be sign-extended and spoil the
    // bytes above it.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + 0x3C);
    // Lowest byte first: 03 00 00 00 gives 3, which is SW_SHOWMAXIMIZED.
    return static_cast<int>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
}

// Loads a saved .lnk through the same shell object that wrote it, as another program would.
LinkContents loadLink(const std::string& file) {
    LinkContents c;
    IShellLinkA* link = nullptr;
    // COM must already be initialised on this thread, which SetUp() does. Failures here are
    // reported with ADD_FAILURE, since the ASSERT macros cannot be used in a function that returns
    // a value.
    if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link)))) {
        ADD_FAILURE() << "no shell link object";
        return c;
    }
    IPersistFile* persist = nullptr;
    // The result is not looked at here: when the call fails, persist stays null and the test
    // before Load catches it.
    link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist));
    // IPersistFile takes wide paths only, while the tests build theirs in the ANSI code page.
    WCHAR wide[MAX_PATH];
    ::MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
    if (persist == nullptr || FAILED(persist->Load(wide, STGM_READ))) {
        ADD_FAILURE() << "cannot load " << file;
    } else {
        char text[MAX_PATH * 2] = "";
        link->GetPath(text, sizeof text, nullptr, SLGP_RAWPATH);
        c.path = text;
        // Emptied before each getter, so one that writes nothing yields an empty field and not the
        // text of the field before it.
        text[0] = 0;
        link->GetArguments(text, sizeof text);
        c.arguments = text;
        text[0] = 0;
        link->GetWorkingDirectory(text, sizeof text);
        c.workingFolder = text;
        text[0] = 0;
        link->GetIconLocation(text, sizeof text, &c.iconIndex);
        c.iconFile = text;
        c.showCommand = showCommandInFile(file);
    }
    // Each interface pointer holds its own reference, so both are released, on the failure path as
    // well.
    if (persist) persist->Release();
    link->Release();
    return c;
}

class Shortcuts : public ::testing::Test {
protected:
    void SetUp() override {
        // SUCCEEDED also accepts S_FALSE, which CoInitialize returns when the thread was
        // initialised before.
        ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
        // The order matters from here on: the configuration supplies the folder for both logs, the
        // error log is built on the install log, and the handler uses both logs and the expander.
        setup_ = std::make_unique<TestSetup>("shortcut", kIni, &zip_);
        log_ = std::make_unique<InstallLog>(setup_->config().appDir(), false);
        log_->setCategory(LogCategory::System);  // where the pass stands when it reaches shortcuts
        errors_ = std::make_unique<ErrorLog>(setup_->config().appDir(), *log_);
        // The null stands for the status display, so these tests run without one; ShortcutStatus
        // covers the other case.
        handler_ =
            std::make_unique<ShortcutRecordHandler>(*log_, *errors_, nullptr, setup_->expander());
        dir_ = setup_->folder().path();
        // A Windows program every prefix has, as a link target.
        char windows[MAX_PATH];
        ::GetWindowsDirectoryA(windows, MAX_PATH);
        notepad_ = std::string(windows) + "\\notepad.exe";
    }
    void TearDown() override {
        // Torn down in the reverse of SetUp(): the handler goes before the logs it was given, and
        // before setup_, whose configuration the expander reaches through a captured pointer. COM
        // is closed last.
        handler_.reset();
        errors_.reset();
        log_.reset();
        setup_.reset();
        ::CoUninitialize();
    }

    const Texts& files() const { return log_->entries(InstallLog::AppFiles); }
    const Texts& folders() const { return log_->entries(InstallLog::AppFolders); }
    const Texts& errors() const { return errors_->texts(); }

    // An archive without members is enough here, because the tests call the handler directly and
    // unpack nothing.
    std::string zip_ = storedZip({});
    std::unique_ptr<TestSetup> setup_;
    std::unique_ptr<InstallLog> log_;
    std::unique_ptr<ErrorLog> errors_;
    std::unique_ptr<ShortcutRecordHandler> handler_;
    std::string dir_, notepad_;
};

TEST_F(Shortcuts, ShellLinkCarriesEveryGivenField) {
    setup_->config().set("Target", notepad_);
    // The fields in order: type, link path without extension, target, arguments, icon file, icon
    // index, show command, working folder. The target is given as %Target%, so the test also
    // proves that fields go through the expander.
    handler_->process("shortcut," + dir_ + "\\Golf,%Target%,-course 1," + notepad_ + ",2,3," +
                      dir_);
    const std::string file = dir_ + "\\Golf.lnk";
    ASSERT_TRUE(fileExists(file));
    const LinkContents c = loadLink(file);
    // Paths are compared without regard to case, as Windows treats them; the arguments must match
    // exactly.
    EXPECT_STRCASEEQ(c.path.c_str(), notepad_.c_str());
    EXPECT_EQ(c.arguments, "-course 1");
    EXPECT_STRCASEEQ(c.iconFile.c_str(), notepad_.c_str());
    EXPECT_EQ(c.iconIndex, 2);
    EXPECT_EQ(c.showCommand, SW_SHOWMAXIMIZED);
    EXPECT_STRCASEEQ(c.workingFolder.c_str(), dir_.c_str());
    // The log's own path heads this list even when no shortcut has been made, so the link comes
    // second.
    EXPECT_EQ(files(), (Texts{log_->targetPath(), file})) << "recorded with the application files";
    EXPECT_TRUE(errors().empty());
}

TEST_F(Shortcuts, LinkWithOnlyATargetLeavesTheRestUnset) {
    // The record stops after the target. The absent fields must read back as empty, and the show
    // command as SW_SHOWNORMAL, not 0, which would be SW_HIDE.
    handler_->process("s," + dir_ + "\\Plain," + notepad_);
    const LinkContents c = loadLink(dir_ + "\\Plain.lnk");
    EXPECT_STRCASEEQ(c.path.c_str(), notepad_.c_str());
    EXPECT_EQ(c.arguments, "");
    EXPECT_EQ(c.workingFolder, "");
    EXPECT_EQ(c.iconFile, "");
    EXPECT_EQ(c.showCommand, SW_SHOWNORMAL);
    EXPECT_TRUE(errors().empty());
}

TEST_F(Shortcuts, LinkPathIsTakenAsGivenPlusItsExtension) {
    // The extension is appended even to a path that already ends in it, so a record should name
    // the link without .lnk.
    handler_->process("s," + dir_ + "\\Twice.lnk," + notepad_);
    EXPECT_TRUE(fileExists(dir_ + "\\Twice.lnk.lnk"));
    EXPECT_FALSE(fileExists(dir_ + "\\Twice.lnk"));
}

TEST_F(Shortcuts, ProgramFolderThreeLevelsDeepRecordsEveryCreatedLevel) {
    ::CreateDirectoryA((dir_ + "\\Menu").c_str(), nullptr);  // an existing level is not recorded
    // Menu exists, so three levels are created: Games, Golf and Sub. They are expected in the log
    // outermost first.
    handler_->process("s," + dir_ + "\\Menu\\Games\\Golf\\Sub\\Play," + notepad_);
    EXPECT_TRUE(fileExists(dir_ + "\\Menu\\Games\\Golf\\Sub\\Play.lnk"));
    EXPECT_EQ(folders(), (Texts{dir_ + "\\Menu\\Games", dir_ + "\\Menu\\Games\\Golf",
                                dir_ + "\\Menu\\Games\\Golf\\Sub"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Shortcuts, InternetShortcutIsAUrlFile) {
    // The address ends at the next comma, and the further fields cause no error. Types i and w
    // both produce a .url file.
    handler_->process("i," + dir_ + "\\Site,http://golf.example.org/,ignored,fields");
    handler_->process("w," + dir_ + "\\Bare,www.example.org");
    const std::string text = readFile(dir_ + "\\Site.url");
    EXPECT_NE(text.find("[InternetShortcut]"), std::string::npos) << text;
    EXPECT_NE(text.find("URL=http://golf.example.org/"), std::string::npos) << text;
    // The default-protocol flag asks Windows to complete a bare host; Wine keeps it as given.
    const std::string bare = readFile(dir_ + "\\Bare.url");
    EXPECT_NE(bare.find("www.example.org"), std::string::npos) << bare;
    EXPECT_EQ(files(), (Texts{log_->targetPath(), dir_ + "\\Site.url", dir_ + "\\Bare.url"}));
    EXPECT_TRUE(errors().empty());
}

TEST_F(Shortcuts, FailuresGiveTheirErrorTexts) {
    // One record per row with the texts it must add. The S row shows that types are
    // case-sensitive. The "," row has neither type nor path and reports the path, so the path is
    // checked first; %Nothing% expands to nothing and counts as an empty path.
    const struct {
        std::string record;
        Texts errors;
    } cases[] = {
        {"S," + dir_ + "\\Upper," + notepad_, {"Unknown link type:S"}},
        {"x," + dir_ + "\\Other," + notepad_, {"Unknown link type:x"}},
        {",", {"bad format Shortcut record:link path is empty"}},
        {"s,", {"bad format Shortcut record:link path is empty"}},
        {"s,%Nothing%", {"bad format Shortcut record:link path is empty"}},
        // A drive that does not exist: the folder fails, the save is tried all the same.
        {"s,Q:\\Nowhere\\Link," + notepad_,
         {"can't make dir for shortcut:Q:\\Nowhere", "can't save shortcut:Q:\\Nowhere\\Link.lnk"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // One error log serves all rows, so only the entries added after this count belong to the
        // current record.
        const std::size_t before = errors().size();
        handler_->process(c.record);
        // Fatal on purpose: the range built in the next check is valid only if the log has not
        // shrunk below the earlier count.
        ASSERT_EQ(errors().size(), before + c.errors.size());
        EXPECT_EQ(Texts(errors().begin() + static_cast<long>(before), errors().end()), c.errors);
    }
    EXPECT_FALSE(fileExists(dir_ + "\\Upper.lnk"));
    EXPECT_EQ(files(), Texts{log_->targetPath()}) << "nothing saved, nothing recorded";
}

// Keeps the status lines it is told, for the handler's own status.
class StatusRecorder : public WorkerProgress {
public:
    void setRange(long) override {}
    void advance() override {}
    // Stores a copy, so the lines can still be checked after the handler is gone.
    void setStatus(const std::string& text) override { lines.push_back(text); }
    void stageDone(unsigned) override {}
    void done() override {}
    Texts lines;
};

TEST(ShortcutStatus, HandlerShowsItsStatusWhileItLives) {
    std::string zip = storedZip({});
    TestSetup setup("shortcut-status", kIni, &zip);
    InstallLog log(setup.config().appDir(), false);
    ErrorLog errors(setup.config().appDir(), log);
    StatusRecorder status;
    {
        // The constructor shows the status and the destructor clears it with an empty text. The
        // inner block ends the handler's life before the second check, while status, which it
        // points to, lives on.
        ShortcutRecordHandler handler(log, errors, &status, setup.expander());
        EXPECT_EQ(status.lines, Texts{"Create shortcuts"});
    }
    EXPECT_EQ(status.lines, (Texts{"Create shortcuts", ""}));
}

}  // namespace
