// Menu texts in golden files: a dump stands {name} for the text of a menu
// item (menu_texts.h, from assets/menus/menu_texts.txt). The name in braces
// and the spaces after it are the text's field on the screen, so that an
// item renamed within its field leaves every golden file as it is.
#pragma once

#include <string>

// The golden file's content with each {name} replaced by its text, padded
// to the field's width.
std::string withMenuTexts(const std::string& golden);

// A new dump to be written over `golden`: each text that `golden` stood a
// name for is named again, where the name fits the text's field.
std::string withMenuNames(const std::string& dump, const std::string& golden);
