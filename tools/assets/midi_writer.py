# A small Standard MIDI File writer: format 1, a conductor track for tempo and
# metre, then one track per part. Tracks are lists of events at absolute ticks;
# the writer sorts them and emits the delta times.
import struct

DIVISION = 480  # ticks per quarter note

# Sorting rank of events that share a tick: metadata and set-up first, then the
# notes that end, then the notes that start, so a repeated pitch is re-struck.
_SETUP, _OFF, _ON = 0, 1, 2


def vlq(n):
    """A MIDI variable-length quantity."""
    if n < 0:
        raise ValueError("negative delta time")
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


class Track:
    def __init__(self, name=None):
        self.events = []  # (tick, rank, sequence, bytes)
        if name:
            data = name.encode("ascii")
            self.meta(0, 0x03, data)

    def _add(self, tick, rank, data):
        self.events.append((int(tick), rank, len(self.events), bytes(data)))

    def meta(self, tick, kind, data):
        self._add(tick, _SETUP, bytes([0xFF, kind]) + vlq(len(data)) + data)

    def tempo(self, tick, bpm):
        self.meta(tick, 0x51, struct.pack(">I", round(60_000_000 / bpm))[1:])

    def time_signature(self, tick, numerator, denominator_power):
        self.meta(tick, 0x58, bytes([numerator, denominator_power, 24, 8]))

    def program(self, tick, channel, program):
        self._add(tick, _SETUP, [0xC0 | channel, program])

    def control(self, tick, channel, controller, value):
        self._add(tick, _SETUP, [0xB0 | channel, controller, value])

    def note(self, tick, length, channel, pitch, velocity):
        if length <= 0:
            return
        if not (0 <= pitch <= 127 and 1 <= velocity <= 127):
            raise ValueError("note %d velocity %d out of range" % (pitch, velocity))
        self._add(tick, _ON, [0x90 | channel, pitch, velocity])
        self._add(tick + length, _OFF, [0x80 | channel, pitch, 0])

    def last_tick(self):
        return max((e[0] for e in self.events), default=0)

    def chunk(self, end_tick):
        """The MTrk chunk, closed by an end-of-track event at end_tick."""
        if self.last_tick() > end_tick:
            raise ValueError("event after the end of the track")
        body = bytearray()
        now = 0
        for tick, _, _, data in sorted(self.events):
            body += vlq(tick - now) + data
            now = tick
        body += vlq(end_tick - now) + b"\xFF\x2F\x00"
        return b"MTrk" + struct.pack(">I", len(body)) + bytes(body)


def smf(tracks, end_tick):
    """A format-1 file of the given tracks, every one ending at end_tick."""
    header = b"MThd" + struct.pack(">IHHH", 6, 1, len(tracks), DIVISION)
    return header + b"".join(t.chunk(end_tick) for t in tracks)


def read_header(data):
    """(format, tracks declared, MTrk chunks found, division) of an SMF."""
    if data[0:4] != b"MThd":
        raise ValueError("not a MIDI file")
    length, fmt, ntracks, division = struct.unpack_from(">IHHH", data, 4)
    pos = 8 + length
    found = 0
    while pos + 8 <= len(data):
        cid, size = struct.unpack_from(">4sI", data, pos)
        if cid == b"MTrk":
            if not data[pos + 8 + size - 3: pos + 8 + size] == b"\xFF\x2F\x00":
                raise ValueError("track %d lacks its end-of-track event" % found)
            found += 1
        pos += 8 + size
    if pos != len(data):
        raise ValueError("trailing bytes after the last chunk")
    return fmt, ntracks, found, division
