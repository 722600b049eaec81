// The installer's end of setup.log: section table, order, repeats and the bytes written.
#include "install/ErrorLog.h"
#include "install/log/InstallLog.h"
#include "install/log/Journal.h"
#include "install/log/LineFile.h"

#include "common/FileException.h"
#include "common/PathText.h"

#include "PlacementTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// render() gives [COMMON] in the order of adding and the other sections newest first, so SOUND\Wav
// stands above SOUND, and SOUND above the folder that holds both. The constructor has already put
// setup.log into [APPFILES] as the oldest entry, which is why it comes out last there although
// nothing below adds it.
TEST(InstallLog, WritesSectionsInFixedOrderNewestFirst) {
    InstallLog log("C:\\Games\\Pebrix", false);
    log.addCommon("Application_Name=Pebrix");
    log.addCommon("1001=Uninstall");
    log.addCommon("1001=Uninstall");  // [COMMON] keeps repeats
    log.add(LogKind::Folder, "C:\\Games\\Pebrix");
    log.add(LogKind::Folder, "C:\\Games\\Pebrix\\SOUND");
    log.add(LogKind::Folder, "C:\\Games\\Pebrix\\SOUND\\Wav");
    log.add(LogKind::File, "C:\\Games\\Pebrix\\Pebrix.exe");
    log.add(LogKind::File, "C:\\Games\\Pebrix\\Pebrix.exe");  // dropped: already in [APPFILES]
    log.add(LogKind::RunApp, "BeforeUninstall=C:\\x.exe");
    // The current category steers the add() calls that follow: under Shared a file goes to
    // [SHAREDFILES] and a folder to [APPFOLDERS], where Application would have sent them to
    // [APPFILES] and [APPDIR].
    log.setCategory(LogCategory::Shared);
    log.add(LogKind::File, "C:\\Games\\Pebrix\\Pebrix.exe");  // same path, other section: kept
    log.add(LogKind::Folder, "C:\\Common\\Shared");
    log.add(LogKind::RegisteredLibrary, "C:\\Common\\Shared\\a.dll");
    log.setCategory(LogCategory::System);
    log.add(LogKind::File, "C:\\Windows\\system32\\b.dll");
    log.add(LogKind::RegistryKey, "HKLM,SOFTWARE\\Halvane");
    log.add(LogKind::RegistryKey, "HKLM,SOFTWARE\\Halvane\\Pebrix");
    log.add(LogKind::RegistryKey, "HKLM,software\\halvane");  // case-sensitive: a new text
    // A shortcut's file shares [APPFILES] with the application's files, but its folder goes to
    // [APPFOLDERS], not [APPDIR]. Both are the newest in their sections and so come out on top.
    log.addAs(LogCategory::Shortcut, LogKind::File, "C:\\Menu\\Pebrix.lnk");
    log.addAs(LogCategory::Shortcut, LogKind::Folder, "C:\\Menu\\Golf");
    EXPECT_EQ(LogCategory::System, log.category()) << "addAs must not change the current category";

    // The order of sections does not follow the order of adding: the [RUNAPPS] line was added
    // before the first shared file and still closes the text.
    const std::string expected =
        "[COMMON]\r\n"
        "Application_Name=Pebrix\r\n"
        "1001=Uninstall\r\n"
        "1001=Uninstall\r\n"
        "[SHAREDFILES]\r\n"
        "C:\\Games\\Pebrix\\Pebrix.exe\r\n"
        "[STDFILES]\r\n"
        "C:\\Windows\\system32\\b.dll\r\n"
        "[APPFILES]\r\n"
        "C:\\Menu\\Pebrix.lnk\r\n"
        "C:\\Games\\Pebrix\\Pebrix.exe\r\n"
        "C:\\Games\\Pebrix\\setup.log\r\n"
        "[APPFOLDERS]\r\n"
        "C:\\Menu\\Golf\r\n"
        "C:\\Common\\Shared\r\n"
        "[APPDIR]\r\n"
        "C:\\Games\\Pebrix\\SOUND\\Wav\r\n"
        "C:\\Games\\Pebrix\\SOUND\r\n"
        "C:\\Games\\Pebrix\r\n"
        "[REGENTRY]\r\n"
        "HKLM,software\\halvane\r\n"
        "HKLM,SOFTWARE\\Halvane\\Pebrix\r\n"
        "HKLM,SOFTWARE\\Halvane\r\n"
        "[REGDLLS]\r\n"
        "C:\\Common\\Shared\\a.dll\r\n"
        "[RUNAPPS]\r\n"
        "BeforeUninstall=C:\\x.exe\r\n";
    EXPECT_EQ(expected, log.render());

    // What is on disk is exactly what render() describes, and writing twice changes nothing.
    TempFolder folder;
    InstallLog onDisk(folder.appDir(), false);
    onDisk.add(LogKind::Folder, "A");
    onDisk.add(LogKind::Folder, "A\\B");
    onDisk.write();
    // The second write() has to replace the file; if it appended, the comparison below would find
    // the text twice.
    onDisk.write();
    EXPECT_EQ(onDisk.render(), readFile(onDisk.targetPath()));
    EXPECT_EQ(folder.appDir() + "\\setup.log", onDisk.targetPath());
}

// A file counted as shared is listed where the removal counts it down: an application file in
// [SHAREDFILES] as well, ahead of its own entry; shared and system files only in their own.
TEST(InstallLog, FileCountedAsSharedIsListedWhereItsCountIsLowered) {
    const std::string kFile = "C:\\Games\\golf.dll";
    // Only an application file that is counted gets two entries. The sections of each case stand
    // in the order in which both the scan and the journal search below expect them.
    const struct {
        LogCategory category;
        bool counted;
        std::vector<InstallLog::Section> listed;
    } cases[] = {
        {LogCategory::Application, true, {InstallLog::SharedFiles, InstallLog::AppFiles}},
        {LogCategory::Application, false, {InstallLog::AppFiles}},
        {LogCategory::Shared, true, {InstallLog::SharedFiles}},
        {LogCategory::System, true, {InstallLog::StdFiles}},
    };
    for (const auto& c : cases) {
        // Announcing the file first must not change what is listed: addFile() alone and
        // aboutToMakeFile() followed by addFile() have to give the same entries, without a second
        // copy.
        for (const bool aboutToMake : {false, true}) {
            TempFolder folder;
            InstallLog log(folder.appDir(), false);
            // The journal has to be switched on before the file is announced or added, since the
            // search below expects both entries in it.
            log.keepJournal();
            log.setCategory(c.category);
            if (aboutToMake) log.aboutToMakeFile(kFile, c.counted);
            log.addFile(kFile, c.counted);
            std::vector<InstallLog::Section> listed;
            for (InstallLog::Section s :
                 {InstallLog::SharedFiles, InstallLog::StdFiles, InstallLog::AppFiles})
                for (const std::string& entry : log.entries(s))
                    if (entry == kFile) listed.push_back(s);
            // Every match in the three sections was collected, so equality also rules out an entry
            // in a wrong section and one listed twice.
            EXPECT_EQ(c.listed, listed) << static_cast<int>(c.category) << " " << c.counted;
            // The journal lists it in the same order, the shared entry first.
            const std::string journaled = readFile(journal::pathFor(log.targetPath()));
            // Each search starts where the one before it matched, so finding the [APPFILES] line
            // proves that it comes after the [SHAREDFILES] line. Once a search fails, the position
            // is npos and the later ones fail too.
            std::size_t at = 0;
            for (InstallLog::Section s : c.listed) {
                const std::string header = InstallLog::header(s);
                // Journal lines carry the section name without brackets: "[SHAREDFILES]" has 13
                // characters, and the 11 from index 1 are "SHAREDFILES".
                at = journaled.find(journal::line(header.substr(1, header.size() - 2), kFile), at);
                EXPECT_NE(std::string::npos, at) << header << " in\n" << journaled;
            }
        }
    }
}

// The separator is added only when the folder does not already end in one; an empty folder still
// gets it, which gives "\setup.log".
TEST(InstallLog, TargetPathAndFirstEntry) {
    struct Case {
        const char* appDir;
        const char* target;
    } cases[] = {
        {"C:\\Games", "C:\\Games\\setup.log"},
        {"C:\\Games\\", "C:\\Games\\setup.log"},
        {"", "\\setup.log"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.appDir);
        InstallLog log(c.appDir, false);
        EXPECT_EQ(c.target, log.targetPath());
        // A later addition of the log's own path is a repeat: setup.log stays the last line.
        log.add(LogKind::File, "C:\\Games\\Pebrix.exe");
        log.add(LogKind::File, c.target);
        // Two entries are left, the log's own path from the constructor and Pebrix.exe. entries()
        // holds them oldest first, the reverse of render(), so the front entry here is the last
        // line of the written section.
        ASSERT_EQ(2u, log.entries(InstallLog::AppFiles).size());
        EXPECT_EQ(c.target, log.entries(InstallLog::AppFiles).front());
    }
}

// Files are spread over three sections by category, with Shortcut joining Application, while for
// folders only Application goes to [APPDIR]. The values 3 and 8 stand for no listed category or
// kind, and SectionCount is the answer for "no section".
TEST(InstallLog, SectionTable) {
    using C = LogCategory;
    using K = LogKind;
    struct Case {
        C category;
        K kind;
        InstallLog::Section section;
    } cases[] = {
        {C::Application, K::File, InstallLog::AppFiles},
        {C::Shortcut, K::File, InstallLog::AppFiles},
        {C::System, K::File, InstallLog::StdFiles},
        {C::Shared, K::File, InstallLog::SharedFiles},
        {C::Application, K::Folder, InstallLog::AppDir},
        {C::System, K::Folder, InstallLog::AppFolders},
        {C::Shared, K::Folder, InstallLog::AppFolders},
        {C::Shortcut, K::Folder, InstallLog::AppFolders},
        {C::Shortcut, K::RegisteredLibrary, InstallLog::RegDlls},
        {C::System, K::RegistryKey, InstallLog::RegEntry},
        {C::Shared, K::RunApp, InstallLog::RunApps},
        {static_cast<C>(3), K::File, InstallLog::SectionCount},
        {C::Application, static_cast<K>(8), InstallLog::SectionCount},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "category " << static_cast<int>(c.category) << " kind "
                                        << static_cast<int>(c.kind));
        EXPECT_EQ(c.section, InstallLog::sectionFor(c.category, c.kind));
    }
    // An unlisted combination adds nothing anywhere.
    InstallLog log("C:\\A", false);
    // Comparing the whole rendered text covers all sections at once, so the entry cannot slip into
    // one that the test forgot to look at.
    const std::string before = log.render();
    log.addAs(static_cast<C>(3), K::File, "x");
    EXPECT_EQ(before, log.render());
}

TEST(InstallLog, ImitationRecordsAndWritesNothing) {
    TempFolder folder;
    // With true as second argument the log only imitates: setCategory() leaves Application in
    // force, [APPFILES] lacks even the setup.log entry a real log starts with, and render() gives
    // no headers. targetPath() still answers, so the test can check that no file was made.
    InstallLog log(folder.appDir(), true);
    log.addCommon("Application_Name=Pebrix");
    log.add(LogKind::File, "C:\\x");
    log.setCategory(LogCategory::System);
    EXPECT_EQ(LogCategory::Application, log.category());
    EXPECT_TRUE(log.entries(InstallLog::AppFiles).empty());
    EXPECT_EQ("", log.render());
    log.write();
    EXPECT_FALSE(fileExists(log.targetPath()));
}

// A link planted where the log's temporary used to be made (its fixed name beside setup.log) is
// neither written through nor moved into the log's place.
TEST(InstallLog, APlantedLinkBesideTheLogIsNeverWrittenThrough) {
    TempFolder folder;
    const std::string victim = folder.path() + kSep + "victim.txt";
    writeFile(victim, "keep me");
    InstallLog log(folder.appDir(), false);
    // "setup.log" has 9 characters; cutting them off leaves the folder with its separator, ready
    // for the planted name.
    const std::string planted = log.targetPath().substr(0, log.targetPath().size() - 9) +
                                "~stsetup.log.tmp";  // targetPath ends in "setup.log"
    // A hard link is a second name for the same data, so anything written to the planted name
    // would show up in victim.txt.
    std::filesystem::create_hard_link(victim, planted);
    log.add(LogKind::File, "C:\\x");
    log.write();
    EXPECT_EQ("keep me", readFile(victim));
    // The planted name must still exist with its old bytes: had it been renamed into the log's
    // place, it would be gone from here.
    EXPECT_EQ("keep me", readFile(planted));
    EXPECT_EQ(log.render(), readFile(log.targetPath()));
    // Nothing else of the log's is left beside it.
    std::size_t names = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++names;
    }
    // A temporary left behind by write() would make this four.
    EXPECT_EQ(3u, names) << "victim, planted link and setup.log";
}

// A log that cannot be created or replaced is no full disk: the report says it cannot be opened.
TEST(InstallLog, TargetThatCannotBeCreatedOrReplacedIsReportedAsSuch) {
    TempFolder folder;
    // The parent does not exist in the fresh temporary folder, so creating the log there has to
    // fail.
    const std::string missing = folder.path() + kSep + "no such folder" + kSep + "x";
    InstallLog log(missing, false);
    try {
        log.write();
        FAIL() << "write() into a missing folder succeeded";
    } catch (const FileException& e) {
        EXPECT_EQ(FileCannotOpen, e.kind());
        // The exception names the log itself, not a temporary that write() may have used on the
        // way.
        EXPECT_EQ(missing + "\\setup.log", e.path());
    }

    // A folder standing where the file goes, written in place and through a replacing temporary.
    const std::string standing = folder.path() + kSep + "standing";
    std::filesystem::create_directory(standing);
    for (LineFile::Mode mode : {LineFile::Mode::InPlace, LineFile::Mode::ReplaceWhenClosed}) {
        SCOPED_TRACE(mode == LineFile::Mode::InPlace ? "in place" : "replaced when closed");
        try {
            // The failure may come from the constructor, from writeLine() or only from close(),
            // when a temporary is to take the target's place, so all three stand inside the try.
            LineFile file(standing, mode);
            file.writeLine("x");
            file.close();
            FAIL() << "a file was written over a folder";
        } catch (const FileException& e) {
            EXPECT_EQ(FileCannotOpen, e.kind());
            EXPECT_EQ(standing, e.path());
        }
        // The failed replacement must leave the folder standing, neither deleted nor moved aside.
        EXPECT_TRUE(std::filesystem::is_directory(standing));
    }
}

// The log beside a target that ends in ソ (83 5C in code page 932) lies in that folder.
TEST(InstallLog, TargetEndingInADoubleByteCharacterGetsItsSeparator) {
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    // The two checks run only where the lead byte test just set takes effect; elsewhere 0x83 is an
    // ordinary byte and the case does not arise.
    if (pathtext::isLeadByte(0x83)) {
        // The last byte, 5C, has the value of a backslash but is the second half of the character.
        // Taken for a separator, it would yield a path without one before setup.log. The next line
        // has a real separator after the character, which must not be doubled.
        EXPECT_EQ(InstallLog("C:\\\x83\x5C", true).targetPath(), "C:\\\x83\x5C\\setup.log");
        EXPECT_EQ(InstallLog("C:\\\x83\x5C\\", true).targetPath(), "C:\\\x83\x5C\\setup.log");
    }
    // The lead byte test outlives the logs made here, so it is reset for the tests that follow.
    // The checks above are EXPECTs, which do not return early and skip this.
    pathtext::setLeadByteTest(nullptr);
}

TEST(ErrorLog, WritesCollectedTextsAndRecordsItself) {
    TempFolder folder;
    const std::string appDir = folder.appDir();
    InstallLog log(appDir, false);
    // Starting from System shows that the error log's entry does not depend on the current
    // category: it must still land in [APPFILES], not [STDFILES].
    log.setCategory(LogCategory::System);

    {
        ErrorLog none(appDir, log);
        none.write();
        EXPECT_FALSE(fileExists(none.path()));
        // The one entry is setup.log's own.
        EXPECT_EQ(1u, log.entries(InstallLog::AppFiles).size()) << "an empty error log is recorded";
    }

    ErrorLog errors(appDir, log);
    EXPECT_EQ(appDir + "\\error.log", errors.path());
    errors.add("Can't create key HKLM,SOFTWARE\\A");
    // The two-argument form joins its parts into one line, and each text ends in CRLF in the file,
    // oldest first.
    errors.add("Can't create shortcut ", "C:\\Menu\\x.lnk");
    errors.write();
    EXPECT_EQ("Can't create key HKLM,SOFTWARE\\A\r\nCan't create shortcut C:\\Menu\\x.lnk\r\n",
              readFile(errors.path()));
    EXPECT_TRUE(errors.texts().empty());
    // Unlike addAs(), writing the error log leaves the current category changed, to Application.
    EXPECT_EQ(LogCategory::Application, log.category());
    const auto& files = log.entries(InstallLog::AppFiles);
    ASSERT_EQ(2u, files.size());
    EXPECT_EQ(errors.path(), files.back());

    // The written [APPFILES] ends with setup.log, error.log directly before it.
    const std::string text = log.render();
    // error.log was added after setup.log, so newest first puts it directly above. Including the
    // next header in the search proves that nothing follows setup.log.
    EXPECT_NE(std::string::npos, text.find("[APPFILES]\r\n" + errors.path() + "\r\n" +
                                           log.targetPath() + "\r\n[APPFOLDERS]"));

    // ErrorLog adds its backslash without looking at how the folder ends, whereas InstallLog
    // leaves out a second one.
    ErrorLog doubled(appDir + "\\", log);
    EXPECT_EQ(appDir + "\\\\error.log", doubled.path());

    ErrorLog unwritable(folder.path() + kSep + "missing" + kSep + "x", log);
    // One text is needed to provoke the failure, since write() on an empty error log does not
    // touch the disk.
    unwritable.add("x");
    try {
        unwritable.write();
        FAIL() << "error.log in a missing folder was reported as written";
    } catch (const FileException& e) {
        EXPECT_EQ(FileCannotOpen, e.kind());
        EXPECT_EQ(unwritable.path(), e.path());
    }
}

}  // namespace
