// Drives the demo dialog through every part of the UI driver and checks the effects the demo
// shows in its own controls.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "TestFiles.h"
#include "UiDriver.h"
#include "uidriver_demo_ids.h"

namespace {

using namespace std::chrono_literals;

// Tests that need the dialog start their own Demo, which launches the program and waits for the
// window with this caption. They then act through ui calls that name controls by id, and read the
// outcome from other controls of the same dialog, where the demo echoes what it was told. Actions
// that are only posted or typed are followed by a wait; clickButton is handled on return, so its
// effect is read directly. A number passed as argument comes back as the exit code, which shows
// that the program ended by itself.
const char* const kCaption = "UI driver demo";

std::string demoPath() { return ui::buildPath("tests/support/uidriver_demo.exe"); }

// One running demo and its dialog; the Process kills it if a test fails half-way.
struct Demo {
    // Declared before dialog and initialised first, because the constructor body needs the process
    // id to look for the window.
    ui::Process process;
    HWND dialog = nullptr;

    // The arguments follow the quoted path as they stand, so a caller passing one with spaces must
    // quote it. The dialog stays null if it does not appear in time; each test asserts on it,
    // since a fatal assertion cannot be used in a constructor.
    explicit Demo(const std::string& arguments = "", const std::string& folder = "",
                  const ui::Environment& env = {})
        : process(
              ui::Process::start(ui::quoteArgument(demoPath()) + " " + arguments, folder, env)) {
        dialog = ui::waitForDialog(kCaption, process.id());
    }
};

// Measured with the steady clock, so a change of the system time cannot upset the limits compared
// with it.
std::chrono::milliseconds since(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start);
}

TEST(UiDriverProcess, PassesFolderAndEnvironmentAndReturnsTheExitCode) {
    // Declared before the demo and so destroyed after it: even when an assertion ends the test
    // early, the program working in this folder is ended first.
    fixture::TempDir folder("uidriver");
    Demo demo("42", folder.path(), {{"PEBRIX_DEMO_GREETING", "hello from the test"}});
    ASSERT_NE(demo.dialog, nullptr) << ui::describeWindows(demo.process.id());
    EXPECT_EQ(ui::controlText(demo.dialog, IDC_GREETING), "hello from the test");
    EXPECT_EQ(ui::controlText(demo.dialog, IDC_FOLDER), folder.path());
    EXPECT_TRUE(demo.process.running());
    // An empty optional keeps "not ended yet" apart from every real exit code, 0 included.
    EXPECT_FALSE(demo.process.waitForExit(50ms).has_value()) << "still running: no exit code yet";

    ui::closeWindow(demo.dialog);
    EXPECT_TRUE(ui::waitForWindowGone(demo.dialog));
    EXPECT_EQ(demo.process.waitForExit(), std::optional<DWORD>(42));
}

// The child's id and window are kept outside the inner block because they are checked after the
// Demo in it has been destroyed.
TEST(UiDriverProcess, EndingTheProcessObjectEndsWhatTheProgramStarted) {
    DWORD childId = 0;
    HWND childDialog = nullptr;
    {
        Demo demo("--spawn-child");
        ASSERT_NE(demo.dialog, nullptr);
        // Searched for without a process id: the child runs under an id of its own, which is only
        // learned from its window.
        childDialog = ui::waitForDialog("UI driver demo child");
        ASSERT_NE(childDialog, nullptr) << ui::describeWindows(demo.process.id());
        childId = ui::windowProcessId(childDialog);
        std::vector<DWORD> tree = demo.process.treeIds();
        EXPECT_NE(std::find(tree.begin(), tree.end(), demo.process.id()), tree.end());
        std::string ids;
        for (DWORD id : tree) ids += std::to_string(id) + " ";
        EXPECT_NE(std::find(tree.begin(), tree.end(), childId), tree.end())
            << "child " << childId << " parent " << demo.process.id() << " tree " << ids;
    }
    // If the child has already gone, opening it can fail, and that is as good as a finished wait.
    // Otherwise the handle is signalled once the process ends.
    HANDLE child = OpenProcess(SYNCHRONIZE, FALSE, childId);
    if (child) {
        EXPECT_EQ(WaitForSingleObject(child, 5000), WAIT_OBJECT_0) << "child outlived its starter";
        CloseHandle(child);
    }
    EXPECT_TRUE(ui::waitForWindowGone(childDialog, 5s));
}

// A program that does not end is killed with what each of its threads was doing in the message:
// the debugger's backtraces of that process's threads, through the system's functions into the
// program's own code (named by module and offset: the shipped build carries no line tables).
TEST(UiDriverProcess, StacksShowWhereEachThreadOfTheProgramIs) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    const std::string stacks = demo.process.stacks();
    EXPECT_NE(stacks.find("Backtrace"), std::string::npos) << stacks;
    EXPECT_NE(stacks.find("DialogBoxParamA"), std::string::npos) << stacks;
    EXPECT_NE(stacks.find("in uidriver_demo"), std::string::npos) << stacks;
    EXPECT_EQ(stacks.find("did not finish"), std::string::npos) << stacks;
    EXPECT_TRUE(demo.process.running()) << "the debugger lets the process go again";

    ui::closeWindow(demo.dialog);
    ASSERT_TRUE(demo.process.waitForExit().has_value());
    // An ended program still gets a text in place of backtraces, not an exception, so a failure
    // message can include it without checking first.
    EXPECT_NE(demo.process.stacks().find("has ended"), std::string::npos);
}

TEST(UiDriverProcess, StartingAMissingProgramThrows) {
    EXPECT_THROW(ui::Process::start("Z:\\no\\such\\program.exe"), ui::DriverError);
}

TEST(UiDriverProcess, QuotesArgumentsAsTheRuntimeReadsThem) {
    // An empty argument needs quotes or it would vanish from the command line. A backslash is
    // doubled only where a quote follows: a\b stays as it is, but the last one in "C:\dir with
    // space\" would otherwise escape the closing quote and run the argument on.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"plain", "plain"},
                 {"", "\"\""},
                 {"two words", "\"two words\""},
                 {"say \"hi\"", "\"say \\\"hi\\\"\""},
                 {"C:\\dir with space\\", "\"C:\\dir with space\\\\\""},
                 {"a\\b", "a\\b"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(ui::quoteArgument(c.in), c.out);
    }
    // A Unix path is reached through Wine's drive Z:, with its slashes turned round; a path that
    // already has a drive letter is left alone.
    EXPECT_EQ(ui::windowsPath("/work/build"), "Z:\\work\\build");
    EXPECT_EQ(ui::windowsPath("C:\\x"), "C:\\x");
}

TEST(UiDriverWindows, FindsListsAndDescribesTheProgramsWindows) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    DWORD pid = demo.process.id();

    ui::WindowQuery part;
    part.caption = "driver";
    part.captionContains = true;
    part.processId = pid;
    EXPECT_EQ(ui::findWindow(part), demo.dialog);
    // The caption is right but the process is the test's own, so null shows that a window must
    // meet all the conditions of a query together.
    ui::WindowQuery otherProcess;
    otherProcess.caption = kCaption;
    otherProcess.processId = GetCurrentProcessId();
    EXPECT_EQ(ui::findWindow(otherProcess), nullptr);

    std::vector<HWND> windows = ui::topLevelWindows(pid);
    EXPECT_NE(std::find(windows.begin(), windows.end(), demo.dialog), windows.end());
    std::string description = ui::describeWindows(pid);
    EXPECT_NE(description.find("\"UI driver demo\""), std::string::npos) << description;
    EXPECT_NE(description.find("id 1002 [Button] \"&Copy\""), std::string::npos) << description;
    // This control is hidden, yet it is described with its text, which helps when a failure is
    // about something not shown.
    EXPECT_NE(description.find("id 1011 [Static] \"secret\""), std::string::npos) << description;

    // A wait that cannot succeed ends at its time-out, not later; one that holds ends at once.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ui::waitForDialog("No such dialog", pid, 200ms), nullptr);
    EXPECT_LT(since(start), 600ms);
    start = std::chrono::steady_clock::now();
    // Both conditions hold already. If either wait slept through its 5 seconds, or even a good
    // part of one, the 100 ms limit below would show it.
    EXPECT_TRUE(ui::waitForWindowText(demo.dialog, kCaption, 5s));
    EXPECT_TRUE(ui::waitForVisible(demo.dialog, IDC_HIDDEN, false, 5s));
    EXPECT_LT(since(start), 100ms);
    EXPECT_TRUE(ui::waitForIdle(demo.dialog));
}

TEST(UiDriverControls, ReadsAndOperatesControlsById) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    HWND d = demo.dialog;

    ui::setEditText(d, IDC_EDIT, "copied text");
    EXPECT_EQ(ui::controlText(d, IDC_EDIT), "copied text");
    // The count is exactly 1, so setting the text reaches the program as one change, not as one
    // for clearing and another for filling.
    EXPECT_EQ(ui::controlText(d, IDC_CHANGES), "1") << "the program sees EN_CHANGE";
    ui::clickButton(d, IDC_COPY);
    EXPECT_EQ(ui::controlText(d, IDC_ECHO), "copied text") << "a click is handled on return";

    EXPECT_FALSE(ui::isVisible(d, IDC_HIDDEN));
    EXPECT_EQ(ui::controlText(d, IDC_HIDDEN), "secret");
    EXPECT_TRUE(ui::isVisible(d, IDC_COPY));
    EXPECT_FALSE(ui::isEnabled(d, IDC_DISABLED));
    EXPECT_TRUE(ui::isEnabled(d, IDC_COPY));
    EXPECT_THROW(ui::clickButton(d, IDC_DISABLED), ui::DriverError);
    // A missing id gives null when only the handle is asked for, but throws when something is to
    // be read from the control.
    EXPECT_EQ(ui::control(d, 4242), nullptr);
    EXPECT_THROW(ui::controlText(d, 4242), ui::DriverError);

    EXPECT_EQ(ui::checkState(d, IDC_CHECK), BST_UNCHECKED);
    ui::clickButton(d, IDC_CHECK);
    EXPECT_TRUE(ui::isChecked(d, IDC_CHECK));
    EXPECT_EQ(ui::controlText(d, IDC_CLICKS), "checked") << "the program sees BN_CLICKED";
    // Starts from the checked state left by the click above. The program's own text must follow
    // too, so changing the box without notifying the dialog would fail here.
    ui::setChecked(d, IDC_CHECK, false);
    EXPECT_FALSE(ui::isChecked(d, IDC_CHECK));
    EXPECT_EQ(ui::controlText(d, IDC_CLICKS), "unchecked");

    ui::Progress p = ui::progress(d, IDC_PROGRESS);
    EXPECT_EQ(p.position, 20);
    EXPECT_EQ(p.low, 0);
    EXPECT_EQ(p.high, 50);

    // A posted command is still in the queue when the call returns, hence the wait instead of a
    // direct read.
    ui::postCommand(d, IDC_MARK);
    EXPECT_TRUE(ui::waitForText(d, IDC_ECHO, "marked", 5s));

    EXPECT_EQ(ui::defaultButtonId(d), IDC_COPY);
    EXPECT_EQ(ui::focusedControlId(d), IDC_CHECK) << "the last clicked button has the focus";
}

TEST(UiDriverControls, SelectsListAndComboItemsAndTellsTheProgram) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    HWND d = demo.dialog;

    EXPECT_EQ(ui::listItems(d, IDC_LIST), (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    EXPECT_EQ(ui::listSelection(d, IDC_LIST), -1);
    EXPECT_EQ(ui::listSelectedText(d, IDC_LIST), "");
    EXPECT_TRUE(ui::selectListItem(d, IDC_LIST, "Beta"));
    EXPECT_EQ(ui::listSelection(d, IDC_LIST), 1);
    EXPECT_EQ(ui::listSelectedText(d, IDC_LIST), "Beta");
    EXPECT_EQ(ui::listSelections(d, IDC_LIST), std::vector<int>{1});
    EXPECT_EQ(ui::controlText(d, IDC_SELECTION), "Beta");
    ui::selectListItem(d, IDC_LIST, 2);
    EXPECT_EQ(ui::controlText(d, IDC_SELECTION), "Gamma");
    // A text that is not in the list is an ordinary answer, false, while an index beyond the three
    // items is a mistake in the caller and throws.
    EXPECT_FALSE(ui::selectListItem(d, IDC_LIST, "Delta"));
    EXPECT_EQ(ui::listSelection(d, IDC_LIST), 2) << "a missing item changes nothing";
    EXPECT_THROW(ui::selectListItem(d, IDC_LIST, 7), ui::DriverError);

    EXPECT_EQ(ui::comboItems(d, IDC_COMBO),
              (std::vector<std::string>{"Warning", "Information", "Error", "Question"}));
    EXPECT_EQ(ui::comboSelection(d, IDC_COMBO), 0);
    EXPECT_TRUE(ui::selectComboItem(d, IDC_COMBO, "Error"));
    EXPECT_EQ(ui::comboSelection(d, IDC_COMBO), 2);
    EXPECT_EQ(ui::controlText(d, IDC_ICON_NAME), "Error");
}

TEST(UiDriverMessageBoxes, ReadsTextButtonsAndIconAndAnswers) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    // An ordinary dialog is refused, not read as a message box with odd contents.
    EXPECT_THROW(ui::readMessageBox(demo.dialog), ui::DriverError);

    // The names are also the combo box's items, which decide the icon the demo asks with. The
    // answers alternate, so the text left by one round can never satisfy the wait of the next.
    const struct {
        const char* iconName;
        ui::MessageIcon icon;
        int button;
        const char* answer;
    } cases[] = {{"Warning", ui::MessageIcon::Warning, IDYES, "yes"},
                 {"Information", ui::MessageIcon::Information, IDNO, "no"},
                 {"Error", ui::MessageIcon::Error, IDYES, "yes"},
                 {"Question", ui::MessageIcon::Question, IDNO, "no"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.iconName);
        ASSERT_TRUE(ui::selectComboItem(demo.dialog, IDC_COMBO, c.iconName));
        ui::clickButton(demo.dialog, IDC_ASK);  // returns while the box is open
        auto box = ui::waitForMessageBox(demo.process.id(), "Demo question");
        ASSERT_TRUE(box.has_value()) << ui::describeWindows(demo.process.id());
        EXPECT_EQ(box->text, "Proceed with the demo?");
        EXPECT_EQ(box->caption, "Demo question");
        // Sorted because the order in which the buttons are found does not matter, only which ones
        // there are.
        std::vector<int> buttons = box->buttons;
        std::sort(buttons.begin(), buttons.end());
        EXPECT_EQ(buttons, (std::vector<int>{IDYES, IDNO}));
        EXPECT_EQ(box->icon, c.icon);
        if (c.icon == ui::MessageIcon::Warning) {
            EXPECT_NE(ui::saveScreenshot(nullptr, "uidriver_message_box"), "");
        }
        // The box has no Cancel button. The refusal must also leave the box open, as the next line
        // still has to answer it.
        EXPECT_THROW(ui::dismissMessageBox(box->window, IDCANCEL), ui::DriverError);
        EXPECT_TRUE(ui::dismissMessageBox(box->window, c.button));
        EXPECT_TRUE(ui::waitForText(demo.dialog, IDC_ANSWER, c.answer, 5s));
    }
}

TEST(UiDriverInput, KeyboardReachesTheFocusAndTheDialog) {
    Demo demo("3");
    ASSERT_NE(demo.dialog, nullptr);
    HWND d = demo.dialog;
    // Real key strokes go to whichever window has the foreground, so the dialog must have it
    // before anything is typed.
    ASSERT_TRUE(ui::activate(d));

    ui::clickAt(d, ui::controlCentre(d, IDC_EDIT));
    ui::typeText(d, "Hello, World! 1+1=2");
    EXPECT_TRUE(ui::waitForText(d, IDC_EDIT, "Hello, World! 1+1=2", 5s))
        << ui::controlText(d, IDC_EDIT);
    ui::pressKey(d, VK_BACK);
    EXPECT_TRUE(ui::waitForText(d, IDC_EDIT, "Hello, World! 1+1=", 5s));
    ui::pressEnter(d);  // the default button copies
    EXPECT_TRUE(ui::waitForText(d, IDC_ECHO, "Hello, World! 1+1=", 5s));
    ui::pressAlt(d, 'm');
    EXPECT_TRUE(ui::waitForText(d, IDC_ECHO, "marked", 5s));

    // The posted fallbacks reach a control without the foreground.
    ui::postChar(ui::control(d, IDC_EDIT), 'x');
    EXPECT_TRUE(ui::waitForText(d, IDC_EDIT, "Hello, World! 1+1=x", 5s))
        << ui::controlText(d, IDC_EDIT);

    ui::pressEscape(d);
    EXPECT_EQ(demo.process.waitForExit(), std::optional<DWORD>(3));
}

TEST(UiDriverMenus, ChoosesItemsByCommandAndByKeys) {
    Demo demo("5");
    ASSERT_NE(demo.dialog, nullptr);
    HWND d = demo.dialog;
    EXPECT_EQ(ui::focusedControlId(d), IDC_EDIT) << "a dialog starts with its first tab stop";

    ui::chooseMenuCommand(d, IDM_MARK);
    EXPECT_TRUE(ui::waitForText(d, IDC_ECHO, "marked by menu", 5s));
    // Puts a different text into the echo. Without this, "marked by menu" from the posted command
    // would still be there and the wait after the keyboard choice would pass at once.
    ui::clickButton(d, IDC_MARK);
    ASSERT_EQ(ui::controlText(d, IDC_ECHO), "marked");

    ui::pressAlt(d, 'f');
    HWND popup = ui::waitForPopupMenu(demo.process.id());
    ASSERT_NE(popup, nullptr) << ui::describeWindows(demo.process.id());
    EXPECT_NE(ui::saveScreenshot(nullptr, "uidriver_menu"), "");
    ui::pressKey(d, 'M');
    EXPECT_TRUE(ui::waitForText(d, IDC_ECHO, "marked by menu", 5s));
    // The menu has to be gone before the next one is opened: Alt pressed while a menu loop still
    // runs would close that menu instead.
    EXPECT_TRUE(ui::waitForWindowGone(popup));

    ui::chooseMenuByKeys(d, 'f', 'x');
    EXPECT_EQ(demo.process.waitForExit(), std::optional<DWORD>(5));
}

TEST(UiDriverInput, MouseClicksWhereItIsTold) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    HWND d = demo.dialog;

    ui::clickAt(d, ui::controlCentre(d, IDC_CHECK));
    EXPECT_TRUE(ui::waitForChecked(d, IDC_CHECK, true, 5s));
    EXPECT_EQ(ui::controlText(d, IDC_CLICKS), "checked");

    // A few pixels below the list's top edge is inside its first item.
    RECT list{};
    GetWindowRect(ui::control(d, IDC_LIST), &list);
    POINT firstItem{list.left + 10, list.top + 6};
    // The rectangle is in screen coordinates, but clicks are given relative to the dialog's client
    // area.
    ScreenToClient(d, &firstItem);
    ui::doubleClickAt(d, firstItem);
    EXPECT_TRUE(ui::waitForText(d, IDC_SELECTION, "double Alpha", 5s))
        << ui::controlText(d, IDC_SELECTION);

    ui::moveMouse(d, ui::controlCentre(d, IDC_COPY));
    POINT cursor{};
    RECT copy{};
    GetWindowRect(ui::control(d, IDC_COPY), &copy);
    // Wine takes the pointer position from the X server, which moves it a moment later.
    EXPECT_TRUE(ui::waitUntil([&] { return GetCursorPos(&cursor) && PtInRect(&copy, cursor); }, 2s))
        << "cursor at " << cursor.x << "," << cursor.y;

    // Here the point is relative to the check box itself. The pointer still rests on the Copy
    // button, so the box is cleared by the posted messages alone.
    ui::postClickAt(ui::control(d, IDC_CHECK), POINT{5, 5});
    EXPECT_TRUE(ui::waitForChecked(d, IDC_CHECK, false, 5s));
}

// Reads a PNG back far enough to prove it: chunk CRCs, header, and the pixels of the image.
void expectPngHolds(const std::string& png, const ui::Image& image) {
    ASSERT_GT(png.size(), 8u);
    ASSERT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    // Each byte passes through an unsigned type first; a char of 0x80 or more could otherwise be
    // sign-extended and spoil the higher bytes. The bytes 00 00 01 02 give 258.
    auto be32 = [&](size_t at) {
        return (std::uint32_t(std::uint8_t(png[at])) << 24) |
               (std::uint32_t(std::uint8_t(png[at + 1])) << 16) |
               (std::uint32_t(std::uint8_t(png[at + 2])) << 8) | std::uint8_t(png[at + 3]);
    };
    std::string idat, types;
    // A chunk is length, type, data and CRC: 12 bytes besides the data. The 13-byte header chunk
    // at 8 is therefore followed by one at 33.
    for (size_t at = 8; at + 12 <= png.size();) {
        std::uint32_t length = be32(at);
        std::string type = png.substr(at + 4, 4);
        types += type + " ";
        const auto* body = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        // The CRC covers the type and the data but not the length field, so it runs over length +
        // 4 bytes from the type.
        EXPECT_EQ(crc32(0, body, length + 4), be32(at + 8 + length)) << type;
        if (type == "IHDR") {
            EXPECT_EQ(be32(at + 8), std::uint32_t(image.width));
            EXPECT_EQ(be32(at + 12), std::uint32_t(image.height));
        }
        if (type == "IDAT") idat += png.substr(at + 8, length);
        at += 12 + length;
    }
    EXPECT_EQ(types, "IHDR IDAT IEND ");
    // Each row is one filter byte and three bytes per pixel: an image 10 wide and 4 high needs 4 *
    // 31 = 124 bytes. Longer data fails to unpack into this buffer, shorter data fails the size
    // check below.
    std::string raw(size_t(image.height) * (1 + 3 * image.width), '\0');
    uLongf rawSize = raw.size();
    ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &rawSize,
                         reinterpret_cast<const Bytef*>(idat.data()), idat.size()),
              Z_OK);
    ASSERT_EQ(rawSize, raw.size());
    int wrong = 0;
    for (int y = 0; y < image.height; ++y) {
        const char* row = raw.data() + size_t(y) * (1 + 3 * image.width);
        // Filter 0 means the row is stored unchanged, which is what allows its bytes to be
        // compared directly with the pixels.
        EXPECT_EQ(row[0], 0);
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t p = (std::uint32_t(std::uint8_t(row[1 + 3 * x])) << 16) |
                              (std::uint32_t(std::uint8_t(row[2 + 3 * x])) << 8) |
                              std::uint8_t(row[3 + 3 * x]);
            // Counted rather than checked one by one, so a wrong image gives one failure and not
            // one for each pixel.
            if (p != image.at(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
}

TEST(UiDriverScreenshots, CapturesWhatIsOnScreenAndWritesItAsPng) {
    Demo demo;
    ASSERT_NE(demo.dialog, nullptr);
    ui::setEditText(demo.dialog, IDC_EDIT, "screenshot");
    ui::clickButton(demo.dialog, IDC_COPY);

    RECT r{};
    GetWindowRect(demo.dialog, &r);
    ui::Image window = ui::capture(demo.dialog);
    ASSERT_EQ(window.width, r.right - r.left);
    ASSERT_EQ(window.height, r.bottom - r.top);
    ui::Image client = ui::capture(demo.dialog, true);
    ASSERT_FALSE(client.empty());
    // The dialog's face, not black or stale memory: its lower right corner is button face.
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    // A COLORREF has red in its lowest byte while the image's pixels have it in the third, so the
    // colour is put together anew: red 1, green 2, blue 3 becomes 0x010203.
    std::uint32_t expected = (GetRValue(face) << 16) | (GetGValue(face) << 8) | GetBValue(face);
    EXPECT_EQ(client.at(client.width - 3, client.height - 3), expected);
    // Real content: many colours (text, frames, the progress bar), not one filled rectangle.
    std::vector<std::uint32_t> colours = client.pixels;
    std::sort(colours.begin(), colours.end());
    // unique moves the distinct values of the sorted copy to the front, and the distance to its
    // result is their number.
    EXPECT_GT(std::unique(colours.begin(), colours.end()) - colours.begin(), 3);

    fixture::TempDir folder("shots");
    std::string path = folder.file("window.png");
    ASSERT_TRUE(ui::savePng(window, path));
    auto png = fixture::readFile(path);
    ASSERT_TRUE(png.has_value());
    expectPngHolds(*png, window);

    std::string saved = ui::saveScreenshot(demo.dialog, "uidriver_demo");
    ASSERT_NE(saved, "");
    EXPECT_TRUE(fixture::fileExists(saved));
    // Found at position 0, meaning that the saved path begins with the screenshot folder.
    EXPECT_EQ(saved.find(ui::screenshotDir()), 0u);
    EXPECT_NE(ui::saveScreenshot(nullptr, "uidriver_screen"), "");
    // An image without pixels is refused with false.
    EXPECT_FALSE(ui::savePng(ui::Image{}, folder.file("empty.png")));
}

}  // namespace
