// The help window under Wine: where the focus is when it opens and what Tab, Enter and Esc do,
// and its pages: lines that fit the text box and what they say about par.
#include "GameSession.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using gametest::findForm;
using gametest::Game;

// Clicks the menu bar's second menu (Help) with the mouse, then its first item (Rules). Wine
// cannot read another program's menus, so the title is found by its lettering: the dark runs
// of columns in the menu bar, left to right.
void chooseRulesByMouse(HWND board) {
    const ui::Image window = ui::capture(board);
    RECT frame{};
    GetWindowRect(board, &frame);
    const RECT client = ui::clientRectOnScreen(board);
    const int barBottom = client.top - frame.top, barTop = barBottom - GetSystemMetrics(SM_CYMENU);
    auto dark = [](std::uint32_t p) {
        return ((p >> 16) & 255) + ((p >> 8) & 255) + (p & 255) < 200;
    };
    std::vector<std::pair<int, int>> words;  // first and last column of each title
    for (int x = client.left - frame.left; x < client.right - frame.left; ++x) {
        bool ink = false;
        for (int y = barTop; y < barBottom && !ink; ++y) ink = dark(window.at(x, y));
        if (!ink) continue;
        if (!words.empty() && x - words.back().second <= 6) {
            words.back().second = x;
        } else {
            words.push_back({x, x});
        }
    }
    ASSERT_GE(words.size(), 2u) << "no second menu title on the menu bar";
    const POINT help{(words[1].first + words[1].second) / 2 + frame.left - client.left,
                     (barTop + barBottom) / 2 + frame.top - client.top};
    ui::clickAt(board, help);
    HWND popup = ui::waitForPopupMenu(ui::windowProcessId(board));
    ASSERT_NE(popup, nullptr) << "a click on Help opened no menu";
    RECT items{};
    GetWindowRect(popup, &items);
    const int itemHeight = GetSystemMetrics(SM_CYMENU);
    ui::clickAt(board,
                {items.left + 20 - client.left, items.top + 3 + itemHeight / 2 - client.top});
}

std::string pageText(HWND help) { return ui::controlText(help, IDC_HELP_TEXT); }

TEST(HelpWindow, OpensWithTheFocusOnOkFromWhereTabReachesThePageAndEnterOrEscCloses) {
    const struct {
        const char* how;
        bool byMouse;
        bool closeOnPage;  // the key is pressed with the focus on the page, not on OK
        WORD closeKey;
    } cases[] = {
        {"by keys, Enter on OK", false, false, VK_RETURN},
        {"by mouse, Esc on OK", true, false, VK_ESCAPE},
        {"by keys, Esc on the page", false, true, VK_ESCAPE},
        {"by mouse, Enter on the page", true, true, VK_RETURN},
    };
    Game game;
    game.openBoard();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        if (c.byMouse) {
            chooseRulesByMouse(game.board);
            if (HasFatalFailure()) return;
        } else {
            ui::chooseMenuByKeys(game.board, 'H', 'R');
        }
        HWND help = findForm(game.process.id(), "Pebrix - Help");
        ASSERT_NE(help, nullptr) << ui::describeWindows(game.process.id());
        ASSERT_TRUE(
            ui::waitUntil([&] { return pageText(help).rfind("PEBRIX - HOW TO PLAY", 0) == 0; }));
        const HWND ok = ui::control(help, IDC_HELP_OK), text = ui::control(help, IDC_HELP_TEXT);
        auto focusOn = [&](HWND control) {
            return ui::waitUntil([&] { return ui::focusedWindow(help) == control; },
                                 ui::kShortTimeout);
        };
        EXPECT_TRUE(focusOn(ok)) << "the focus is on " << ui::windowText(ui::focusedWindow(help))
                                 << " (" << ui::className(ui::focusedWindow(help)) << ")";
        if (c.byMouse) ui::saveScreenshot(help, "game_help_focus");

        ui::pressKey(help, VK_TAB);
        EXPECT_TRUE(focusOn(text));
        if (!c.closeOnPage) {
            // The page hands Shift+Tab on: back to OK.
            ui::pressKey(help, VK_TAB, ui::kShift);
            EXPECT_TRUE(focusOn(ok));
        }
        ui::pressKey(help, c.closeKey);
        ASSERT_TRUE(ui::waitForWindowGone(help)) << ui::describeWindows(game.process.id());
        EXPECT_TRUE(ui::waitUntil([&] { return GetForegroundWindow() == game.board; }));
    }
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

// Both pages as the window shows them: each line is one that the page file holds, none wrapped
// again by the box, and neither says that par is the best there is: the course can be finished
// in fewer strokes (kFinishIn28 does it), only such a finish is not ranked.
TEST(HelpWindow, PagesFitTheirBoxAndTellTheTruthAboutPar) {
    const struct {
        char menuKey;
        const char* start;
        const char* shot;
    } pages[] = {
        {'R', "PEBRIX - HOW TO PLAY", "game_help_rules_page"},
        {'A', "PEBRIX\r\nA golf puzzle", "game_help_about_page"},
    };
    Game game;
    game.openBoard();
    const std::string fewest = std::to_string(gametest::kFinishIn28.size()) + " strokes";
    for (const auto& page : pages) {
        SCOPED_TRACE(page.start);
        ui::chooseMenuByKeys(game.board, 'H', page.menuKey);
        HWND help = findForm(game.process.id(), "Pebrix - Help");
        ASSERT_NE(help, nullptr) << ui::describeWindows(game.process.id());
        ASSERT_TRUE(ui::waitUntil([&] { return pageText(help).rfind(page.start, 0) == 0; }));
        ui::saveScreenshot(help, page.shot);

        const std::string text = pageText(help);
        size_t lines = 1;
        for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at + 2))
            ++lines;
        DWORD_PTR shown = 0;
        ASSERT_TRUE(SendMessageTimeoutA(ui::control(help, IDC_HELP_TEXT), EM_GETLINECOUNT, 0, 0,
                                        SMTO_ABORTIFHUNG, 2000, &shown));
        EXPECT_EQ(shown, lines) << "the box wraps lines of its own";

        std::string prose;  // the page as one run of words
        for (char ch : text) {
            const bool blank = ch == '\r' || ch == '\n' || ch == ' ';
            if (!blank) {
                prose += ch;
            } else if (!prose.empty() && prose.back() != ' ') {
                prose += ' ';
            }
        }
        EXPECT_NE(prose.find(fewest), std::string::npos) << prose;
        EXPECT_NE(prose.find("not ranked"), std::string::npos) << prose;
        EXPECT_EQ(prose.find("best score there is"), std::string::npos) << prose;

        ui::clickAt(help, ui::controlCentre(help, IDC_HELP_OK));
        ASSERT_TRUE(ui::waitForWindowGone(help));
    }
    ui::closeWindow(game.board);
    EXPECT_EQ(game.process.waitForExit(), std::optional<DWORD>(0));
}

}  // namespace
