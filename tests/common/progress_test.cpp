// A worker's progress on a real progress bar and status line: what the window draws, in which
// order, and how it ends, while the worker never waits for the window.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <string>
#include <thread>
#include <vector>

#include "common/ProgressControls.h"

namespace {

constexpr unsigned kNotice = 2001;
constexpr unsigned kDone = 2002;
constexpr unsigned kFirstStage = 2010;
constexpr long kLines = 300;
constexpr long kStageEvery = 60;

std::string lineText(long i) { return "line " + std::to_string(i); }

// The window of the test: a parent with a real bar and a real static text, each subclassed so
// the test sees what reached it.
class ProgressWindow {
public:
    ProgressWindow() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = parentProc;
            wc.hInstance = ::GetModuleHandleA(nullptr);
            wc.lpszClassName = "PebrixProgressTest";
            return ::RegisterClassA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        parent_ = ::CreateWindowA("PebrixProgressTest", "progress", WS_OVERLAPPEDWINDOW, 0, 0, 300,
                                  120, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
        bar_ = ::CreateWindowA(PROGRESS_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 102, 20, parent_,
                               nullptr, nullptr, nullptr);
        status_ = ::CreateWindowA("STATIC", "before", WS_CHILD | WS_VISIBLE, 10, 40, 200, 20,
                                  parent_, nullptr, nullptr, nullptr);
        for (HWND window : {parent_, bar_, status_}) ::SetPropA(window, "PebrixProgressTest", this);
        barProc_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(bar_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(childProc)));
        statusProc_ = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(status_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(childProc)));
        ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
        progress = std::make_unique<ProgressControls>(parent_, bar_, status_, kNotice, kDone);
    }
    ~ProgressWindow() { ::DestroyWindow(parent_); }

    // Handles messages until the done command has been handled.
    void pumpUntilDone() {
        MSG message;
        while (!doneHandled && ::GetMessageA(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }

    long barPosition() const { return static_cast<long>(::SendMessageA(bar_, PBM_GETPOS, 0, 0)); }
    std::string statusText() const {
        char text[64] = {};
        ::GetWindowTextA(status_, text, sizeof text);
        return text;
    }

    std::unique_ptr<ProgressControls> progress;
    long rangeHigh = -1;
    std::vector<long> positions;     // as the bar was told them
    std::vector<std::string> texts;  // as the status line was told them
    int notices = 0;
    std::vector<unsigned> stages;
    std::vector<long> positionAtStage;
    bool doneHandled = false;
    long positionAtDone = -1;
    std::string textAtDone;

private:
    static ProgressWindow* of(HWND window) {
        return static_cast<ProgressWindow*>(::GetPropA(window, "PebrixProgressTest"));
    }

    static LRESULT CALLBACK parentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ProgressWindow* self = of(window);
        if (self != nullptr && message == WM_COMMAND) {
            const unsigned id = LOWORD(wParam);
            if (id == kNotice) ++self->notices;
            if (self->progress->handleCommand(id)) return 0;
            if (id == kDone) {
                self->progress->apply();
                self->doneHandled = true;
                self->positionAtDone = self->barPosition();
                self->textAtDone = self->statusText();
            } else {
                self->stages.push_back(id);
                self->positionAtStage.push_back(self->barPosition());
            }
            return 0;
        }
        return ::DefWindowProcA(window, message, wParam, lParam);
    }

    static LRESULT CALLBACK childProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        ProgressWindow* self = of(window);
        const bool bar = window == self->bar_;
        if (bar && message == PBM_SETRANGE32) self->rangeHigh = static_cast<long>(lParam);
        if (bar && message == PBM_SETPOS) self->positions.push_back(static_cast<long>(wParam));
        if (!bar && message == WM_SETTEXT)
            self->texts.push_back(reinterpret_cast<const char*>(lParam));
        return ::CallWindowProcA(bar ? self->barProc_ : self->statusProc_, window, message, wParam,
                                 lParam);
    }

    HWND parent_ = nullptr, bar_ = nullptr, status_ = nullptr;
    WNDPROC barProc_ = nullptr, statusProc_ = nullptr;
};

// What a worker reports: a text and a step per line, a stage end every kStageEvery lines, and
// the end; pausing now and then, as the real workers do, so the window draws in between.
void work(WorkerProgress& progress, bool pause) {
    progress.setRange(kLines);
    for (long i = 0; i < kLines; ++i) {
        progress.setStatus(lineText(i));
        progress.advance();
        if ((i + 1) % kStageEvery == 0) progress.stageDone(kFirstStage + (i + 1) / kStageEvery - 1);
        if (pause && i % 10 == 0) ::Sleep(1);
    }
    progress.done();
}

// Index of each drawn text among the lines; -1 for one that is no line's.
std::vector<long> lineIndexes(const std::vector<std::string>& texts) {
    std::vector<long> indexes;
    for (const std::string& text : texts) {
        long found = -1;
        for (long i = 0; i < kLines; ++i)
            if (text == lineText(i)) found = i;
        indexes.push_back(found);
    }
    return indexes;
}

TEST(WorkerProgressOnControls, DrawsInOrderAndEndsExact) {
    ProgressWindow window;
    std::thread worker(work, std::ref(*window.progress), true);
    window.pumpUntilDone();
    worker.join();

    EXPECT_EQ(window.rangeHigh, kLines);
    ASSERT_FALSE(window.positions.empty());
    for (std::size_t i = 1; i < window.positions.size(); ++i)
        EXPECT_LT(window.positions[i - 1], window.positions[i]) << "the bar never goes back";
    EXPECT_LE(window.positions.size(), 110u) << "told more often than it has pixels";

    ASSERT_FALSE(window.texts.empty());
    const std::vector<long> drawn = lineIndexes(window.texts);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_GE(drawn[i], 0) << window.texts[i];
        if (i > 0) {
            EXPECT_LT(drawn[i - 1], drawn[i]) << "status lines drawn out of order";
        }
    }

    // Every stage is handled in order, and finds the bar at least at the count it ended with.
    ASSERT_EQ(window.stages.size(), static_cast<std::size_t>(kLines / kStageEvery));
    for (std::size_t k = 0; k < window.stages.size(); ++k) {
        EXPECT_EQ(window.stages[k], kFirstStage + k);
        EXPECT_GE(window.positionAtStage[k], static_cast<long>((k + 1) * kStageEvery));
    }
    EXPECT_EQ(window.positionAtDone, kLines) << "the final state is exact";
    EXPECT_EQ(window.textAtDone, lineText(kLines - 1));
}

TEST(WorkerProgressOnControls, WorkerNeverWaitsForTheWindow) {
    // The window's thread serves nothing until the worker has ended: a worker that sent to the
    // controls would hang here. Then one notice brings the controls to the final state.
    ProgressWindow window;
    std::thread worker(work, std::ref(*window.progress), false);
    worker.join();
    window.pumpUntilDone();

    EXPECT_EQ(window.notices, 1) << "one notice pending at a time";
    EXPECT_EQ(window.positions, std::vector<long>{kLines});
    EXPECT_EQ(window.texts, std::vector<std::string>{lineText(kLines - 1)});
    EXPECT_EQ(window.stages.size(), static_cast<std::size_t>(kLines / kStageEvery));
    EXPECT_EQ(window.positionAtDone, kLines);
    EXPECT_EQ(window.textAtDone, lineText(kLines - 1));
}

}  // namespace
