// The boxes of a print run: the confirmation box that asks for P or Esc, the
// status box that says PLEASE WAIT, and the printer-problem box.
#pragma once

#include <functional>
#include <string_view>

#include "program.h"

enum class PrintBox { Forms, Booklet, Tables };
enum class PrintChoice { Begin, Cancel };
enum class ProblemChoice { Retry, MainMenu, Cleared };

// The box's rectangle protected from glitter field A when glittering, and
// its solid-block frame drawn, blank inside.
void drawPrintBox(Program& program, PrintBox box);
// The confirmation box: Begin on P or p (the box stays for the status
// texts), Cancel on Esc (box erased). Other keys are
// ignored; keys typed earlier count.
PrintChoice askToBeginPrint(Program& program, PrintBox box);
// The status texts over the box; `formTitle` is the forms box's row-9 text.
// A click on its "<ESC>=Cancel" is Esc to the cancel check while the
// targets live.
[[nodiscard]] ClickTargets showPrintingBox(Program& program, PrintBox box, std::string_view formTitle = {});
// The forms box's "Printing n of m" line at the start of each copy.
void showPrintingCopy(Program& program, int copy, int copies);
// Blanks on black over the box's rectangle.
void erasePrintBox(Program& program, PrintBox box);

// Retry on R or r, MainMenu on Esc; the screen under the box is restored.
// `why` goes on the box's free row, cut to fit. Keys typed before the box
// came count. `cleared`, when given, is asked each tick: true closes the box
// by itself (Cleared).
ProblemChoice printerProblemBox(Program& program, std::string_view why = {}, const std::function<bool()>& cleared = {});
