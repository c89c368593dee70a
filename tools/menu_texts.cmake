# Writes OUTPUT, a C++ header of the menu texts in INPUT (lines of "name
# text", "#" starting a comment): one constant a text in namespace
# menu_text, and menu_text::all with every name and text. SOURCE_DIR is the
# checkout's, for the header's first line.
file(RELATIVE_PATH shown ${SOURCE_DIR} ${INPUT})
file(STRINGS ${INPUT} lines ENCODING UTF-8)
set(constants "")
set(all "")
foreach(line IN LISTS lines)
  if(line MATCHES "^#" OR line STREQUAL "")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*) (.+)$")
    message(FATAL_ERROR "${INPUT}: not a name and a text: ${line}")
  endif()
  set(name ${CMAKE_MATCH_1})
  string(REPLACE "\\" "\\\\" text "${CMAKE_MATCH_2}")
  string(REPLACE "\"" "\\\"" text "${text}")
  string(APPEND constants "inline constexpr std::string_view ${name} = \"${text}\";\n")
  string(APPEND all "    {\"${name}\", ${name}},\n")
endforeach()
set(content "// Made from ${shown} by tools/menu_texts.cmake.
#pragma once

#include <string_view>
#include <utility>

namespace menu_text {

${constants}
// Every text with its name, for the golden screens that stand {name} for it.
inline constexpr std::pair<std::string_view, std::string_view> all[] = {
${all}};

}  // namespace menu_text
")
# Written only when it changes (as configure_file writes), so that nothing
# rebuilds for nothing; @ONLY leaves the texts' own characters alone.
file(CONFIGURE OUTPUT ${OUTPUT} CONTENT "${content}" @ONLY)
