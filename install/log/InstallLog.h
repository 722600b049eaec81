// The installer's end of setup.log: collects what the installation created and writes the file.
#pragma once

#include "install/log/Journal.h"
#include "install/log/LogCategory.h"

#include <cstdio>
#include <string>
#include <unordered_set>
#include <vector>

// One InstallLog lives from the start of an install pass until the configuration is destroyed.
// Nothing is on disk until write(); in imitation every operation does nothing and write() writes
// no file. Not thread-safe: filled by the install pass, written after the pass has ended.
class InstallLog {
public:
    // The sections of setup.log, in the order they are written.
    enum Section {
        Common,
        SharedFiles,
        StdFiles,
        AppFiles,
        AppFolders,
        AppDir,
        RegEntry,
        RegDlls,
        RunApps,
        SectionCount,
    };

    // appDir is the value of AppDir; the log's own path (appDir + "\" + "setup.log", the
    // backslash only when appDir does not end with one) is the first entry of [APPFILES].
    InstallLog(const std::string& appDir, bool imitation);

    // Deletes the journal when everything it held is in the setup.log on disk.
    ~InstallLog();
    InstallLog(const InstallLog&) = delete;
    InstallLog& operator=(const InstallLog&) = delete;

    // From the next addition on, every addition also goes to the journal beside setup.log
    // (install/log/Journal.h) at once; its first line holds everything the log holds by then.
    // Nothing in imitation. A journal that cannot be written is tried again at the next
    // addition: it is a safeguard, and the pass goes on without it.
    void keepJournal();

    void addCommon(const std::string& text);
    // A translated fixed text of the uninstaller (a language-file line, copied verbatim), written
    // in [UNINSTALLTEXTS] after the nine sections; that section is written only when it has one.
    void addUninstallText(const std::string& text);
    void setCategory(LogCategory category);
    LogCategory category() const { return category_; }

    // Adds under the current category; a text already present in its section is dropped.
    // Combinations the section table does not list are ignored.
    void add(LogKind kind, const std::string& text);
    // Adds under the given category; the current category stays as it is.
    void addAs(LogCategory category, LogKind kind, const std::string& text);
    // An entry of the earlier setup.log of this product (EarlierInstallLog.h): added as addAs
    // does, and remembered as carried over.
    void addCarried(LogCategory category, LogKind kind, const std::string& text);
    // True when the section a record of this kind goes to under the current category holds the
    // text as an entry carried over from the earlier setup.log.
    bool carries(LogKind kind, const std::string& text) const;
    // For an item that is made by putting it in place in one step (a file renamed over its
    // destination, a shortcut saved): journals it before it is made, so that no moment exists
    // where it is there and unlisted. The log itself gets it only through add, once it is made;
    // a run ended in between lists it after the merge whether or not it was made, and the
    // uninstaller counts a missing file as removed.
    void aboutToMake(LogKind kind, const std::string& text) {
        aboutToMakeAs(category_, kind, text);
    }
    void aboutToMakeAs(LogCategory category, LogKind kind, const std::string& text);
    // A file under the current category, counted as shared or not. One counted under the
    // application category, whose section the removal never counts down, is listed with the
    // shared files as well, and first: its removal then lowers the count and keeps the file
    // while another program still counts it.
    void addFile(const std::string& path, bool countedShared);
    // The same for aboutToMake.
    void aboutToMakeFile(const std::string& path, bool countedShared);
    // Around raising a file's count in the system's list of shared files: journaled before the
    // file's entry is, and once the count is raised, so that the replay of a run ended in
    // between raises the count its entry's removal will lower (Journal.h). Nothing in the log.
    void aboutToCount(const std::string& path) { journalMark(journal::countingLine(path)); }
    void counted(const std::string& path) { journalMark(journal::countedLine(path)); }

    // Writes setup.log to targetPath() (binary, CR LF after every line, flushed per line),
    // through a temporary beside it that replaces it only when complete, and then empties the
    // journal, whose entries the file now holds. Throws FileException(targetPath(),
    // FileCannotOpen) when the file cannot be created or replaced, FileDiskFull when it cannot be
    // written (LineFile); an earlier setup.log then stays as it was. Never called from a
    // destructor: the owner calls it once, after the pass has ended.
    void write() const;

    // The exact bytes write() puts on disk (empty in imitation).
    std::string render() const;

    const std::string& targetPath() const { return targetPath_; }
    bool imitation() const { return imitation_; }
    // The entries of a section in the order they were added (oldest first).
    const std::vector<std::string>& entries(Section section) const {
        return sections_[section].texts;
    }

    // The section a record of this kind goes to under this category; SectionCount for none.
    static Section sectionFor(LogCategory category, LogKind kind);
    static const char* header(Section section);

private:
    struct SectionList {
        std::vector<std::string> texts;           // in order of addition
        std::unordered_set<std::string> seen;     // the same texts, for the repeat check
        std::unordered_set<std::string> carried;  // those of them from the earlier log
    };

    // Calls line(text) for every line of the file in order, without its CR LF.
    template <typename Line>
    void forEachLine(Line line) const;

    // The journal: the additions not yet in the setup.log on disk (after the first, which
    // starts it with everything).
    void journalAdd(Section section, const std::string& text);
    void journalMark(const std::string& line);
    void journalWrite(const std::string& line);
    bool openJournal();
    void closeJournal();

    std::string targetPath_;
    bool imitation_;
    bool journalWanted_ = false;
    // Emptied by write(), which leaves the log itself as it is.
    mutable std::FILE* journal_ = nullptr;
    mutable bool journalWritten_ = false;  // false: the setup.log on disk holds all it says
    LogCategory category_ = LogCategory::Application;
    SectionList sections_[SectionCount];
    std::vector<std::string> uninstallTexts_;  // in order of addition
};
