// What a worker thread tells the window that shows its progress: the bar's range and steps, a
// status line, the end of a stage, and the end of the work. The workers know nothing of the
// window behind it, so they run as well with a window, with none, or with a test's recorder.
#pragma once

#include <string>

// Every call comes from the worker's thread, in the order the work happens.
class WorkerProgress {
public:
    virtual ~WorkerProgress() = default;

    // The bar counts from 0 to total, and stands at 0.
    virtual void setRange(long total) = 0;
    // One record or line is done: the bar moves one step, stopping at total.
    virtual void advance() = 0;
    // The status line now reads text.
    virtual void setStatus(const std::string& text) = 0;
    // A stage of the work is over (its command, for the window to mark it); the bar shows the
    // exact count from here.
    virtual void stageDone(unsigned command) = 0;
    // The work is over, by whatever path. Always the last call.
    virtual void done() = 0;
};
