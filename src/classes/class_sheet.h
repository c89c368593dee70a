// The scored class on the programme's own Student Scoring Sheet: the lines
// of the form the program prints blank, twenty pupils a sheet, each filled
// within its columns, the header's school, page and season, and each sheet's
// two counts at its foot. The sheets go through the printer channel as one
// print run, as the blank form does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "class_list.h"
#include "printer_channel.h"

enum class Season { None, Fall, Winter, Final };

// One pupil row: the name in code page 437 and the scored pupil.
struct SheetPupil {
    std::string name;
    ClassPupil pupil;
};

// Text as code page 437 that a printer prints as it stands: a character
// outside the code page, or one that would reach the printer as a control
// code, becomes "?" and its column (from 1, in characters) is added to
// `refused`.
std::string printableText(std::string_view utf8, std::vector<int>* refused = nullptr);

// The sheets' lines in code page 437, one list a sheet, at least one sheet.
// `form` is the stored scoring sheet; `school` is in code page 437. Throws
// Failure (62) when the form is not laid out as the delivered one.
std::vector<std::vector<std::string>> classSheets(const std::vector<std::string>& form,
                                                  const std::vector<SheetPupil>& pupils, std::string_view school,
                                                  Season season);

// How many sheets a class of `pupils` takes: at least one.
std::size_t classSheetCount(std::size_t pupils);
// One sheet, page `page` of `pages`, of the `rows` pupils (at most twenty)
// from `pupils`: a class printed a sheet at a time as it is read.
std::vector<std::string> classSheet(const std::vector<std::string>& form, const SheetPupil* pupils, std::size_t rows,
                                    std::string_view school, Season season, std::size_t page, std::size_t pages);

// The printer's set-up string, then every sheet's lines and a form feed;
// `afterLine`, when given, runs after each line (the screen's cancel check).
void printClassSheets(PrinterChannel& out, const std::vector<std::vector<std::string>>& sheets,
                      const std::function<void()>& afterLine = {});
