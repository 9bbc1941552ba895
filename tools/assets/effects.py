# Synthesises the game's eleven sound effects with sox (and espeak-ng for the
# announcer's two calls) and writes them as resources/WAVE/SOUND1..SOUND11.wav.
import os
import sys
import tempfile

from . import REPO, wave_codec
from .wave_codec import sox

RATE = 44100
FLOAT = ["-r", RATE, "-c", 1, "-e", "floating-point", "-b", 32]


class Work:
    """Numbered scratch files in one temporary folder."""

    def __init__(self, folder):
        self.folder = folder
        self.count = 0

    def new(self):
        self.count += 1
        return os.path.join(self.folder, "part%03d.wav" % self.count)

    def synth(self, seconds, *args):
        """sox -n synthesis: args are the synth generator, then any effects."""
        out = self.new()
        sox("-n", *FLOAT, out, "synth", seconds, *args)
        return out

    def mix(self, parts, *effects):
        """Mixes (volume, file) pairs; every part starts at 0 (delay with pad)."""
        out = self.new()
        inputs = []
        for volume, path in parts:
            inputs += ["-v", volume, path]
        sox("-m", *inputs, *FLOAT, out, *effects)
        return out

    def process(self, path, *effects):
        out = self.new()
        sox(path, *FLOAT, out, *effects)
        return out


def note(name):
    """Frequency of a note such as "C4" or "F#5" (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    semis += (int(rest) - 4) * 12
    return 440.0 * 2 ** (semis / 12)


def intro_sting(w):
    # A bright brass-like swell on C major with a rising shimmer, about 2 s.
    parts = []
    for i, n in enumerate(["C3", "G3", "C4", "E4", "G4", "C5"]):
        f = note(n)
        p = w.synth(2.2, "sawtooth", f, "sawtooth", f * 1.004, "remix", "-",
                    "lowpass", 1800 + 300 * i, "fade", "q", 0.08 + 0.04 * i, 2.2, 1.3)
        parts.append((1.0, p))
    shimmer = w.synth(1.2, "sine", "%g-%g" % (note("C6"), note("C7")),
                      "tremolo", 18, 60, "fade", "q", 0.3, 1.2, 0.6, "pad", 0.15)
    parts.append((0.35, shimmer))
    return w.mix(parts, "reverb", 45, "trim", 0, 2.3, "fade", "t", 0, 2.3, 0.4)


def banner_gong(w):
    # A soft whoosh into a gong stroke whose partials ring on for the banner's hold.
    partials = [(98, 1.0), (161, 0.7), (227, 0.55), (296, 0.4), (395, 0.3), (512, 0.2), (667, 0.12)]
    parts = []
    for f, v in partials:
        p = w.synth(2.8, "sine", f, "fade", "l", 0.005, 2.8, 2.75 - f / 900,
                    "tremolo", 3 + f / 200, 20, "pad", 0.25)
        parts.append((v, p))
    whoosh = w.synth(0.45, "pinknoise", "bandpass", 1200, "0.8q",
                     "fade", "q", 0.3, 0.45, 0.15)
    parts.append((0.5, whoosh))
    return w.mix(parts, "reverb", 30, "trim", 0, 3.0, "fade", "t", 0, 3.0, 0.3)


def fill_chime(w):
    # A quick rising bell arpeggio for the hit-point fill, 1.0 s in all.
    parts = []
    for i, n in enumerate(["C6", "E6", "G6", "C7"]):
        f = note(n)
        p = w.synth(0.85 - 0.12 * i, "sine", f, "sine", f * 2.76, "remix", "-",
                    "fade", "l", 0.003, 0.85 - 0.12 * i, 0.8 - 0.12 * i, "pad", 0.1 * i)
        parts.append((1.0, p))
    return w.mix(parts, "reverb", 25, "trim", 0, 1.0, "fade", "t", 0, 1.0, 0.25)


def player_click(w):
    # Short and crisp: a bright tick over a high blip, 50 ms.
    tick = w.synth(0.012, "whitenoise", "highpass", 3000, "fade", "l", 0, 0.012, 0.011)
    blip = w.synth(0.05, "sine", "2400-1600", "fade", "l", 0, 0.05, 0.048)
    return w.mix([(0.8, tick), (1.0, blip)])


def opponent_click(w):
    # A lower, woody tock for the opponent's clicks, 60 ms.
    tock = w.synth(0.06, "sine", "900-500", "fade", "l", 0, 0.06, 0.058)
    knock = w.synth(0.015, "brownnoise", "lowpass", 1500, "fade", "l", 0, 0.015, 0.014)
    return w.mix([(1.0, tock), (0.7, knock)])


def player_hit(w):
    # A heavy body thud: a falling low sine under a dull noise burst, 0.4 s.
    body = w.synth(0.4, "sine", "160-38", "fade", "l", 0, 0.4, 0.38)
    punch = w.synth(0.12, "brownnoise", "lowpass", 900, "fade", "l", 0, 0.12, 0.11)
    return w.mix([(1.0, body), (0.8, punch)], "overdrive", 12, "gain", "-n", -3)


def opponent_hit(w):
    # A brighter smack for the blow the player lands, 0.3 s.
    crack = w.synth(0.06, "whitenoise", "bandpass", 2500, "1q", "fade", "l", 0, 0.06, 0.055)
    body = w.synth(0.3, "sine", "420-90", "fade", "l", 0, 0.3, 0.28)
    thump = w.synth(0.15, "pinknoise", "lowpass", 1800, "fade", "l", 0, 0.15, 0.14)
    return w.mix([(0.9, crack), (1.0, body), (0.7, thump)], "overdrive", 8, "gain", "-n", -3)


def chord_blip(w):
    # Two quick rising triangle blips: a title chord took effect, 0.16 s.
    a = w.synth(0.07, "triangle", note("A5"), "lowpass", 4000, "fade", "l", 0.002, 0.07, 0.02)
    b = w.synth(0.09, "triangle", note("E6"), "lowpass", 5000,
                "fade", "l", 0.002, 0.09, 0.05, "pad", 0.07)
    return w.mix([(1.0, a), (1.0, b)])


def start_whoosh(w):
    # The start click: a sharp click, then an upward sweep of noise and tone, 0.5 s.
    click = w.synth(0.015, "whitenoise", "highpass", 2000, "fade", "l", 0, 0.015, 0.014)
    sweep = w.synth(0.45, "sine", "300-2400", "fade", "q", 0.05, 0.45, 0.2, "pad", 0.02)
    air = w.synth(0.45, "pinknoise", "highpass", 1500, "fade", "q", 0.2, 0.45, 0.25, "pad", 0.02)
    return w.mix([(0.8, click), (0.6, sweep), (0.7, air)], "trim", 0, 0.5)


def announcer(w, reading, pitch, speed):
    # A deep stadium announcer: espeak-ng's Japanese voice, lowered, driven and
    # given a hall echo.
    raw = w.new()
    wave_codec.run("espeak-ng", "-v", "ja+m3", "-p", pitch, "-s", speed, "-a", 180,
                   "-w", raw, reading)
    return w.process(raw, "rate", RATE, "silence", 1, 0.01, "0.5%", "reverse",
                     "silence", 1, 0.01, "0.5%", "reverse",
                     "pitch", -350, "bass", 6, "treble", 3, "overdrive", 6,
                     "compand", "0.01,0.2", "6:-40,-20,-10", -4, -40, 0.05,
                     "pad", 0, 0.6, "echos", 0.8, 0.7, 90, 0.35, 180, 0.2,
                     "reverb", 50)


# SOUNDn: (builder, encoding)
SOUNDS = [
    (intro_sting, "gsm44"),
    (banner_gong, "gsm44"),
    (fill_chime, "gsm22"),
    (player_click, "gsm44"),
    (opponent_click, "u8_8000"),
    (player_hit, "gsm44"),
    (lambda w: announcer(w, "れでぃー！", 40, 130), "gsm44"),
    (lambda w: announcer(w, "ごー！", 45, 100), "gsm44"),
    (chord_blip, "gsm44"),
    (start_whoosh, "u8_22050"),
    (opponent_hit, "gsm44"),
]


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n, (build, kind) in enumerate(SOUNDS, start=1):
            scratch = os.path.join(tmp, "s%d" % n)
            os.makedirs(scratch)
            source = build(Work(scratch))
            target = os.path.join(out_dir, "SOUND%d.wav" % n)
            wave_codec.encode(source, target, kind)
            print(wave_codec.verify(target, kind))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(REPO / "resources" / "WAVE"))
