// The Windows-free half of the common library: error texts, where a path's file name begins,
// spare names, WinInit.Ini text, registry root names, free-space query paths, version comparison,
// the exception carrier, the centring arithmetic and the scaling of 96-dpi lengths.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>

#include "common/Centring.h"
#include "common/DiskSpace.h"
#include "common/DpiScale.h"
#include "common/ErrorCarrier.h"
#include "common/ErrorText.h"
#include "common/FileException.h"
#include "common/FileVersion.h"
#include "common/PathText.h"
#include "common/RegistryRoot.h"
#include "common/RestartText.h"

TEST(FileErrorKindText, EveryKindAndOutsideTheTable) {
    struct Case {
        int kind;
        const char* text;
    } cases[] = {
        {0, "No error occurred"},
        {1, "File not found"},
        {2, "Can not open file"},
        {3, "There was an error in read operation"},
        {4, "There was an error trying to set the file pointer"},
        {5, "The disk is full"},
        {6, "The end of file was reached"},
        {7, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_STREQ(c.text, fileErrorKindText(static_cast<FileErrorKind>(c.kind)));
        EXPECT_STREQ(c.text, FileException("x", static_cast<FileErrorKind>(c.kind)).kindText());
    }
}

TEST(FileException, CopiesKeepPathAndKind) {
    FileException original(std::string("setup.zip"), FileNotFound);
    FileException copy = original;
    EXPECT_EQ("setup.zip", copy.path());
    EXPECT_EQ(1, copy.kind());
}

TEST(ErrorText, ReportFormats) {
    EXPECT_EQ("Couldn't initialize COM, Error 5", winErrorText("Couldn't initialize COM", 5));
    // The code is printed signed, as the report's %d does.
    EXPECT_EQ("RegisterClassEx, Error -2147467259", winErrorText("RegisterClassEx", 0x80004005u));
    EXPECT_EQ("File not found: \"setup.zip\"", fileErrorText(FileNotFound, "setup.zip"));
    // A path is data: format directives in it stay as they are.
    EXPECT_EQ("Can not open file: \"C:\\100%s%d\\Setup.ini\"",
              fileErrorText(FileCannotOpen, "C:\\100%s%d\\Setup.ini"));
}

// Both separators count, the later one wins; in code page 932 a 0x5C byte that ends a character
// (ソ is 83 5C, 表 is 95 5C) is part of the name. Natively the test sets that code page's lead
// bytes; under Wine its second half runs where the prefix's code page is 932 (the test bed's).
TEST(PathText, FileNameStartsAfterTheLastSeparatorOfItsOwn) {
    const std::string so = "\x83\x5c", hyou = "\x95\x5c";
    struct Case {
        std::string path;
        std::size_t start;
        bool doubleByte;  // needs the double-byte code page
    } cases[] = {
        {"C:\\Games\\x.dll", 9, false},
        {"x.dll", 0, false},
        {"", 0, false},
        {"C:\\dir/x", 7, false},
        {"C:/dir\\x", 7, false},
        {"dir\\", 4, false},
        {"C:\\" + so, 3, true},
        {"C:\\" + hyou + "\\" + so + ".txt", 6, true},
        {"C:/" + so + hyou, 3, true},
    };
    pathtext::setLeadByteTest(pathtext::codePage932LeadByte);
    const bool doubleByte = pathtext::isLeadByte(0x83);
    for (const Case& c : cases) {
        if (c.doubleByte && !doubleByte) continue;
        SCOPED_TRACE(c.path);
        EXPECT_EQ(pathtext::fileNameStart(c.path), c.start);
    }
    pathtext::setLeadByteTest(nullptr);
}

// The number replaces the letters "dll" and is padded to three digits, so 3 gives "x.003" and 12
// gives "x.012". Only the part after the last backslash is searched, and an empty result means
// that no spare name can be formed.
TEST(SpareName, ReplacesTheLastDllOfTheFileNameOnly) {
    struct Case {
        const char* destination;
        int number;
        const char* spare;
    } cases[] = {
        {"C:\\Windows\\System\\x.dll", 3, "C:\\Windows\\System\\x.003"},
        {"C:\\Windows\\System\\x.dll", 998, "C:\\Windows\\System\\x.998"},
        {"C:\\App\\dllhost.dll", 1, "C:\\App\\dllhost.001"},  // the last occurrence
        {"C:\\dlls\\x.dll", 1, "C:\\dlls\\x.001"},
        {"x.dll", 12, "x.012"},
        {"C:\\mydll\\readme.txt", 1, ""},  // only the folder has it
        {"C:\\App\\X.DLL", 1, ""},         // the letters are case-sensitive
        {"C:\\dll\\", 1, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.destination);
        EXPECT_EQ(c.spare, spareName(c.destination, c.number));
    }
}

TEST(WinInitText, EntryLine) {
    EXPECT_EQ("C:\\WINDOWS\\SYSTEM\\X.DLL=C:\\TEMP\\X.TMP\r\n",
              winInitEntry("C:\\WINDOWS\\SYSTEM\\X.DLL", "C:\\TEMP\\X.TMP"));
    // An empty destination is written as NUL, which WinInit.Ini takes as an order to delete the
    // source at restart.
    EXPECT_EQ("NUL=C:\\TEMP\\DEL1.TMP\r\n", winInitEntry("", "C:\\TEMP\\DEL1.TMP"));
}

// A new entry goes directly below the first "[Rename]" line, ahead of entries already there. The
// header counts only with this letter case and a carriage return and line feed after it; otherwise
// a new section is added at the end and the old text stays untouched. An unterminated last line
// such as "x=1" is ended first, so that the header starts on a line of its own.
TEST(WinInitText, InsertsAfterTheExactHeaderOrAppendsOne) {
    const std::string e = "NUL=C:\\A\r\n";
    struct Case {
        const char* name;
        std::string before;
        std::string after;
    } cases[] = {
        {"empty file", "", "[Rename]\r\n" + e},
        {"header with entries", "[Rename]\r\nB=C\r\n", "[Rename]\r\n" + e + "B=C\r\n"},
        {"header among sections", "[boot]\r\nx=1\r\n[Rename]\r\nB=C\r\n[z]\r\n",
         "[boot]\r\nx=1\r\n[Rename]\r\n" + e + "B=C\r\n[z]\r\n"},
        {"first of two headers", "[Rename]\r\n[Rename]\r\n", "[Rename]\r\n" + e + "[Rename]\r\n"},
        {"other letter case", "[rename]\r\nB=C\r\n", "[rename]\r\nB=C\r\n[Rename]\r\n" + e},
        {"no carriage return", "[Rename]\nB=C\n", "[Rename]\nB=C\n[Rename]\r\n" + e},
        {"last line without line end", "[boot]\r\nx=1", "[boot]\r\nx=1\r\n[Rename]\r\n" + e},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.after, insertWinInitEntry(c.before, e));
    }
}

// Names must match in full: lower case, a trailing space or the long form of a root gives no value
// rather than a near match.
TEST(RegistryRootNames, ExactNamesOnly) {
    struct Case {
        const char* name;
        std::optional<RegistryRoot> root;
    } cases[] = {
        {"HKCR", RegistryRoot::ClassesRoot},
        {"HKCU", RegistryRoot::CurrentUser},
        {"HKLM", RegistryRoot::LocalMachine},
        {"HKU", RegistryRoot::Users},
        {"hklm", std::nullopt},
        {"HKLM ", std::nullopt},
        {"HKEY_LOCAL_MACHINE", std::nullopt},
        {"HKCC", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.root, parseRegistryRoot(c.name));
        // The way back to a name is tried only for recognised roots, since an empty optional must
        // not be dereferenced.
        if (c.root) {
            EXPECT_STREQ(c.name, registryRootName(*c.root));
        }
    }
}

// A path that starts with a drive letter and colon is cut to that drive's root, gaining the
// backslash if it lacks one, as "c:" does, and keeping the letter's case. Network and relative
// paths have no drive to cut to and come back unchanged.
TEST(DiskSpaceQueryPath, DriveRootOrPathAsItIs) {
    struct Case {
        const char* path;
        const char* query;
    } cases[] = {
        {"D:\\Games\\Pebrix", "D:\\"},
        {"c:", "c:\\"},
        {"C:\\", "C:\\"},
        {"\\\\server\\share\\dir", "\\\\server\\share\\dir"},
        {"relative\\dir", "relative\\dir"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(c.query, diskSpaceQueryPath(c.path));
    }
}

TEST(FileVersionCompare, MostSignificantHalfFirstUnsigned) {
    struct Case {
        FileVersion a, b;
        int expected;
    } cases[] = {
        {{0x00010002, 0x00030004}, {0x00010002, 0x00030004}, 0},
        {{0x00010002, 0xFFFFFFFF}, {0x0001000A, 0x00000000}, -1},  // 1.2.65535.65535 < 1.10
        {{0x0001000A, 0}, {0x00010002, 0x00030004}, 1},
        {{0x00010002, 0x00030004}, {0x00010002, 0x00030005}, -1},
        {{0x80000000, 0}, {0x7FFFFFFF, 0xFFFFFFFF}, 1},  // unsigned, not signed
        {{0, 0x80000000}, {0, 0x7FFFFFFF}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << std::hex << c.a.ms << "." << c.a.ls << " vs " << c.b.ms << "." << c.b.ls);
        EXPECT_EQ(c.expected, compareFileVersions(c.a, c.b));
        // Swapping the operands must flip the sign exactly, so a comparison that is right in only
        // one direction fails here; equal versions stay at 0.
        EXPECT_EQ(-c.expected, compareFileVersions(c.b, c.a));
    }
}

namespace {

void storeThrown(const char* what) {
    try {
        throw std::runtime_error(what);
    } catch (...) {
        carried::storeCurrent();
    }
}

// What rethrowIfPending throws now: its text, or "" for nothing.
std::string rethrown() {
    try {
        carried::rethrowIfPending();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

}  // namespace

TEST(ErrorCarrier, KeepsTheFirstFailureAndHandsItOutOnce) {
    EXPECT_FALSE(carried::pending());
    EXPECT_EQ(rethrown(), "");
    storeThrown("first");
    storeThrown("second");  // a later failure while one waits is the consequence, not the cause
    EXPECT_TRUE(carried::pending());
    EXPECT_EQ(rethrown(), "first");
    EXPECT_FALSE(carried::pending());
    EXPECT_EQ(rethrown(), "");
}

// A modal dialog may run on a worker: its error must come out on that worker, and neither
// thread may see or take the other's.
TEST(ErrorCarrier, EachThreadCarriesItsOwn) {
    storeThrown("interface");
    std::string workerSawPending = "not run", workerGot;
    std::thread worker([&] {
        workerSawPending = carried::pending() ? "yes" : "no";
        storeThrown("worker");
        workerGot = rethrown();
    });
    worker.join();
    EXPECT_EQ(workerSawPending, "no");
    EXPECT_EQ(workerGot, "worker");
    EXPECT_EQ(rethrown(), "interface");
}

TEST(Centring, IntegerMiddleOfTheDesktop) {
    EXPECT_EQ(centredEdge(0, 1024, 481), 271);
    EXPECT_EQ(centredEdge(0, 768, 354), 207);
    EXPECT_EQ(centredEdge(100, 300, 50), 175);
    EXPECT_EQ(centredEdge(0, 100, 301), -100);  // larger than the desktop: C division truncates
}

TEST(DpiScale, RoundsToTheNearestPixelAlikeOnBothSides) {
    struct Case {
        int length, dpi, expected;
    } cases[] = {
        {120, 96, 120},  {260, 96, 260},             // the standard screen keeps every pixel
        {120, 144, 180}, {260, 144, 390},            // 150 %
        {120, 120, 150}, {3, 120, 4},                // 125 %: 3.75
        {3, 144, 5},     {-3, 144, -5},              // 4.5: halves away from zero on both sides
        {-12, 120, -15}, {-48, 144, -72},            // font heights are negative
        {10, 120, 13},   {7, 168, 12},               // 12.5 and 12.25
        {0, 144, 0},     {120, 0, 120},              // no answer from the display: as at 96
        {120, -1, 120},  {20000000, 192, 40000000},  // past 32 bits before the division
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.length) + " at " + std::to_string(c.dpi));
        EXPECT_EQ(dpi::scale(c.length, c.dpi), c.expected);
    }
}

TEST(DpiScale, DialogPicturesGrowNoMoreThanTheirDialog) {
    struct Case {
        const char* what;
        int dpi;
        dpi::Units standard, now;
        int width, height;  // a 120 x 260 picture
    };
    const Case cases[] = {
        {"font grows as the screen does", 144, {6, 13}, {9, 20}, 180, 390},
        {"font grows less across", 144, {7, 13}, {10, 19}, 171, 371},  // 10/7
        {"font grows less down", 120, {6, 13}, {8, 15}, 138, 300},     // 15/13
        {"font grows more: the screen's", 120, {6, 12}, {9, 18}, 150, 325},
        {"96 dpi whatever the units say", 96, {6, 13}, {7, 14}, 120, 260},
        {"units unknown: the screen's", 144, {0, 0}, {10, 19}, 180, 390},
        {"smaller font: smaller picture", 144, {7, 13}, {6, 13}, 103, 223},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const dpi::Scale s = dpi::forDialog(c.dpi, c.standard, c.now);
        EXPECT_EQ(s.apply(120), c.width);
        EXPECT_EQ(s.apply(260), c.height);
    }
}
