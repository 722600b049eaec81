// Runs osslsigncode on a private copy of each program (see Signing.h).
#include "tools/setupkit/Signing.h"

#include "tools/setupkit/FileContents.h"

#include "tools/singlefile/Payload.h"

#include <vector>

#ifndef _WIN32
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace setupkit {

bool isProgram(const std::string& data) {
    return singlefile::imageEnd(data.data(), data.size()) != 0;
}

#ifdef _WIN32

bool signProgram(const SigningKey&, const std::string& name, std::string&, std::string& problem) {
    problem = name +
              ": signing runs osslsigncode, which the Linux setupkit of the kit starts; "
              "sign with that one";
    return false;
}

#else

namespace {

// A new folder only we can enter, for the copies osslsigncode reads and writes; removed with
// everything in it.
class PrivateDirectory {
public:
    PrivateDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && *base ? base : "/tmp") + "/setupkit-sign-XXXXXX";
        std::vector<char> buffer(pattern.begin(), pattern.end());
        buffer.push_back('\0');
        if (::mkdtemp(buffer.data())) path_ = buffer.data();
    }
    ~PrivateDirectory() {
        if (path_.empty()) return;
        for (const char* name : {"/in.exe", "/out.exe", "/osslsigncode.txt"})
            ::unlink((path_ + name).c_str());
        ::rmdir(path_.c_str());
    }
    PrivateDirectory(const PrivateDirectory&) = delete;
    PrivateDirectory& operator=(const PrivateDirectory&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

bool writeNew(const std::string& path, const std::string& data) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) return false;
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    return ::close(fd) == 0 && done == data.size();
}

// Runs the program with these arguments (found on PATH, no shell between), its output into
// the file output; its exit status, or -1 when it could not be started.
int run(const std::vector<std::string>& arguments, const std::string& output) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        const int fd = ::open(output.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            ::close(fd);
        }
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    if (!WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

bool signProgram(const SigningKey& key, const std::string& name, std::string& data,
                 std::string& problem) {
    PrivateDirectory folder;
    if (folder.path().empty()) {
        problem = name + ": no private temporary folder for signing";
        return false;
    }
    const std::string in = folder.path() + "/in.exe";
    const std::string out = folder.path() + "/out.exe";
    const std::string log = folder.path() + "/osslsigncode.txt";
    if (!writeNew(in, data)) {
        problem = name + ": cannot write a copy to sign in " + folder.path();
        return false;
    }
    std::vector<std::string> arguments = {"osslsigncode", "sign"};
    if (key.key.empty()) {
        arguments.insert(arguments.end(), {"-pkcs12", key.certificate});
    } else {
        arguments.insert(arguments.end(), {"-certs", key.certificate, "-key", key.key});
    }
    if (!key.passFile.empty()) arguments.insert(arguments.end(), {"-readpass", key.passFile});
    arguments.insert(arguments.end(), {"-h", "sha256", "-in", in, "-out", out});
    const int status = run(arguments, log);
    std::string said;
    readFileContents(log, said);
    while (!said.empty() && (said.back() == '\n' || said.back() == '\r')) said.pop_back();
    if (status == 127 || status < 0) {
        problem = name +
                  ": osslsigncode could not be started (is it installed? Debian: apt-get "
                  "install osslsigncode)";
        return false;
    }
    if (status != 0 || !readFileContents(out, data)) {
        problem = name + ": osslsigncode could not sign it" + (said.empty() ? "" : ":\n" + said);
        return false;
    }
    return true;
}

#endif

}  // namespace setupkit
