// The libcups functions the CUPS port calls, each forwarding to the library
// opened on first use (dlopen), and the port that opens it when a run
// begins. Without the library each function answers as libcups does when
// the scheduler cannot be reached, so nothing here can crash a caller.
#include "cups_library.h"

#include <cups/cups.h>
#include <dlfcn.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>

#include "records.h"

namespace {

constexpr char kMissing[] = "No print library.";  // fits the problem box's free row

// Every function below, checked when the library is opened, so that an old
// library missing one is told at once rather than part way through a run.
constexpr const char* kFunctions[] = {
    "cupsCreateJob",   "cupsDoRequest",     "cupsEncryption",   "cupsFinishDocument",
    "cupsFreeDests",   "cupsGetNamedDest",  "cupsGetOption",    "cupsLastError",
    "cupsServer",      "cupsStartDocument", "cupsUser",         "cupsWriteRequestData",
    "httpAssembleURI", "httpClose",         "httpConnect2",     "httpError",
    "httpGetFd",       "httpSetTimeout",    "ippAddInteger",    "ippAddString",
    "ippAddStrings",   "ippDelete",         "ippFindAttribute", "ippGetBoolean",
    "ippGetCount",     "ippGetInteger",     "ippGetString",     "ippNewRequest",
    "ippPort",
};

struct Library {
    void* handle = nullptr;
    std::string why;  // empty when every function is there
};

// RTLD_NOW resolves the library's undefined functions while it loads, so a broken dependency shows
// up here rather than at a later call. RTLD_LOCAL keeps its names from serving libraries loaded
// afterwards.
Library open(const std::string& soname) {
    Library library;
    library.handle = dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library.handle == nullptr) {
        // dlerror may return null, from which a std::string must not be built; its text is copied
        // because a later dl call may overwrite it.
        const char* error = dlerror();
        library.why = error != nullptr ? error : soname + " could not be loaded";
        return library;
    }
    // Stops at the first name not found, so the reason names one function even if several are
    // absent. The addresses are not kept; find() looks them up again.
    for (const char* name : kFunctions) {
        if (dlsym(library.handle, name) == nullptr) {
            library.why = soname + " has no " + name;
            break;
        }
    }
    return library;
}

// Opened once, by whichever thread asks first.
const Library& library() {
    // The language runs this initialisation once even when threads arrive together, the others
    // waiting for it. The outcome is kept for the life of the process, failure as well as success.
    static const Library opened = open(kCupsLibrary);
    return opened;
}

// The library's own `name`, of our declaration's type; null without it.
template <typename Function>
Function* find(const char* name) {
    // One missing function makes this null for all names, including those the library has, so
    // callers never get a mixture of real answers and fallbacks.
    const Library& l = library();
    return l.why.empty() ? reinterpret_cast<Function*>(dlsym(l.handle, name)) : nullptr;
}

}  // namespace

// `why` is overwritten on success too, with an empty string, so text the caller had there does not
// survive.
bool cupsLibraryLoaded(std::string* why) {
    const Library& l = library();
    if (why != nullptr) *why = l.why;
    return l.why.empty();
}

void CupsPort::beginRun() {
    const std::string why = library_ == kCupsLibrary ? library().why : open(library_).why;
    if (!why.empty()) {
        // Set before the throw, because problem() and problemInFull() read it once the failure is
        // caught.
        missing_ = "The print library could not be loaded: " + why;
        throw Failure(ErrorCode::DeviceTimeout);
    }
    // Cleared before the base class starts, so that if its beginRun throws, the base's own reason
    // is shown and not one from an earlier run.
    missing_.clear();
    CupsPrinter::beginRun();
}

// A non-empty `missing_` means the last run failed for want of the library. The short text goes
// out here, the loader's own reason through problemInFull().
std::string CupsPort::problem() const { return missing_.empty() ? CupsPrinter::problem() : kMissing; }

std::string CupsPort::problemInFull() const { return missing_.empty() ? CupsPrinter::problemInFull() : missing_; }

extern "C" {

int cupsCreateJob(http_t* http, const char* name, const char* title, int num_options, cups_option_t* options) {
    static auto* f = find<decltype(cupsCreateJob)>("cupsCreateJob");
    // Job ids start above 0, so 0 reads as "no job made".
    return f ? f(http, name, title, num_options, options) : 0;
}

ipp_t* cupsDoRequest(http_t* http, ipp_t* request, const char* resource) {
    static auto* f = find<decltype(cupsDoRequest)>("cupsDoRequest");
    // The real function frees the request. Nothing is left over without it, since ippNewRequest
    // then gave null.
    return f ? f(http, request, resource) : nullptr;
}

http_encryption_t cupsEncryption(void) {
    static auto* f = find<decltype(cupsEncryption)>("cupsEncryption");
    return f ? f() : HTTP_ENCRYPTION_IF_REQUESTED;
}

ipp_status_t cupsFinishDocument(http_t* http, const char* name) {
    static auto* f = find<decltype(cupsFinishDocument)>("cupsFinishDocument");
    return f ? f(http, name) : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

void cupsFreeDests(int num_dests, cups_dest_t* dests) {
    static auto* f = find<decltype(cupsFreeDests)>("cupsFreeDests");
    if (f) f(num_dests, dests);
}

cups_dest_t* cupsGetNamedDest(http_t* http, const char* name, const char* instance) {
    static auto* f = find<decltype(cupsGetNamedDest)>("cupsGetNamedDest");
    return f ? f(http, name, instance) : nullptr;
}

const char* cupsGetOption(const char* name, int num_options, cups_option_t* options) {
    static auto* f = find<decltype(cupsGetOption)>("cupsGetOption");
    return f ? f(name, num_options, options) : nullptr;
}

ipp_status_t cupsLastError(void) {
    static auto* f = find<decltype(cupsLastError)>("cupsLastError");
    // An error status, never a success: JobCancels::send compares it with
    // IPP_STATUS_OK_CONFLICTING and must not take an unsent cancel for an accepted one.
    return f ? f() : IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
}

const char* cupsServer(void) {
    static auto* f = find<decltype(cupsServer)>("cupsServer");
    // Empty rather than null, so that a caller may make a string of it.
    return f ? f() : "";
}

http_status_t cupsStartDocument(http_t* http, const char* name, int job_id, const char* docname, const char* format,
                                int last_document) {
    static auto* f = find<decltype(cupsStartDocument)>("cupsStartDocument");
    // Differs from HTTP_STATUS_CONTINUE, the answer that means data may follow.
    return f ? f(http, name, job_id, docname, format, last_document) : HTTP_STATUS_ERROR;
}

const char* cupsUser(void) {
    static auto* f = find<decltype(cupsUser)>("cupsUser");
    return f ? f() : "";
}

http_status_t cupsWriteRequestData(http_t* http, const char* buffer, size_t length) {
    static auto* f = find<decltype(cupsWriteRequestData)>("cupsWriteRequestData");
    return f ? f(http, buffer, length) : HTTP_STATUS_ERROR;
}

// The variadic form, its resource formatted here and handed to the plain one.
http_uri_status_t httpAssembleURIf(http_uri_coding_t encoding, char* uri, int urilen, const char* scheme,
                                   const char* username, const char* host, int port, const char* resourcef, ...) {
    // Looks up the plain function, since a va_list cannot be passed on to a variadic one; that is
    // why httpAssembleURIf is not in kFunctions.
    static auto* f = find<decltype(httpAssembleURI)>("httpAssembleURI");
    char resource[HTTP_MAX_URI];
    va_list arguments;
    va_start(arguments, resourcef);
    const int length = std::vsnprintf(resource, sizeof resource, resourcef, arguments);
    va_end(arguments);
    // vsnprintf returns the length the whole text needs, without its terminator. In a buffer of
    // 1024, a length of 1023 fits, while 1024 has already lost its last character and is refused
    // rather than sent cut short.
    if (!f || length < 0 || static_cast<std::size_t>(length) >= sizeof resource) {
        // Leaves an empty string for a caller that uses the buffer without looking at the status;
        // with no room for even the terminator it is not touched.
        if (uri != nullptr && urilen > 0) uri[0] = '\0';
        return f ? HTTP_URI_STATUS_OVERFLOW : HTTP_URI_STATUS_BAD_ARGUMENTS;
    }
    return f(encoding, uri, urilen, scheme, username, host, port, resource);
}

void httpClose(http_t* http) {
    static auto* f = find<decltype(httpClose)>("httpClose");
    // Without the library httpConnect2 gave no connection, so there is none to close.
    if (f) f(http);
}

http_t* httpConnect2(const char* host, int port, http_addrlist_t* addrlist, int family, http_encryption_t encryption,
                     int blocking, int msec, int* cancel) {
    static auto* f = find<decltype(httpConnect2)>("httpConnect2");
    return f ? f(host, port, addrlist, family, encryption, blocking, msec, cancel) : nullptr;
}

int httpError(http_t* http) {
    static auto* f = find<decltype(httpError)>("httpError");
    // Must not be 0, which would mean the connection has no error.
    return f ? f(http) : EIO;
}

int httpGetFd(http_t* http) {
    static auto* f = find<decltype(httpGetFd)>("httpGetFd");
    // 0 would be a valid descriptor; -1 is not.
    return f ? f(http) : -1;
}

void httpSetTimeout(http_t* http, double timeout, http_timeout_cb_t cb, void* user_data) {
    static auto* f = find<decltype(httpSetTimeout)>("httpSetTimeout");
    if (f) f(http, timeout, cb, user_data);
}

ipp_attribute_t* ippAddInteger(ipp_t* ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, int value) {
    static auto* f = find<decltype(ippAddInteger)>("ippAddInteger");
    return f ? f(ipp, group, value_tag, name, value) : nullptr;
}

ipp_attribute_t* ippAddString(ipp_t* ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, const char* language,
                              const char* value) {
    static auto* f = find<decltype(ippAddString)>("ippAddString");
    return f ? f(ipp, group, value_tag, name, language, value) : nullptr;
}

ipp_attribute_t* ippAddStrings(ipp_t* ipp, ipp_tag_t group, ipp_tag_t value_tag, const char* name, int num_values,
                               const char* language, const char* const* values) {
    static auto* f = find<decltype(ippAddStrings)>("ippAddStrings");
    return f ? f(ipp, group, value_tag, name, num_values, language, values) : nullptr;
}

void ippDelete(ipp_t* ipp) {
    static auto* f = find<decltype(ippDelete)>("ippDelete");
    if (f) f(ipp);
}

ipp_attribute_t* ippFindAttribute(ipp_t* ipp, const char* name, ipp_tag_t value_tag) {
    static auto* f = find<decltype(ippFindAttribute)>("ippFindAttribute");
    return f ? f(ipp, name, value_tag) : nullptr;
}

int ippGetBoolean(ipp_attribute_t* attr, int element) {
    static auto* f = find<decltype(ippGetBoolean)>("ippGetBoolean");
    return f ? f(attr, element) : 0;
}

int ippGetCount(ipp_attribute_t* attr) {
    static auto* f = find<decltype(ippGetCount)>("ippGetCount");
    // With a count of 0, a loop over the attribute's values does not run.
    return f ? f(attr) : 0;
}

int ippGetInteger(ipp_attribute_t* attr, int element) {
    static auto* f = find<decltype(ippGetInteger)>("ippGetInteger");
    return f ? f(attr, element) : 0;
}

const char* ippGetString(ipp_attribute_t* attr, int element, const char** language) {
    static auto* f = find<decltype(ippGetString)>("ippGetString");
    return f ? f(attr, element, language) : nullptr;
}

ipp_t* ippNewRequest(ipp_op_t op) {
    static auto* f = find<decltype(ippNewRequest)>("ippNewRequest");
    return f ? f(op) : nullptr;
}

int ippPort(void) {
    static auto* f = find<decltype(ippPort)>("ippPort");
    return f ? f() : 631;  // the port IPP has by default
}

}  // extern "C"
