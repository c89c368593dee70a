// Menu texts in golden files, expanded for a comparison and named again
// when a golden file is rewritten.
#include "golden_texts.h"

#include "menu_texts.h"

namespace {

std::string placeholder(std::string_view name) { return "{" + std::string(name) + "}"; }

// The spaces from `at` on, up to the end of the line or the next character.
std::size_t spacesFrom(const std::string& text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && text[end] == ' ') ++end;
    return end - at;
}

// Replaces each field, `from` and the spaces after it, by `to` padded to
// the field's width; a `to` wider than the field is left out when
// `onlyWhereItFits`, and otherwise written whole.
std::string replaceFields(std::string text, const std::string& from, const std::string& to, bool onlyWhereItFits) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
        const std::size_t field = from.size() + spacesFrom(text, at + from.size());
        if (to.size() > field && onlyWhereItFits) {
            at += from.size();
            continue;
        }
        const std::string padded = to + std::string(field > to.size() ? field - to.size() : 0, ' ');
        text.replace(at, field, padded);
        at += padded.size();
    }
    return text;
}

}  // namespace

std::string withMenuTexts(const std::string& golden) {
    std::string text = golden;
    for (const auto& [name, shown] : menu_text::all)
        text = replaceFields(text, placeholder(name), std::string(shown), false);
    return text;
}

std::string withMenuNames(const std::string& dump, const std::string& golden) {
    std::string text = dump;
    for (const auto& [name, shown] : menu_text::all)
        if (golden.find(placeholder(name)) != std::string::npos)
            text = replaceFields(text, std::string(shown), placeholder(name), true);
    return text;
}
