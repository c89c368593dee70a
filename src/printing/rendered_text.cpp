// Code page 437 to UTF-8 for rendering queues; CR, LF and FF stay controls.
#include "rendered_text.h"

#include "cp437.h"

std::string renderedText(std::string_view bytes, PrintPart part) {
    if (part == PrintPart::Setup) return {};
    std::string text;
    text.reserve(bytes.size());
    for (char ch : bytes) {
        if (ch == '\r' || ch == '\n' || ch == '\f')
            text.push_back(ch);
        else
            text += cp437::glyphUtf8(static_cast<uint8_t>(ch));
    }
    return text;
}
