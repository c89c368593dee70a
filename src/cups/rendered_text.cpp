// Code page 437 to UTF-8 for rendering queues; CR, LF and FF stay controls.
// The text options for CUPS's text filter.
#include "rendered_text.h"

#include <algorithm>

#include "cp437.h"

namespace {

// Quarter-inch margins (18 points) leave 7.77 by 10.5 inches on either paper:
// 79 columns at 11 characters an inch take 7.18, 66 lines at 7 an inch 9.43.
const JobOptions kTextOptions = {
    {"cpi", "11"},      {"lpi", "7"},          {"page-left", "18"}, {"page-right", "18"},
    {"page-top", "18"}, {"page-bottom", "18"}, {"wrap", "false"},
};

}  // namespace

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

JobOptions runJobOptions(const JobOptions& destination, bool rendered) {
    JobOptions options = destination;
    if (!rendered) return options;
    for (const auto& option : kTextOptions) {
        const bool set = std::any_of(destination.begin(), destination.end(),
                                     [&](const auto& own) { return own.first == option.first; });
        if (!set) options.push_back(option);
    }
    return options;
}
