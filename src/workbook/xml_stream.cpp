// Reading a spreadsheet's XML with expat, entities shut off.
#include "xml_stream.h"

#include <expat.h>

namespace {

// Cuts at the first colon, so "x:row" gives "row" and a name without a colon comes back whole. The
// view points into expat's own string and is good only while that string lives.
std::string_view local(const char* name) {
    std::string_view n(name);
    const std::size_t colon = n.find(':');
    return colon == std::string_view::npos ? n : n.substr(colon + 1);
}

}  // namespace

// expat takes plain function pointers, so these are static and find their XmlStream through the
// user data pointer.
struct XmlCallbacks {
    static void start(void* data, const XML_Char* name, const XML_Char** attributes) {
        static_cast<XmlStream*>(data)->handler_.start(local(name), attributes);
    }
    static void end(void* data, const XML_Char* name) { static_cast<XmlStream*>(data)->handler_.end(local(name)); }
    static void text(void* data, const XML_Char* s, int length) {
        // expat's text has no closing null, so the length must go with it; one run of text may
        // arrive in several calls.
        static_cast<XmlStream*>(data)->handler_.text(std::string_view(s, static_cast<std::size_t>(length)));
    }
    static void doctype(void* data, const XML_Char*, const XML_Char*, const XML_Char*, int) {
        static_cast<XmlStream*>(data)->stop("its XML declares a document type, which no spreadsheet does");
    }
};

std::string_view attribute(const char** attributes, std::string_view name) {
    // Names and values alternate, hence the step of two; the first match wins when two prefixes
    // share a local name.
    for (const char** a = attributes; a[0]; a += 2)
        if (local(a[0]) == name) return a[1];
    return {};
}

XmlStream::XmlStream(XmlHandler& handler) : parser_(XML_ParserCreate(nullptr)), handler_(handler) {
    XML_SetUserData(parser_, this);
    XML_SetElementHandler(parser_, XmlCallbacks::start, XmlCallbacks::end);
    XML_SetCharacterDataHandler(parser_, XmlCallbacks::text);
    XML_SetStartDoctypeDeclHandler(parser_, XmlCallbacks::doctype);
    XML_SetParamEntityParsing(parser_, XML_PARAM_ENTITY_PARSING_NEVER);
}

XmlStream::~XmlStream() { XML_ParserFree(parser_); }

void XmlStream::stop(std::string reason) {
    // The first reason stays if stop is called again. It must not be empty, since feed takes an
    // empty stopped_ to mean that reading goes on.
    if (stopped_.empty()) stopped_ = std::move(reason);
    XML_StopParser(parser_, XML_FALSE);
}

bool XmlStream::feed(std::string_view piece, bool last, std::string& why) {
    if (!stopped_.empty()) {
        why = stopped_;
        return false;
    }
    const XML_Status status = XML_Parse(parser_, piece.data(), static_cast<int>(piece.size()), last);
    // Looked at before the status: a stopped parser also reports an error, and its "parsing
    // aborted" would hide the real reason.
    if (!stopped_.empty()) {
        why = stopped_;
        return false;
    }
    if (status == XML_STATUS_ERROR) {
        why = std::string("its XML is damaged (") + XML_ErrorString(XML_GetErrorCode(parser_)) + " at line " +
              std::to_string(XML_GetCurrentLineNumber(parser_)) + ")";
        return false;
    }
    return true;
}
