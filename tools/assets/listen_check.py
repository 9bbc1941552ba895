# Renders MIDI files with FluidSynth and the General MIDI sound font at the
# gain the game plays them with, and fails on a render that is silent or clips.
import math
import os
import subprocess
import sys
import tempfile

from . import wave_codec

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
GAIN = 0.5  # the game's synthesiser gain


def main(paths):
    with tempfile.TemporaryDirectory() as tmp:
        for path in paths:
            wav = os.path.join(tmp, "render.wav")
            subprocess.run(["fluidsynth", "-ni", "-q", "-g", str(GAIN), "-r", "44100",
                            "-F", wav, SOUND_FONT, path], check=True,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            _, seconds, peak, rms = wave_codec.decode_levels(wav)
            name = os.path.splitext(os.path.basename(path))[0]
            if peak >= 0.99 or wave_codec.db(rms) < -40:
                raise SystemExit("%s: render peak %.3f rms %.1f dB" % (name, peak, wave_codec.db(rms)))
            print("%-7s rendered %6.2f s (with the release tail)  peak %5.1f dB  rms %5.1f dB"
                  % (name, seconds, wave_codec.db(peak), wave_codec.db(rms)))


if __name__ == "__main__":
    main(sys.argv[1:])
