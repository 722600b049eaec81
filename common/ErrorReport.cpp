// The installer's top-level report of an escaped exception.
#include "common/ErrorReport.h"

#include <windows.h>

#include "common/ConfigurationError.h"
#include "common/ErrorText.h"
#include "common/FileException.h"
#include "common/WinException.h"

ErrorBox describeSetupError(std::exception_ptr error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const WinException& e) {
        return {winErrorText(e.message(), e.code()), "Exception"};
    } catch (const FileException& e) {
        return {fileErrorText(e.kind(), e.path()), "Error"};
    } catch (const ConfigurationError& e) {
        return {e.message(), "Error"};
    } catch (...) {
    }
    return {"Unknown", "Exception"};
}

int reportSetupError(std::exception_ptr error) {
    ErrorBox box = describeSetupError(error);
    // The texts are shown as they are: a path with % in it is data, not a format.
    ::MessageBoxA(nullptr, box.text.c_str(), box.caption.c_str(), MB_OK | MB_ICONWARNING);
    return -1;
}
