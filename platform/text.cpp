// TEMPORARY placeholder for the text renderer.
#include "platform.h"

int SetTextFace(const char*, int) { return 0; }
int SetTextSize(int) { return 0; }
int DrawTextAt(int, int, const char*, unsigned int, unsigned int) { return 0; }
int MeasureTextWidth(const char*, int, int) { return 0; }
