# Composes the game's eight tunes and writes them as resources/MIDI/MUSIC1..8.mid:
# the title, four battle tunes, the two jingles and the credits. Each longer tune
# is a chord chart plus styles for its parts; melodies come from a seeded random
# walk on a (often Japanese) scale, so every run writes the same bytes.
import os
import random
import sys

from . import REPO, midi_writer
from .midi_writer import DIVISION, Track

TRACKS = 33  # the conductor track and 32 part tracks, used or not
S16 = DIVISION // 4  # ticks of a sixteenth note
DRUMS = 9  # General MIDI percussion channel (channel 10)

NOTE_PC = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

CHORD_SHAPES = {
    "": (0, 4, 7), "m": (0, 3, 7), "7": (0, 4, 7, 10), "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11), "dim": (0, 3, 6), "sus4": (0, 5, 7), "sus2": (0, 2, 7),
    "5": (0, 7), "add9": (0, 4, 7, 14),
}

# Melody scales, as pitch classes above the key note.
SCALES = {
    "yo": (0, 2, 5, 7, 9),            # the folk-song scale of Japan
    "major_penta": (0, 2, 4, 7, 9),
    "minor_penta": (0, 3, 5, 7, 10),
    "hirajoshi": (0, 2, 3, 7, 8),
    "miyako": (0, 1, 5, 7, 8),        # miyako-bushi, the "in" scale of the koto
    "minor": (0, 2, 3, 5, 7, 8, 10),
}

# One bar's rhythm: (onset, length) in sixteenths.
RHYTHMS = {
    "heroic": [[(0, 6), (6, 2), (8, 4), (12, 4)], [(0, 4), (4, 4), (8, 8)],
               [(0, 3), (3, 1), (4, 4), (8, 4), (12, 2), (14, 2)],
               [(0, 8), (8, 2), (10, 2), (12, 4)]],
    "driving": [[(0, 2), (2, 2), (4, 2), (6, 2), (8, 4), (12, 2), (14, 2)],
                [(0, 3), (3, 3), (6, 2), (8, 2), (10, 2), (12, 4)],
                [(0, 4), (4, 2), (6, 4), (10, 2), (12, 2), (14, 2)],
                [(0, 2), (2, 1), (3, 1), (4, 2), (6, 2), (8, 8)]],
    "frantic": [[(0, 1), (1, 1), (2, 2), (4, 1), (5, 1), (6, 2), (8, 2), (10, 2), (12, 4)],
                [(0, 3), (3, 3), (6, 2), (8, 3), (11, 3), (14, 2)],
                [(0, 2), (2, 2), (4, 2), (6, 2), (8, 1), (9, 1), (10, 2), (12, 2), (14, 2)],
                [(0, 6), (6, 1), (7, 1), (8, 2), (10, 2), (12, 4)]],
    "warm": [[(0, 6), (6, 2), (8, 8)], [(0, 4), (4, 4), (8, 4), (12, 4)],
             [(0, 8), (8, 4), (12, 4)], [(0, 3), (3, 1), (4, 8), (12, 4)]],
}

# Drum patterns: General MIDI key -> sixteen steps; X accent, x normal, o soft.
DRUM_STYLES = {
    "march": {36: "x.......x.......", 38: "....x..o....x.oo", 42: "x.x.x.x.x.x.x.x.",
              47: "..............o."},
    "rock": {36: "x......xx.x.....", 38: "....X.......X...", 42: "x.x.x.x.x.x.x.x."},
    "drive": {36: "x..x..x.x..x..x.", 38: "....X.......X...", 42: "xoxoxoxoxoxoxoxo"},
    "intense": {36: "x.xxx.x.x.xxx.xx", 38: "....X..o....X.o.", 51: "x.x.x.x.x.x.x.x.",
                42: ".o.o.o.o.o.o.o.o"},
    "eerie": {36: "x.....x...x.....", 38: "....X.......X..o", 42: "x.ox.ox.x.ox.ox.",
              76: "..o.....o.....o.", 45: "..........o.o..."},
    "soft": {36: "x.......x.......", 37: "....x.......x...", 42: "o.o.o.o.o.o.o.o."},
}
VELOCITY = {"X": 112, "x": 92, "o": 58}
FILL = [(8, 50), (10, 48), (12, 47), (13, 47), (14, 45), (15, 45)]  # (step, tom)


def pc(name):
    value = NOTE_PC[name[0]]
    for mark in name[1:]:
        value += {"#": 1, "b": -1}[mark]
    return value % 12


def chord(symbol):
    """(root pitch class, pitch classes) of a chord symbol such as "Am" or "Bb"."""
    n = 2 if len(symbol) > 1 and symbol[1] in "#b" else 1
    root = pc(symbol[:n])
    return root, [(root + i) % 12 for i in CHORD_SHAPES[symbol[n:]]]


def near(pitch_class, centre):
    """The pitch of that class closest to centre."""
    p = centre - ((centre - pitch_class) % 12)
    return p + 12 if centre - p > 6 else p


class Song:
    def __init__(self, tune):
        self.tune = tune
        self.beats = tune.get("beats", 4)
        self.steps = self.beats * 4  # sixteenths per bar
        self.bar_ticks = self.steps * S16
        self.rng = random.Random(tune["seed"])
        # The chart: one entry per bar, each a list of (start step, length, chord).
        self.bars = []
        self.sections = []  # (label, first bar)
        for label, chart in tune["sections"]:
            self.sections.append((label, len(self.bars)))
            for bar in chart.split():
                parts = bar.split(",")
                each = self.steps // len(parts)
                self.bars.append([(i * each, each, c) for i, c in enumerate(parts)])
        self.end = len(self.bars) * self.bar_ticks

    def humanise(self, velocity, spread=6):
        return max(1, min(127, velocity + self.rng.randint(-spread, spread)))

    def put(self, track, channel, step_tick, length, pitch, velocity):
        # Nothing may sound past the last bar line: the tunes loop there.
        length = min(length, self.end - step_tick)
        track.note(step_tick, length, channel, pitch, velocity)

    def bar_tick(self, bar, step=0):
        return bar * self.bar_ticks + step * S16

    def chords_at(self, bar):
        return self.bars[bar]

    def chord_at(self, bar, step):
        for start, length, symbol in self.bars[bar]:
            if start <= step < start + length:
                return symbol
        return self.bars[bar][-1][2]

    def section_starts(self):
        return [first for _, first in self.sections]


# --- Parts -----------------------------------------------------------------


def melody(song, track, channel, part):
    key = pc(song.tune["key"])
    scale = {(key + s) % 12 for s in SCALES[part.get("scale", song.tune["scale"])]}
    low, high = part["range"]
    pitches = [p for p in range(low, high + 1) if p % 12 in scale]
    rhythms = RHYTHMS[part.get("rhythm", song.tune["rhythm"])]
    velocity = part.get("velocity", 100)
    centre = (low + high) // 2
    middle = min(range(len(pitches)), key=lambda i: abs(pitches[i] - centre))
    for label, first in song.sections:
        base = label.rstrip("'")
        length = next(len(chart.split()) for lab, chart in song.tune["sections"] if lab == label)
        # Every section starts its walk from the same place, so a repeated
        # section repeats its tune exactly.
        root, _ = chord(song.chord_at(first, 0))
        index = min(range(len(pitches)), key=lambda i: abs(pitches[i] - near(root, centre)))
        for i in range(length):
            bar = first + i
            varied = label.endswith("'") and i >= length // 2
            name = label if varied else base
            rng = random.Random("%s/%s/%d" % (song.tune["seed"], name, i))
            # Bars of a section pair up in rhythm (a b a b), which makes phrases.
            pick = random.Random("%s/%s/rhythm%d" % (song.tune["seed"], name, i % 2))
            rhythm = rhythms[pick.randrange(len(rhythms))]
            last_bar = i == length - 1
            if last_bar:
                rhythm = [(0, 4), (4, 4), (8, song.steps - 8)]
            rhythm = [(o, n) for o, n in rhythm if o < song.steps]
            for j, (onset, n) in enumerate(rhythm):
                if i or j:
                    index = step_walk(rng, index, len(pitches), middle)
                if onset % 8 == 0 or (last_bar and j == len(rhythm) - 1):
                    # Strong beats land on a tone of the chord, one step away at most.
                    _, tones = chord(song.chord_at(bar, onset))
                    fits = [k for k in (index, index - 1, index + 1)
                            if 0 <= k < len(pitches) and pitches[k] % 12 in tones]
                    if fits:
                        index = fits[0]
                n = min(n, song.steps - onset)
                accent = 10 if onset % 8 == 0 else 0
                song.put(track, channel, song.bar_tick(bar, onset), n * S16 - S16 // 4,
                         pitches[index], song.humanise(velocity - 8 + accent))


def step_walk(rng, index, count, middle):
    """The next scale index of a melody: mostly steps, some leaps, drawn back
    toward the middle of the range and reflected at its ends."""
    step = rng.choice([-2, -1, -1, -1, -1, 1, 1, 1, 1, 2, 0])
    if (index - middle) * step > 0 and abs(index - middle) > 2 and rng.random() < 0.7:
        step = -step
    index += step
    if index < 0:
        index = -index
    if index >= count:
        index = 2 * (count - 1) - index
    return max(0, min(count - 1, index))


def voicing(symbol, centre):
    _, tones = chord(symbol)
    return sorted(near(t, centre) for t in tones)


def harmony(song, track, channel, part):
    style = part["style"]
    centre = part.get("centre", 62)
    velocity = part.get("velocity", 70)
    for bar in range(len(song.bars)):
        for start, length, symbol in song.chords_at(bar):
            notes = voicing(symbol, centre)
            root, _ = chord(symbol)
            if style == "pad":
                for p in notes:
                    song.put(track, channel, song.bar_tick(bar, start), length * S16, p,
                             song.humanise(velocity, 3))
            elif style in ("stabs", "tremolo", "power"):
                if style == "stabs":
                    hits = [(s, 2) for s in (0, 3, 6, 10, 12) if s < length]
                elif style == "tremolo":
                    hits = [(s, 1) for s in range(length)]
                else:
                    hits = [(s, 2) for s in range(0, length, 2)]
                    low = near(root, centre - 12)
                    notes = [low, low + 7, low + 12]
                for s, n in hits:
                    accent = 14 if s % 8 == 0 else (6 if s % 4 == 0 else 0)
                    for p in notes:
                        song.put(track, channel, song.bar_tick(bar, start + s),
                                 n * S16 - S16 // 3, p, song.humanise(velocity + accent - 8, 4))
            elif style in ("arp8", "arp16"):
                unit = 2 if style == "arp8" else 1
                ladder = notes + [p + 12 for p in notes]
                order = list(range(len(ladder))) + list(range(len(ladder) - 2, 0, -1))
                for k, s in enumerate(range(0, length, unit)):
                    p = ladder[order[k % len(order)]]
                    song.put(track, channel, song.bar_tick(bar, start + s), unit * S16, p,
                             song.humanise(velocity - (0 if s % 4 == 0 else 10), 4))
            else:
                raise ValueError(style)


def bass(song, track, channel, part):
    style = part["style"]
    centre = part.get("centre", 40)
    velocity = part.get("velocity", 96)
    for bar in range(len(song.bars)):
        for start, length, symbol in song.chords_at(bar):
            root, _ = chord(symbol)
            r = near(root, centre)
            if style == "root8":
                line = [(s, 2, r + (12 if s in (6, 14) else 0)) for s in range(0, length, 2)]
            elif style == "rootfifth":
                line = [(s, 4, r + (7 if (s // 4) % 2 else 0)) for s in range(0, length, 4)]
            elif style == "gallop":
                line = []
                for beat in range(0, length, 4):
                    line += [(beat, 2, r), (beat + 2, 1, r), (beat + 3, 1, r + (12 if beat == 12 else 0))]
            elif style == "walk":
                _, tones = chord(symbol)
                third = near(tones[1], r + 4)
                line = [(0, 4, r), (4, 4, third), (8, 4, r + 7), (12, 4, r + 12)]
                line = [(s, n, p) for s, n, p in line if s < length]
            elif style == "long":
                line = [(0, length, r)]
            else:
                raise ValueError(style)
            for s, n, p in line:
                song.put(track, channel, song.bar_tick(bar, start + s), n * S16 - S16 // 4, p,
                         song.humanise(velocity - (0 if s % 8 == 0 else 10), 4))


def hits(song, track, channel, part):
    # Heavy accents (taiko, timpani) on the chord root at the given steps of each bar.
    centre = part.get("centre", 48)
    for bar in range(len(song.bars)):
        for s in part["steps"]:
            root, _ = chord(song.chord_at(bar, s))
            song.put(track, channel, song.bar_tick(bar, s), 4 * S16, near(root, centre),
                     song.humanise(part.get("velocity", 100) + (10 if s == 0 else 0)))


def drums(song, track, channel, part):
    pattern = DRUM_STYLES[part["style"]]
    starts = set(song.section_starts())
    scale_v = part.get("velocity", 100) / 100
    for bar in range(len(song.bars)):
        fill = (bar + 1) in starts or bar == len(song.bars) - 1
        for key, steps in pattern.items():
            for s in range(song.steps):
                mark = steps[s % 16]
                if mark == "." or (fill and s >= 8 and key in (38, 45, 47, 76)):
                    continue
                v = round(VELOCITY[mark] * scale_v)
                song.put(track, channel, song.bar_tick(bar, s), S16, key, song.humanise(v, 5))
        if fill:
            for s, tom in FILL:
                song.put(track, channel, song.bar_tick(bar, s), S16, tom,
                         song.humanise(round((84 + 2 * s) * scale_v), 4))
        if bar in starts:
            song.put(track, channel, song.bar_tick(bar), 8 * S16, 49, round(110 * scale_v))


def written(song, track, channel, part):
    # A line written out note by note: "C5:4 r:2 E5:2 ..." with lengths in sixteenths.
    tick = 0
    velocity = part.get("velocity", 100)
    for token in part["notes"].split():
        names, n = token.split(":")
        n = int(n)
        for name in names.split("+"):
            if name != "r":
                pitch = pc(name[:-1]) + 12 * (int(name[-1]) + 1)
                song.put(track, channel, tick, n * S16 - S16 // 8, pitch, song.humanise(velocity, 3))
        tick += n * S16


def written_drums(song, track, channel, part):
    for key, steps in part["lines"].items():
        for s, mark in enumerate(steps):
            if mark != ".":
                song.put(track, channel, s * S16, 2 * S16, key,
                         round(VELOCITY[mark] * part.get("velocity", 100) / 100))


PART_WRITERS = {"melody": melody, "harmony": harmony, "bass": bass, "hits": hits,
                "drums": drums, "written": written, "written_drums": written_drums}


# --- The tunes -------------------------------------------------------------

TUNES = {
    # The title: heroic, D major with a yo-scale trumpet tune; loops.
    1: {"volume": 110, "name": "Title", "seed": 11, "tempo": 126, "key": "D", "scale": "yo", "rhythm": "heroic",
        "sections": [("A", "D A Bm G"), ("A'", "D A G A"),
                     ("B", "Bm G Em A"), ("A'", "D A G A")],
        "parts": [
            ("melody", "Trumpet", 56, {"range": (66, 86), "velocity": 104}),
            ("melody", "Horns", 60, {"range": (54, 74), "velocity": 78, "rhythm": "warm"}),
            ("harmony", "Strings", 48, {"style": "arp8", "centre": 64, "velocity": 66}),
            ("harmony", "Brass pad", 61, {"style": "pad", "centre": 58, "velocity": 58}),
            ("bass", "Bass", 33, {"style": "rootfifth", "centre": 40}),
            ("hits", "Timpani", 47, {"steps": (0, 8), "centre": 45, "velocity": 90}),
            ("drums", "Drums", 0, {"style": "march", "velocity": 90}),
        ]},
    # Rounds 0 and 1: driving A minor rock over a pentatonic lead; loops.
    2: {"volume": 61, "name": "Battle 1", "seed": 22, "tempo": 148, "key": "A", "scale": "minor_penta",
        "rhythm": "driving",
        "sections": [("A", "Am F G Em"), ("A'", "Am F G E"),
                     ("B", "F G Em Am"), ("B'", "F G E E"),
                     ("C", "Dm Em F G"), ("C'", "Dm Em F E")],
        "parts": [
            ("melody", "Lead", 81, {"range": (64, 84), "velocity": 100}),
            ("harmony", "Guitar", 30, {"style": "power", "centre": 57, "velocity": 74}),
            ("harmony", "Koto", 107, {"style": "arp8", "centre": 69, "velocity": 70}),
            ("bass", "Bass", 38, {"style": "root8", "centre": 40}),
            ("drums", "Drums", 0, {"style": "rock"}),
        ]},
    # Rounds 2 and 3: faster and heavier, D minor with a hirajoshi lead; loops.
    3: {"volume": 100, "name": "Battle 2", "seed": 33, "tempo": 160, "key": "D", "scale": "hirajoshi",
        "rhythm": "driving",
        "sections": [("A", "Dm Bb C A"), ("A'", "Dm Bb Gm A"),
                     ("B", "Gm Dm Bb A"), ("B'", "Gm Dm Bb,C A"),
                     ("C", "Bb C Dm Dm"), ("C'", "Bb C Gm A")],
        "parts": [
            ("melody", "Lead guitar", 29, {"range": (62, 86), "velocity": 104}),
            ("harmony", "Strings", 48, {"style": "tremolo", "centre": 62, "velocity": 62}),
            ("harmony", "Guitar", 30, {"style": "power", "centre": 52, "velocity": 70}),
            ("bass", "Bass", 34, {"style": "gallop", "centre": 38}),
            ("hits", "Taiko", 116, {"steps": (0, 6, 12), "centre": 45, "velocity": 96}),
            ("drums", "Drums", 0, {"style": "drive"}),
        ]},
    # Round 4, the final round: brass, choir and double kicks in C minor; loops.
    4: {"volume": 71, "name": "Final battle", "seed": 44, "tempo": 172, "key": "C", "scale": "minor_penta",
        "rhythm": "frantic",
        "sections": [("A", "Cm Ab Bb G"), ("A'", "Cm Ab Fm G"),
                     ("B", "Ab Bb Gm Cm"), ("B'", "Ab Bb G,Ab G"),
                     ("C", "Fm Gm Ab Bb"), ("C'", "Fm Gm Ab G")],
        "parts": [
            ("melody", "Synth brass", 62, {"range": (60, 84), "velocity": 106}),
            ("harmony", "Strings", 48, {"style": "arp16", "centre": 67, "velocity": 64}),
            ("harmony", "Choir", 52, {"style": "pad", "centre": 60, "velocity": 60}),
            ("harmony", "Brass", 61, {"style": "stabs", "centre": 58, "velocity": 72}),
            ("bass", "Bass", 38, {"style": "root8", "centre": 36}),
            ("hits", "Taiko", 116, {"steps": (0, 3, 8, 11, 14), "centre": 43, "velocity": 100}),
            ("drums", "Drums", 0, {"style": "intense"}),
        ]},
    # The lost game: a sad 3/4 phrase in A minor, once, 4 seconds.
    5: {"volume": 126, "name": "Lost", "seed": 55, "tempo": 90, "beats": 3, "key": "A", "scale": "minor",
        "rhythm": "warm", "sections": [("A", "Am,Dm,E Am")],
        "parts": [
            ("written", "Oboe", 68, {"notes": "E5:4 D5:4 C5:2 B4:2 A4:12", "velocity": 92}),
            ("written", "Strings", 48, {"notes": "A3+C4+E4:4 A3+D4+F4:4 G#3+B3+E4:4 A3+C4+E4:12",
                                        "velocity": 70}),
            ("written", "Cello", 42, {"notes": "A2:4 D2:4 E2:4 A1:12", "velocity": 84}),
            ("written_drums", "Drums", 0, {"lines": {45: "x...x...x...", 41: "x...........",
                                                     49: "............"}, "velocity": 70}),
        ]},
    # A won round: a bright trumpet fanfare in C major, once, 4 seconds.
    6: {"volume": 122, "name": "Won", "seed": 66, "tempo": 120, "key": "C", "scale": "major_penta",
        "rhythm": "heroic", "sections": [("A", "C,F,G C")],
        "parts": [
            ("written", "Trumpet", 56, {"notes": "G4:2 C5:2 E5:2 G5:6 E5:2 G5:2 C6:16",
                                        "velocity": 110}),
            ("written", "Brass", 61, {"notes": "C4+E4+G4:6 r:2 C4+F4+A4:4 D4+G4+B4:4 E4+G4+C5:16",
                                      "velocity": 90}),
            ("written", "Tuba", 58, {"notes": "C3:6 r:2 F2:4 G2:4 C2:16", "velocity": 96}),
            ("written_drums", "Drums", 0, {"lines": {
                36: "x.......x.......x...............",
                38: "....x.......xxxx................",
                49: "................X..............."}}),
        ]},
    # The credits: warm F major with flute, electric piano and koto; loops, 73 s.
    7: {"volume": 112, "name": "Credits", "seed": 77, "tempo": 92, "key": "F", "scale": "major_penta",
        "rhythm": "warm",
        "sections": [("A", "F C Dm Bb"), ("A'", "F C Bb C"),
                     ("B", "Dm Am Bb F"), ("B'", "Dm Am Gm C"),
                     ("A", "F C Dm Bb"), ("A'", "F C Bb C"),
                     ("C", "Bbmaj7 C Am Dm"), ("C'", "Bbmaj7 C Gm7 C")],
        "parts": [
            ("melody", "Flute", 73, {"range": (65, 86), "velocity": 92}),
            ("melody", "Koto", 107, {"range": (60, 79), "velocity": 66, "scale": "yo",
                                     "rhythm": "driving"}),
            ("harmony", "Piano", 4, {"style": "arp8", "centre": 60, "velocity": 62}),
            ("harmony", "Strings", 49, {"style": "pad", "centre": 57, "velocity": 52}),
            ("bass", "Bass", 33, {"style": "walk", "centre": 41, "velocity": 86}),
            ("drums", "Drums", 0, {"style": "soft", "velocity": 80}),
        ]},
    # The hidden round: eerie and fast on the miyako-bushi scale; loops.
    8: {"volume": 81, "name": "Hidden round", "seed": 88, "tempo": 188, "key": "E", "scale": "miyako",
        "rhythm": "frantic",
        "sections": [("A", "Am F E5 E5"), ("A'", "Am F Dm E5"),
                     ("B", "F E5 F E5"), ("B'", "F Am Bdim E5"),
                     ("C", "Dm Am F E5"), ("C'", "Dm Am Bdim E5")],
        "parts": [
            ("melody", "Shakuhachi", 77, {"range": (64, 88), "velocity": 104}),
            ("harmony", "Celesta", 8, {"style": "arp16", "centre": 76, "velocity": 64}),
            ("harmony", "Pad", 94, {"style": "pad", "centre": 60, "velocity": 60}),
            ("harmony", "Shamisen", 106, {"style": "stabs", "centre": 59, "velocity": 76}),
            ("bass", "Bass", 39, {"style": "root8", "centre": 40}),
            ("drums", "Drums", 0, {"style": "eerie"}),
        ]},
}


def compose(number):
    tune = TUNES[number]
    song = Song(tune)
    conductor = Track(tune["name"])
    conductor.tempo(0, tune["tempo"])
    conductor.time_signature(0, song.beats, 2)
    tracks = [conductor]
    channel = 0
    for kind, name, program, part in tune["parts"]:
        track = Track(name)
        if kind in ("drums", "written_drums"):
            ch = DRUMS
        else:
            ch = channel
            channel += 1
            if channel == DRUMS:
                channel += 1
            track.program(0, ch, program)
        # One channel volume per tune evens out the loudness of the eight tunes.
        track.control(0, ch, 7, tune["volume"])
        track.control(0, ch, 10, 64 + part.get("pan", 0))
        track.control(0, ch, 91, part.get("reverb", 40))
        PART_WRITERS[kind](song, track, ch, part)
        tracks.append(track)
    while len(tracks) < TRACKS:
        tracks.append(Track())
    return midi_writer.smf(tracks, song.end), song.end / DIVISION * 60 / tune["tempo"]


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    for number in sorted(TUNES):
        data, seconds = compose(number)
        path = os.path.join(out_dir, "MUSIC%d.mid" % number)
        with open(path, "wb") as f:
            f.write(data)
        fmt, declared, found, division = midi_writer.read_header(data)
        if (fmt, declared, found, division) != (1, TRACKS, TRACKS, DIVISION):
            raise ValueError("%s: format %d, %d/%d tracks, division %d"
                             % (path, fmt, declared, found, division))
        print("MUSIC%d %-13s %6.2f s  %6d bytes" % (number, TUNES[number]["name"], seconds, len(data)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(REPO / "resources" / "MIDI"))
