// TEMPORARY placeholder for sound and MIDI: everything answers as missing.
#include "platform.h"

int SelectMidiEngine(int) { return 0; }
int LoadSoundResource(const char*, const char*, int) { return -1; }
int PlaySoundClip(int, int, int) { return -1; }
int IsSoundClipPlaying(int) { return -1; }
int LoadMidiResource(const char*, const char*) { return -1; }
int StartMidiTune(int, int) { return -1; }
int StopMidiTune(int) { return -1; }
int IsMidiTunePlaying(int) { return -1; }
