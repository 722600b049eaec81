// Root of the product's own error classes: WinException, FileException, ModelException,
// ConfigurationError and the thread library's errors. One layout in every program, so the
// common library is built once; a top-level report tells the classes apart by catching them.
#pragma once

class AppException {
public:
    virtual ~AppException() = default;

protected:
    AppException() = default;
    AppException(const AppException&) = default;
    AppException& operator=(const AppException&) = default;
};
