// What setup.log says about the installation being removed, and the items the removal could
// not take away. One per run, created by the main window object before the window exists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "install/log/LogReader.h"

namespace uninstall {

class UninstallDocument {
public:
    // Loads "setup.log" from the application folder (ending in a backslash). A log that cannot
    // be opened shows "Can't open log file" and throws the reader's FileException on; one that
    // is empty, in UTF-16 or with LF line ends shows what is wrong with it and throws
    // FileException("setup.log", FileReadError). No box in a silent run.
    // Throws ModelException(Busy) when called while an open is running.
    void open(const std::string& applicationFolder);

    const std::string& applicationFolder() const { return folder_; }
    const std::string& productName() const { return productName_; }
    // The document's reader; ModelException(NotOpened) before open() succeeded.
    const LogReader& log() const;

    // The [COMMON] text with this number, escapes expanded; empty when absent.
    std::string text(int number) const;
    // A translation of one of the uninstaller's fixed texts (install/log/UninstallTexts.h): from
    // [UNINSTALLTEXTS], else from [COMMON], escapes expanded; empty when the log has none, and
    // the dialog then keeps its template's text.
    std::string fixedText(int number) const;

    // Written by the removal thread only, read only after it has finished.
    void addFailure(const std::string& text) { failures_.push_back(text); }
    const std::vector<std::string>& failures() const { return failures_; }
    // What a silent removal leaves on purpose, each with the reason: a shared library another
    // program still counts, a folder that holds what is not the product's. Not failures.
    void addKept(const std::string& text) { kept_.push_back(text); }
    const std::vector<std::string>& kept() const { return kept_; }

private:
    std::string folder_;
    std::string productName_;
    std::unique_ptr<LogReader> reader_;
    std::vector<std::string> failures_;
    std::vector<std::string> kept_;
    bool busy_ = false;
};

}  // namespace uninstall
