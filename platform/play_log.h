// Lets the sound and MIDI code tell the headless back end what was played.
// Does nothing unless the headless back end is installed.
#pragma once

#include "headless.h"

namespace plat {
void RecordEvent(headless::Event::Kind kind, const char* name, int mode);
}  // namespace plat
