// Base of the uninstaller's error family: one kind number tells its top-level report which
// error it holds, so the report can switch on it after a single catch clause.
#pragma once

class AppException {
public:
    enum Kind { Win = 0, File = 1, Model = 3 };

    explicit AppException(int kind) : appKind_(kind) {}
    virtual ~AppException() = default;

    // Named apart from FileException::kind(), which is the file error kind of that class.
    int appKind() const { return appKind_; }

private:
    int appKind_;
};
