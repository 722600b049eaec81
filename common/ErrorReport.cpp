// The top-level report of an escaped exception.
#include "common/ErrorReport.h"

#include <windows.h>

#include "common/ConfigurationError.h"
#include "common/ErrorText.h"
#include "common/FileException.h"
#include "common/ModelException.h"
#include "common/WinException.h"

std::optional<ErrorBox> describeError(std::exception_ptr error, const ErrorPolicy& policy) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const WinException& e) {
        return ErrorBox{winErrorText(e.message(), e.code()), "Exception"};
    } catch (const FileException& e) {
        if (!policy.reportFileErrors) return std::nullopt;
        return ErrorBox{fileErrorText(e.kind(), e.path()), "Error"};
    } catch (const ModelException&) {
        return ErrorBox{"Model Exception", "Exception"};
    } catch (const ConfigurationError& e) {
        return ErrorBox{e.message(), "Error"};
    } catch (...) {
    }
    return ErrorBox{"Unknown", "Exception"};
}

int reportError(std::exception_ptr error, const ErrorPolicy& policy) {
    const std::optional<ErrorBox> box = describeError(error, policy);
    // The texts are shown as they are: a path with % in it is data, not a format.
    if (box)
        ::MessageBoxA(nullptr, box->text.c_str(), box->caption.c_str(), MB_OK | MB_ICONWARNING);
    return -1;
}
