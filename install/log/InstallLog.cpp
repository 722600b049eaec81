// Collecting and writing setup.log.
#include "install/log/InstallLog.h"

#include "common/NewFile.h"
#include "common/PathText.h"
#include "install/log/Journal.h"
#include "install/log/LineFile.h"
#include "install/log/ReplaceFile.h"
#include "install/log/TemporaryName.h"
#include "install/log/UninstallTexts.h"

namespace {

const char* const kHeaders[InstallLog::SectionCount] = {
    "[COMMON]", "[SHAREDFILES]", "[STDFILES]", "[APPFILES]", "[APPFOLDERS]",
    "[APPDIR]", "[REGENTRY]",    "[REGDLLS]",  "[RUNAPPS]",
};

// A section's name as the journal writes it; SectionCount stands for [UNINSTALLTEXTS].
std::string sectionName(int section) {
    if (section >= InstallLog::SectionCount) return uninstall_texts::kLogSection;
    const std::string header = kHeaders[section];
    return header.substr(1, header.size() - 2);
}

}  // namespace

InstallLog::InstallLog(const std::string& appDir, bool imitation)
    : targetPath_(appDir), imitation_(imitation) {
    if (!pathtext::endsWithSeparator(targetPath_)) targetPath_ += '\\';
    targetPath_ += "setup.log";
    if (imitation_) return;
    // The list is empty here, so the repeat check would pass anyway; the text still joins the
    // seen set so that a later addition of the same path is dropped and setup.log stays last.
    SectionList& files = sections_[AppFiles];
    files.texts.push_back(targetPath_);
    files.seen.insert(targetPath_);
}

InstallLog::~InstallLog() { closeJournal(); }

void InstallLog::addCommon(const std::string& text) {
    if (imitation_) return;
    sections_[Common].texts.push_back(text);
    journalAdd(Common, text);
}

void InstallLog::addUninstallText(const std::string& text) {
    if (imitation_) return;
    uninstallTexts_.push_back(text);
    journalAdd(SectionCount, text);
}

void InstallLog::setCategory(LogCategory category) {
    if (!imitation_) category_ = category;
}

void InstallLog::add(LogKind kind, const std::string& text) { addAs(category_, kind, text); }

void InstallLog::addAs(LogCategory category, LogKind kind, const std::string& text) {
    if (imitation_) return;
    const Section section = sectionFor(category, kind);
    if (section == SectionCount) return;
    SectionList& list = sections_[section];
    // The hash set keeps a section of 100,000 entries from being scanned for every addition.
    if (!list.seen.insert(text).second) return;
    list.texts.push_back(text);
    journalAdd(section, text);
}

void InstallLog::aboutToMakeAs(LogCategory category, LogKind kind, const std::string& text) {
    if (imitation_) return;
    const Section section = sectionFor(category, kind);
    if (section == SectionCount || sections_[section].seen.count(text)) return;
    journalAdd(section, text);
}

void InstallLog::addFile(const std::string& path, bool countedShared) {
    if (countedShared && category_ == LogCategory::Application)
        addAs(LogCategory::Shared, LogKind::File, path);
    add(LogKind::File, path);
}

void InstallLog::aboutToMakeFile(const std::string& path, bool countedShared) {
    if (countedShared && category_ == LogCategory::Application)
        aboutToMakeAs(LogCategory::Shared, LogKind::File, path);
    aboutToMake(LogKind::File, path);
}

void InstallLog::keepJournal() {
    if (!imitation_) journalWanted_ = true;
}

void InstallLog::journalAdd(Section section, const std::string& text) {
    if (!journalWanted_) return;
    if (!journal_) {
        // The first line written holds this addition already.
        openJournal();
        return;
    }
    journalWrite(journal::line(sectionName(section), text));
}

void InstallLog::journalMark(const std::string& line) {
    if (!journalWanted_ || imitation_) return;
    // The first line written holds what the log holds; the mark follows it.
    if (!journal_ && !openJournal()) return;
    journalWrite(line);
}

void InstallLog::journalWrite(const std::string& line) {
    // Handed to the system at once: a process that is ended loses nothing written so far.
    if (std::fwrite(line.data(), 1, line.size(), journal_) != line.size() ||
        std::fflush(journal_) != 0) {
        // Cut off, it would read as its complete lines; it is written anew at the next addition.
        std::fclose(journal_);
        journal_ = nullptr;
        return;
    }
    journalWritten_ = true;
}

bool InstallLog::openJournal() {
    // Everything the log holds, through a temporary that replaces the journal only when whole:
    // a journal an ended earlier run left is part of what this log carried over, and must not
    // be lost before this one holds it all.
    const std::string path = journal::pathFor(targetPath_);
    std::string text;
    forEachLine([&text, section = std::string()](const std::string& line) mutable {
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
            return;
        }
        text += journal::line(section, line);
    });
    // Made new under a name nobody can guess, and on the disk before it is renamed over an
    // earlier journal (an installation's first one replaces nothing, and needs no disk sync).
    std::string temporary;
    std::FILE* file = createNewTemporary(temporaryPrefixFor(path), temporary);
    if (!file) return false;
    const bool whole = std::fwrite(text.data(), 1, text.size(), file) == text.size() &&
                       (nameTaken(path) ? flushToDisk(file) : std::fflush(file) == 0);
    if (std::fclose(file) != 0 || !whole || !replaceFile(temporary, path)) {
        std::remove(temporary.c_str());
        return false;
    }
    journal_ = std::fopen(path.c_str(), "ab");
    journalWritten_ = true;
    return journal_ != nullptr;
}

void InstallLog::closeJournal() {
    if (!journal_) return;
    std::fclose(journal_);
    journal_ = nullptr;
    if (!journalWritten_) std::remove(journal::pathFor(targetPath_).c_str());
}

void InstallLog::addCarried(LogCategory category, LogKind kind, const std::string& text) {
    addAs(category, kind, text);
    const Section section = sectionFor(category, kind);
    if (!imitation_ && section != SectionCount) sections_[section].carried.insert(text);
}

bool InstallLog::carries(LogKind kind, const std::string& text) const {
    const Section section = sectionFor(category_, kind);
    return section != SectionCount && sections_[section].carried.count(text) != 0;
}

InstallLog::Section InstallLog::sectionFor(LogCategory category, LogKind kind) {
    switch (kind) {
    case LogKind::File:
        switch (category) {
        case LogCategory::Application:
        case LogCategory::Shortcut: return AppFiles;
        case LogCategory::System: return StdFiles;
        case LogCategory::Shared: return SharedFiles;
        }
        return SectionCount;
    case LogKind::Folder:
        switch (category) {
        case LogCategory::Application: return AppDir;
        case LogCategory::System:
        case LogCategory::Shared:
        case LogCategory::Shortcut: return AppFolders;
        }
        return SectionCount;
    case LogKind::RegisteredLibrary: return RegDlls;
    case LogKind::RegistryKey: return RegEntry;
    case LogKind::RunApp: return RunApps;
    }
    return SectionCount;
}

const char* InstallLog::header(Section section) {
    return section < SectionCount ? kHeaders[section] : "";
}

template <typename Line>
void InstallLog::forEachLine(Line line) const {
    for (int s = 0; s < SectionCount; ++s) {
        line(std::string(kHeaders[s]));
        const std::vector<std::string>& texts = sections_[s].texts;
        // [COMMON] keeps the order of addition; every other section is written newest first.
        if (s == Common) {
            for (const std::string& text : texts) line(text);
        } else {
            for (auto it = texts.rbegin(); it != texts.rend(); ++it) line(*it);
        }
    }
    // After the nine, so a reader that knows only those finds every one of them as before.
    if (uninstallTexts_.empty()) return;
    line("[" + std::string(uninstall_texts::kLogSection) + "]");
    for (const std::string& text : uninstallTexts_) line(text);
}

std::string InstallLog::render() const {
    std::string out;
    if (!imitation_)
        forEachLine([&out](const std::string& text) { out.append(text).append("\r\n"); });
    return out;
}

void InstallLog::write() const {
    if (imitation_) return;
    // A full disk or an ended process must never leave the earlier log cut off: the uninstaller
    // would then remove only part of what it lists.
    LineFile file(targetPath_, LineFile::Mode::ReplaceWhenClosed);
    forEachLine([&file](const std::string& text) { file.writeLine(text); });
    file.close();
    // The file holds every entry now: the journal starts empty again.
    if (journal_) {
        std::FILE* emptied = std::freopen(journal::pathFor(targetPath_).c_str(), "wb", journal_);
        journal_ = emptied;
        journalWritten_ = emptied == nullptr;
    }
}
