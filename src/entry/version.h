// The program's version, from the build: the release number and, where the
// sources were a git checkout, the commit they were built from.
#pragma once

const char* programVersion();
