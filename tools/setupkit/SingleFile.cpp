// Writing the single file (see SingleFile.h).
#include "tools/setupkit/SingleFile.h"

#include "tools/setupkit/EmbeddedStub.h"
#include "tools/setupkit/Windows1252.h"

#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace setupkit {

namespace {

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

}  // namespace

std::string CarriedFolder::add(const std::string& path, const std::string& data) {
    std::string name;
    ConversionProblem problem;
    if (!utf8ToWindows1252(path, name, problem))
        return "the single file cannot carry it: " + problem.what;
    if (!singlefile::isSafeName(name))
        return "the single file cannot carry it: Windows would not unpack the name as it is";
    put(name, data);
    return std::string();
}

void CarriedFolder::put(const std::string& name, const std::string& data) {
    for (singlefile::Entry& entry : entries_) {
        if (lowerAscii(entry.name) == lowerAscii(name)) {
            entry = {name, data};
            return;
        }
    }
    entries_.push_back({name, data});
}

std::string singleFileNameProblem(const std::string& name) {
    const std::string file = fs::u8path(name).filename().u8string();
    if (file.size() <= 4 || lowerAscii(file.substr(file.size() - 4)) != ".exe")
        return "--single-file needs a program name ending in .exe (Windows runs nothing else)";
    return std::string();
}

bool writeSingleFile(const fs::path& target, const std::string& title, const CarriedFolder& folder,
                     const SigningKey& key, std::string& problem, std::uintmax_t& size) {
    const std::string_view stub = embeddedStub();
    if (stub.empty()) {
        problem =
            "this setupkit was built without the single-file program (its build had no "
            "Windows cross build); use the setupkit of the kit";
        return false;
    }
    // The program finds its payload where its image ends, so nothing may lie between.
    if (singlefile::imageEnd(stub.data(), stub.size()) != stub.size()) {
        problem = "the single-file program inside this setupkit is damaged";
        return false;
    }
    std::string bytes(stub);
    try {
        bytes += singlefile::buildPayload(title, folder.entries(), bytes.size());
    } catch (const std::exception& e) {
        problem = e.what();
        return false;
    }
    if (key.wanted() && !signProgram(key, target.filename().u8string(), bytes, problem))
        return false;

    std::error_code error;
    if (!target.parent_path().empty()) fs::create_directories(target.parent_path(), error);
    const fs::path temporary = target.u8string() + ".pack-new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(temporary, error);
            problem = "cannot write " + target.u8string();
            return false;
        }
    }
    fs::rename(temporary, target, error);
    if (error) {
        fs::remove(temporary, error);
        problem = "cannot write " + target.u8string();
        return false;
    }
    // A program: runnable where the file system says so (Wine and shares on Linux).
    fs::permissions(target, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                    fs::perm_options::add, error);
    size = bytes.size();
    return true;
}

}  // namespace setupkit
