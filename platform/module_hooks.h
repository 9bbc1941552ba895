// The calls the platform's start-up, shutdown and message pump make into the
// sound module. Weak empty versions in session.cpp stand in until the sound
// module defines them; define them in a file the game's sound calls already
// pull in, or the linker keeps the empty ones.
#pragma once

namespace plat {

// After the display is up: open the audio device and the MIDI engine.
void StartSound();
// First thing at shutdown: stop the music, free every sound and tune, close
// the audio device.
void ShutdownSound();
// Inside every PumpMessages: notice the end of a tune played once.
void PollSoundEvents();

}  // namespace plat
