// Placeholder until the music parser lands.
#include "music.h"
MusicScore parseMusic(std::string_view) { return {}; }
int notePitch(int, int) { return 0; }
