// Drives one running Pebrix under Wine for the window tests: its forms by caption, the cells of
// the board by number, and a finish found by search.
#pragma once

#include "game/resource.h"

#include "UiDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace gametest {

using namespace std::chrono_literals;

// A shortest finish found by search: the cells clicked, in order.
inline const std::vector<int> kFinishIn28 = {6,  1,  2,  7,  6, 11, 12, 7, 8, 13, 12, 7,  8,  9,
                                             14, 13, 12, 11, 6, 7,  2,  1, 6, 7,  8,  13, 14, 9};

// The centre of a board cell in the board's client pixels.
inline POINT cellCentre(int cell) {
    const int col = (cell - 1) % 5, row = (cell - 1) / 5;
    return {22 + col * 80 + 40, 22 + row * 80 + 40};
}

inline HWND findForm(DWORD pid, const std::string& caption, bool contains = false) {
    ui::WindowQuery q;
    q.caption = caption;
    q.className = "PebrixForm";
    q.processId = pid;
    q.captionContains = contains;
    return ui::waitForWindow(q);
}

inline bool formShown(DWORD pid, const std::string& caption) {
    ui::WindowQuery q;
    q.caption = caption;
    q.className = "PebrixForm";
    q.processId = pid;
    return ui::findWindow(q) != nullptr;
}

// The running game; openBoard clicks the splash band to show the board.
struct Game {
    ui::Process process;
    HWND splash = nullptr;
    HWND board = nullptr;

    explicit Game(const std::string& program = ui::buildPath("game/Pebrix.exe"))
        : process(ui::Process::start(ui::quoteArgument(program))) {
        splash = findForm(process.id(), "Halvane Software", true);
    }

    void openBoard() {
        ASSERT_NE(splash, nullptr) << ui::describeWindows(process.id());
        ui::clickAt(splash, {206, 280});
        ASSERT_TRUE(ui::waitForWindowGone(splash)) << ui::describeWindows(process.id());
        board = findForm(process.id(), "Pebrix");
        ASSERT_NE(board, nullptr) << ui::describeWindows(process.id());
        ASSERT_TRUE(ui::waitForText(board, IDC_MOVES, "0"));
    }

    // Clicks a cell and waits for the counter to show `strokes`.
    void click(int cell, int strokes) {
        ui::clickAt(board, cellCentre(cell));
        ASSERT_TRUE(ui::waitForText(board, IDC_MOVES, std::to_string(strokes), 5s))
            << "after a click on cell " << cell << " the counter shows "
            << ui::controlText(board, IDC_MOVES);
    }
};

}  // namespace gametest
