// The XML of a spreadsheet file through expat, a piece at a time, with what
// an outside file could do with XML shut off: a document type declaration
// (and so every entity one would declare, the "billion laughs" among them,
// and every external entity) stops the reading, since no spreadsheet
// writes one. Element and attribute names are given without their prefix.
#pragma once

#include <string>
#include <string_view>

class XmlHandler {
public:
    virtual ~XmlHandler() = default;
    // The attributes as expat gives them: name, value, ..., null.
    virtual void start(std::string_view name, const char** attributes) = 0;
    virtual void end(std::string_view name) = 0;
    virtual void text(std::string_view text) = 0;
};

// The value of the attribute `name` (without its prefix), or empty.
std::string_view attribute(const char** attributes, std::string_view name);

struct XML_ParserStruct;

class XmlStream {
public:
    explicit XmlStream(XmlHandler& handler);
    ~XmlStream();
    XmlStream(const XmlStream&) = delete;
    XmlStream& operator=(const XmlStream&) = delete;

    // The next piece (`last` for the end); false at a fault, kept in `why`.
    bool feed(std::string_view piece, bool last, std::string& why);
    // Stops the reading from inside a handler, with the reason.
    void stop(std::string reason);

private:
    XML_ParserStruct* parser_;
    XmlHandler& handler_;
    std::string stopped_;
    friend struct XmlCallbacks;
};
