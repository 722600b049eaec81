// The game played as a player would, by real mouse and keyboard input under Wine: the splash,
// the board and its counter, the course view, every ranking, the help pages and the refusal
// to run at large fonts. Every window is saved as a screenshot.
#include "GameSession.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;
using gametest::cellCentre;
using gametest::findForm;
using gametest::formShown;
using gametest::Game;
using gametest::kFinishIn28;

TEST(GameWindows, SplashBandOpensTheBoardAndViewCourseShowsTheFinish) {
    Game game;
    ASSERT_NE(game.splash, nullptr) << ui::describeWindows(game.process.id());
    const RECT client = ui::clientRectOnScreen(game.splash);
    EXPECT_EQ(client.right - client.left, 413);
    EXPECT_EQ(client.bottom - client.top, 320);
    ui::saveScreenshot(game.splash, "game_splash");

    // Passing over the band and leaving it is no click.
    ui::moveMouse(game.splash, {100, 280});
    ui::moveMouse(game.splash, {300, 290});
    ui::moveMouse(game.splash, {200, 100});
    ASSERT_TRUE(ui::waitForIdle(game.splash));
    EXPECT_FALSE(ui::waitForWindowGone(game.splash, 300ms));
    EXPECT_FALSE(formShown(game.process.id(), "Pebrix"));

    game.openBoard();
    ui::saveScreenshot(game.board, "game_board_start");
    const RECT board = ui::clientRectOnScreen(game.board);
    EXPECT_EQ(board.right - board.left, 465);
    EXPECT_EQ(board.bottom - board.top, 285);

    // Holding View Course lays the finished course over the board: at the cup of the empty
    // hole cell the ball shows; letting go brings the empty cup back.
    const POINT cup{22 + 124, 22 + 126};
    auto cupPixel = [&] { return ui::capture(game.board, true).at(cup.x, cup.y); };
    auto bright = [](std::uint32_t rgb) { return ((rgb >> 16) & 255) > 180 && (rgb & 255) > 180; };
    EXPECT_FALSE(bright(cupPixel()));
    const POINT button = ui::controlCentre(game.board, IDC_VIEW_COURSE);
    ui::moveMouse(game.board, button);
    INPUT press{};
    press.type = INPUT_MOUSE;
    press.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    SendInput(1, &press, sizeof press);
    EXPECT_TRUE(ui::waitUntil([&] { return bright(cupPixel()); }, 5s));
    ui::saveScreenshot(game.board, "game_board_view_course");
    INPUT release = press;
    release.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    SendInput(1, &release, sizeof release);
    EXPECT_TRUE(ui::waitUntil([&] { return !bright(cupPixel()); }, 5s));
    EXPECT_EQ(ui::controlText(game.board, IDC_MOVES), "0");

    // A click on the empty place and on a tile with no empty neighbour count nothing.
    ui::clickAt(game.board, cellCentre(7));
    ui::clickAt(game.board, cellCentre(14));
    ASSERT_TRUE(ui::waitForIdle(game.board));
    EXPECT_EQ(ui::controlText(game.board, IDC_MOVES), "0");
    // Tile 2 drops into the hole cell, the double tile slides left over cells 2-3, and the ball
    // tile climbs into cell 4 that it left: the wide tile is hit over both of its cells.
    game.click(2, 1);
    game.click(4, 2);
    game.click(9, 3);
    ui::saveScreenshot(game.board, "game_board_midgame");

    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

// The middle of the window's close box, in its client coordinates, as the window itself
// answers a hit test along the middle of its caption.
std::optional<POINT> closeBox(HWND window) {
    RECT frame{};
    GetWindowRect(window, &frame);
    const RECT client = ui::clientRectOnScreen(window);
    const int y = (frame.top + client.top) / 2;
    int right = -1;
    for (int x = frame.right - 1; x > client.left; --x) {
        DWORD_PTR hit = HTNOWHERE;
        if (!SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_ABORTIFHUNG, 2000,
                                 &hit))
            return std::nullopt;
        if (hit == HTCLOSE && right < 0) right = x;
        if (hit != HTCLOSE && right >= 0)
            return POINT{(x + 1 + right) / 2 - client.left, y - client.top};
    }
    return std::nullopt;
}

TEST(GameWindows, ClosingTheSplashEndsTheProgram) {
    const struct {
        const char* how;
        bool closeBox;
    } cases[] = {{"close box", true}, {"Alt+F4", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Game game;
        ASSERT_NE(game.splash, nullptr) << ui::describeWindows(game.process.id());
        if (c.closeBox) {
            const std::optional<POINT> box = closeBox(game.splash);
            ASSERT_TRUE(box.has_value()) << "the splash has no close box";
            ui::clickAt(game.splash, *box);
        } else {
            ui::pressKey(game.splash, VK_F4, ui::kAlt);
        }
        // The board, loaded behind the splash, never shows and does not keep the program alive.
        EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0))
            << ui::describeWindows(game.process.id());
        EXPECT_FALSE(formShown(game.process.id(), "Pebrix"));
    }
}

// The mean brightness (0-255) of a cell as the board shows it, a few pixels in from its edges.
double cellBrightness(const ui::Image& board, int cell) {
    const POINT centre = cellCentre(cell);
    double sum = 0;
    int n = 0;
    for (int y = centre.y - 36; y < centre.y + 36; ++y) {
        for (int x = centre.x - 36; x < centre.x + 36; ++x) {
            const std::uint32_t p = board.at(x, y);
            sum += 0.3 * ((p >> 16) & 255) + 0.59 * ((p >> 8) & 255) + 0.11 * (p & 255);
            ++n;
        }
    }
    return sum / n;
}

TEST(GameWindows, TheEmptyPlaceLooksEmpty) {
    // The clicks move the empty place from the hole cell (at the start) across the board to
    // cell 9, where the finished course has it, and down to row 3.
    const struct {
        int click;  // 0: none
        int empty;
    } steps[] = {{0, 7}, {8, 8}, {9, 9}, {14, 14}};
    Game game;
    game.openBoard();
    int strokes = 0;
    for (const auto& step : steps) {
        SCOPED_TRACE("empty cell " + std::to_string(step.empty));
        if (step.click) game.click(step.click, ++strokes);
        const ui::Image board = ui::capture(game.board, true);
        ASSERT_FALSE(board.empty());
        if (step.empty == 7) ui::saveScreenshot(game.board, "game_board_empty_place");
        const double empty = cellBrightness(board, step.empty);
        for (int cell : {1, 2, 3, 4, 6, 7, 8, 9, 11, 12, 13, 14}) {
            if (cell == step.empty) continue;
            // Well below even the dark trees tiles: the dark well, not a piece of the course.
            EXPECT_LT(empty, cellBrightness(board, cell) * 2 / 3) << "tile in cell " << cell;
        }
    }
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

TEST(GameWindows, EveryRankingIsReachedByMouse) {
    // After the 28-stroke finish, tile 8 leaves for the empty cell 9, trees tile 1 steps up
    // into cell 8 and back `detours` times, and tile 8 comes home again.
    const struct {
        int detours;
        const char* rank;
        const char* text;
        const char* shot;
    } cases[] = {
        {3, "Ranking: Master",
         "Congratulations, you have completed the course in the fewest possible strokes.",
         "game_results_master"},
        {4, "Ranking: Pro", "Respectable, but you can shave a few more strokes off your score.",
         "game_results_pro"},
        {6, "Ranking: Amateur", "Good try, but you can shave several strokes from your score.",
         "game_results_amateur"},
    };
    Game game;
    game.openBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rank);
        int strokes = 0;
        for (int cell : kFinishIn28) game.click(cell, ++strokes);
        ASSERT_TRUE(ui::waitForIdle(game.board));
        // Finished below par: no report, play goes on.
        EXPECT_FALSE(formShown(game.process.id(), "Game Over"));
        if (c.detours == 3) ui::saveScreenshot(game.board, "game_board_finished");
        game.click(8, ++strokes);
        for (int pair = 0; pair < c.detours; ++pair) {
            game.click(13, ++strokes);
            game.click(8, ++strokes);
        }
        EXPECT_FALSE(formShown(game.process.id(), "Game Over"));
        ui::clickAt(game.board, cellCentre(9));
        ++strokes;
        HWND results = findForm(game.process.id(), "Game Over");
        ASSERT_NE(results, nullptr) << ui::describeWindows(game.process.id());
        EXPECT_EQ(ui::controlText(game.board, IDC_MOVES), std::to_string(strokes));
        EXPECT_EQ(ui::controlText(results, IDC_RESULTS_RANK), c.rank);
        EXPECT_EQ(ui::controlText(results, IDC_RESULTS_TEXT), c.text);
        ui::saveScreenshot(results, c.shot);
        // OK closes it, by mouse or by Enter.
        if (c.detours == 6) {
            ui::pressEnter(results);
        } else {
            ui::clickAt(results, ui::controlCentre(results, IDC_RESULTS_OK));
        }
        ASSERT_TRUE(ui::waitForWindowGone(results));

        // Reported: clicks do nothing until New Game.
        ui::clickAt(game.board, cellCentre(8));
        ui::clickAt(game.board, cellCentre(14));
        ASSERT_TRUE(ui::waitForIdle(game.board));
        EXPECT_EQ(ui::controlText(game.board, IDC_MOVES), std::to_string(strokes));
        ui::chooseMenuByKeys(game.board, 'F', 'N');
        ASSERT_TRUE(ui::waitForText(game.board, IDC_MOVES, "0"));
    }
    // New Game in mid-game starts over as well.
    game.click(6, 1);
    game.click(1, 2);
    ui::chooseMenuByKeys(game.board, 'F', 'N');
    ASSERT_TRUE(ui::waitForText(game.board, IDC_MOVES, "0"));
    game.click(6, 1);

    ui::chooseMenuByKeys(game.board, 'F', 'E');
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

TEST(GameWindows, HelpPagesSwitchAndTheMenuChoosesThePage) {
    Game game;
    game.openBoard();
    const std::string rulesStart = "PEBRIX - HOW TO PLAY";
    const std::string aboutStart = "PEBRIX\r\nA golf puzzle";

    ui::chooseMenuByKeys(game.board, 'H', 'R');
    HWND help = findForm(game.process.id(), "Pebrix - Help");
    ASSERT_NE(help, nullptr) << ui::describeWindows(game.process.id());
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ui::controlText(help, IDC_HELP_TEXT).rfind(rulesStart, 0) == 0; }));
    EXPECT_FALSE(ui::isVisible(help, IDC_HELP_URL));
    ui::saveScreenshot(help, "game_help_rules");

    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_ABOUT));
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ui::controlText(help, IDC_HELP_TEXT).rfind(aboutStart, 0) == 0; }));
    EXPECT_TRUE(ui::waitForVisible(help, IDC_HELP_URL, true));
    EXPECT_EQ(ui::controlText(help, IDC_HELP_URL), "pebrix.example");
    ui::saveScreenshot(help, "game_help_about");

    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_RULES));
    ASSERT_TRUE(ui::waitUntil(
        [&] { return ui::controlText(help, IDC_HELP_TEXT).rfind(rulesStart, 0) == 0; }));
    EXPECT_TRUE(ui::waitForVisible(help, IDC_HELP_URL, false));
    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_ABOUT));
    ASSERT_TRUE(ui::waitForVisible(help, IDC_HELP_URL, true));
    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_OK));
    ASSERT_TRUE(ui::waitForWindowGone(help));

    // The buttons left the menu's choice alone: Rules opens on the rules page again.
    ui::chooseMenuByKeys(game.board, 'H', 'R');
    help = findForm(game.process.id(), "Pebrix - Help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(ui::waitUntil(
        [&] { return ui::controlText(help, IDC_HELP_TEXT).rfind(rulesStart, 0) == 0; }));
    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_OK));
    ASSERT_TRUE(ui::waitForWindowGone(help));

    ui::chooseMenuByKeys(game.board, 'H', 'A');
    help = findForm(game.process.id(), "Pebrix - Help");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(ui::waitUntil(
        [&] { return ui::controlText(help, IDC_HELP_TEXT).rfind(aboutStart, 0) == 0; }));
    EXPECT_TRUE(ui::isVisible(help, IDC_HELP_URL));
    ui::closeWindow(help);
    ASSERT_TRUE(ui::waitForWindowGone(help));
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

// Points the http protocol's open command at a program that does not exist, so opening a web
// address fails the way it does on a system without a browser; the command as it was (value,
// type and bytes, or its absence) is put back at the end.
class BrokenWebBrowser {
public:
    BrokenWebBrowser() {
        if (RegCreateKeyExA(HKEY_CLASSES_ROOT, kCommandKey, 0, nullptr, 0,
                            KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_,
                            &disposition_) != ERROR_SUCCESS) {
            key_ = nullptr;
            return;
        }
        DWORD size = 0;
        if (RegQueryValueExA(key_, nullptr, nullptr, &type_, nullptr, &size) == ERROR_SUCCESS) {
            old_.resize(size);
            had_ = RegQueryValueExA(key_, nullptr, nullptr, &type_, old_.data(), &size) ==
                   ERROR_SUCCESS;
            old_.resize(size);
        }
        const char broken[] = "\"C:\\pebrix-no-such-folder\\nobrowser.exe\" \"%1\"";
        set_ = RegSetValueExA(key_, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(broken),
                              sizeof broken) == ERROR_SUCCESS;
    }
    ~BrokenWebBrowser() {
        if (!key_) return;
        if (had_) {
            RegSetValueExA(key_, nullptr, 0, type_, old_.data(), static_cast<DWORD>(old_.size()));
        } else {
            RegDeleteValueA(key_, nullptr);
        }
        RegCloseKey(key_);
        // A key made here only for the test goes again, with the empty parents it needed.
        if (disposition_ == REG_CREATED_NEW_KEY) {
            for (const char* made : {kCommandKey, "http\\shell\\open", "http\\shell", "http"}) {
                if (RegDeleteKeyA(HKEY_CLASSES_ROOT, made) != ERROR_SUCCESS) break;
            }
        }
    }
    BrokenWebBrowser(const BrokenWebBrowser&) = delete;
    BrokenWebBrowser& operator=(const BrokenWebBrowser&) = delete;

    bool active() const { return set_; }

private:
    static constexpr const char* kCommandKey = "http\\shell\\open\\command";
    HKEY key_ = nullptr;
    DWORD disposition_ = 0;
    DWORD type_ = REG_SZ;
    std::vector<BYTE> old_;
    bool had_ = false;
    bool set_ = false;
};

TEST(GameWindows, ALinkThatCannotOpenSaysSoAndKeepsTheHelpWindow) {
    BrokenWebBrowser noBrowser;
    ASSERT_TRUE(noBrowser.active());
    Game game;
    game.openBoard();
    ui::chooseMenuByKeys(game.board, 'H', 'A');
    HWND help = findForm(game.process.id(), "Pebrix - Help");
    ASSERT_NE(help, nullptr) << ui::describeWindows(game.process.id());
    ASSERT_TRUE(ui::waitForVisible(help, IDC_HELP_URL, true));

    // Hovering over the address and clicking it is the link's gesture.
    const POINT link = ui::controlCentre(help, IDC_HELP_URL);
    ui::moveMouse(help, {link.x - 10, link.y});
    ui::clickAt(help, link);
    // The shell may first report the missing program in a box of its own; the game's box follows.
    std::optional<ui::MessageBoxInfo> box;
    ASSERT_TRUE(ui::waitUntil([&] {
        for (HWND window : ui::topLevelWindows(game.process.id())) {
            if (!ui::isMessageBox(window)) continue;
            if (ui::windowText(window) == "PEBRIX") {
                box = ui::readMessageBox(window);
                return true;
            }
            const ui::MessageBoxInfo other = ui::readMessageBox(window);
            if (!other.buttons.empty()) ui::dismissMessageBox(window, other.buttons.front());
        }
        return false;
    })) << ui::describeWindows(game.process.id());
    EXPECT_EQ(box->text, "oops, unable to link you there");
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
    ui::saveScreenshot(box->window, "game_help_link_failed");
    ASSERT_TRUE(ui::dismissMessageBox(box->window, IDOK));

    // The help window stays, still on the about page with the focus on OK, and closes as usual.
    ASSERT_TRUE(ui::waitForIdle(help));
    EXPECT_TRUE(IsWindowVisible(help));
    EXPECT_TRUE(ui::isVisible(help, IDC_HELP_URL));
    EXPECT_TRUE(ui::waitUntil([&] { return ui::focusedControlId(help) == IDC_HELP_OK; },
                              ui::kShortTimeout));
    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_OK));
    ASSERT_TRUE(ui::waitForWindowGone(help));
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

TEST(GameWindows, LargeFontsAreRefusedBeforeTheBoardAppears) {
    fixture::ScreenDpi largeFonts(120);
    ui::Process game = ui::Process::start(ui::quoteArgument(ui::buildPath("game/Pebrix.exe")));
    auto box = ui::waitForMessageBox(game.id(), "PEBRIX");
    ASSERT_TRUE(box.has_value()) << ui::describeWindows(game.id());
    EXPECT_EQ(box->text,
              "Your video display is set to LARGE FONTS. This application requires a setting of "
              "Small Fonts. Right click on your desktop, select PROPERTIES,then SETTINGS. Change "
              "Fonts from Large to Small, then click on the APPLY button.");
    EXPECT_EQ(box->buttons, std::vector<int>{IDOK});
    ui::saveScreenshot(box->window, "game_large_fonts");
    EXPECT_FALSE(formShown(game.id(), "Pebrix"));
    ASSERT_TRUE(ui::dismissMessageBox(box->window, IDOK));
    EXPECT_EQ(game.waitForExit(), std::optional<DWORD>(0));
}

TEST(GameWindows, LargerThanLargeFontsStillPlays) {
    fixture::ScreenDpi extraLarge(144);  // 10 twips per pixel: not the large-fonts setting
    Game game;
    game.openBoard();
    EXPECT_FALSE(ui::waitForMessageBox(game.process.id(), "PEBRIX", 300ms).has_value());
    game.click(8, 1);
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

TEST(GameWindows, PlaysWithoutItsSoundsIconAndPages) {
    // The program alone in a folder: no SOUND folder, no help pages beside it.
    fixture::TempDir folder("pebrix_alone");
    const std::string program = folder.file("Pebrix.exe");
    ASSERT_TRUE(CopyFileA(ui::buildPath("game/Pebrix.exe").c_str(), program.c_str(), FALSE));
    Game game(program);
    game.openBoard();
    ui::clickAt(game.board, ui::controlCentre(game.board, IDC_VIEW_COURSE));  // no chime to play
    game.click(8, 1);

    ui::chooseMenuByKeys(game.board, 'H', 'R');
    HWND help = findForm(game.process.id(), "Pebrix - Help");
    ASSERT_NE(help, nullptr) << ui::describeWindows(game.process.id());
    ASSERT_TRUE(ui::waitForIdle(help));
    EXPECT_EQ(ui::controlText(help, IDC_HELP_TEXT), "");
    ui::clickAt(help, ui::controlCentre(help, IDC_HELP_OK));
    ASSERT_TRUE(ui::waitForWindowGone(help));
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
