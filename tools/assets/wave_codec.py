# Encodes our synthesised sounds into the WAVE formats the game embeds and checks
# each result twice: its RIFF header by hand, and a full decode through the
# system's libsndfile, the library the game itself decodes with.
import ctypes
import ctypes.util
import math
import os
import struct
import subprocess
import tempfile

# Encodings of the embedded sounds: (format tag, sample rate, bits of PCM or None).
FORMATS = {
    "gsm44": (0x0031, 44100, None),
    "gsm22": (0x0031, 22050, None),
    "mp3": (0x0055, 22050, None),
    "u8_8000": (0x0001, 8000, 8),
    "u8_22050": (0x0001, 22050, 8),
}

PEAK_DB = -1.0  # every sound is peak-normalised to this before encoding


def run(*args):
    subprocess.run([str(a) for a in args], check=True)


def sox(*args):
    # -R seeds sox's noise and dither generators, so every run gives the same bytes.
    # sox can report a failed effect and still exit 0, so its messages count too.
    done = subprocess.run(["sox", "-R", "-V1"] + [str(a) for a in args],
                          capture_output=True, text=True)
    if done.returncode != 0 or "FAIL" in done.stderr:
        raise RuntimeError("sox %s: %s" % (" ".join(map(str, args)), done.stderr.strip()))


def encode(source, target, kind):
    """Writes source (any WAVE sox reads) to target in the encoding kind names.

    Lossy codecs overshoot on dense waveforms, so the level is lowered and the
    file made again until the decoded peak stays below full scale."""
    peak_db = PEAK_DB
    for _ in range(6):
        _encode_at(source, target, kind, peak_db)
        _, _, peak, _ = decode_levels(target)
        if db(peak) <= PEAK_DB + 0.5:
            break
        peak_db -= db(peak) - PEAK_DB + 0.2
    check_header(target, kind)


def _encode_at(source, target, kind, peak_db):
    tag, rate, _ = FORMATS[kind]
    with tempfile.TemporaryDirectory() as tmp:
        pcm = os.path.join(tmp, "pcm.wav")
        # Resample, then normalise at the final rate so the encoder sees the
        # level we ask for.
        sox(source, "-r", rate, "-c", 1, "-b", 16, pcm, "gain", "-n", "%.2f" % peak_db)
        if tag == 0x0031:
            sox(pcm, "-e", "gsm-full-rate", target)
            _fix_gsm_pad(target)
        elif tag == 0x0055:
            run("ffmpeg", "-v", "error", "-y", "-i", pcm, "-map_metadata", "-1",
                "-fflags", "+bitexact", "-flags:a", "+bitexact",
                "-c:a", "libmp3lame", "-b:a", "32k", "-ar", rate, "-ac", 1,
                "-f", "wav", target)
        else:
            sox(pcm, "-e", "unsigned-integer", "-b", 8, target)


GSM_BLOCK = 65  # bytes of one WAV49 block: two GSM frames, 320 samples


def _fix_gsm_pad(path):
    # sox counts the RIFF pad byte after an odd number of GSM blocks into the
    # data chunk's size; decoders then see a torn last block. Keep the pad byte
    # but leave it out of the size, as RIFF wants.
    with open(path, "r+b") as f:
        data = bytearray(f.read())
        for cid, off, size in chunks(data):
            if cid == b"data" and size % GSM_BLOCK == 1:
                struct.pack_into("<I", data, off - 4, size - 1)
                f.seek(0)
                f.write(data)


def chunks(data):
    """The top-level chunks of a RIFF WAVE file as (id, offset, size)."""
    if len(data) < 12 or data[0:4] != b"RIFF" or data[8:12] != b"WAVE":
        raise ValueError("not RIFF/WAVE")
    riff_size = struct.unpack_from("<I", data, 4)[0]
    if riff_size + 8 != len(data):
        raise ValueError("RIFF size %d does not match file size %d" % (riff_size, len(data)))
    out = []
    pos = 12
    while pos + 8 <= len(data):
        cid, size = struct.unpack_from("<4sI", data, pos)
        if pos + 8 + size > len(data):
            raise ValueError("chunk %r runs past the end" % cid)
        out.append((cid, pos + 8, size))
        pos += 8 + size + (size & 1)
    return out


def check_header(path, kind):
    tag, rate, bits = FORMATS[kind]
    with open(path, "rb") as f:
        data = f.read()
    found = {cid: (off, size) for cid, off, size in chunks(data)}
    if b"fmt " not in found or b"data" not in found:
        raise ValueError("%s: lacks a fmt or data chunk" % path)
    off, _ = found[b"fmt "]
    ftag, channels, srate, _, _, fbits = struct.unpack_from("<HHIIHH", data, off)
    want_fact = tag != 0x0001
    problems = []
    if ftag != tag:
        problems.append("format tag 0x%04x" % ftag)
    if channels != 1:
        problems.append("%d channels" % channels)
    if srate != rate:
        problems.append("rate %d" % srate)
    if bits is not None and fbits != bits:
        problems.append("%d bits" % fbits)
    if want_fact and b"fact" not in found:
        problems.append("no fact chunk")
    if found[b"data"][1] == 0:
        problems.append("empty data chunk")
    if problems:
        raise ValueError("%s: %s" % (path, ", ".join(problems)))


class _SfInfo(ctypes.Structure):
    _fields_ = [("frames", ctypes.c_int64), ("samplerate", ctypes.c_int),
                ("channels", ctypes.c_int), ("format", ctypes.c_int),
                ("sections", ctypes.c_int), ("seekable", ctypes.c_int)]


_sndfile = None


def _lib():
    global _sndfile
    if _sndfile is None:
        name = ctypes.util.find_library("sndfile") or "libsndfile.so.1"
        lib = ctypes.CDLL(name)
        lib.sf_open.restype = ctypes.c_void_p
        lib.sf_open.argtypes = [ctypes.c_char_p, ctypes.c_int, ctypes.POINTER(_SfInfo)]
        lib.sf_readf_float.restype = ctypes.c_int64
        lib.sf_readf_float.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_float), ctypes.c_int64]
        lib.sf_close.argtypes = [ctypes.c_void_p]
        lib.sf_strerror.restype = ctypes.c_char_p
        lib.sf_strerror.argtypes = [ctypes.c_void_p]
        _sndfile = lib
    return _sndfile


def decode_levels(path):
    """Decodes the whole file with libsndfile: (rate, seconds, peak, rms)."""
    lib = _lib()
    info = _SfInfo()
    handle = lib.sf_open(path.encode(), 0x10, ctypes.byref(info))  # SFM_READ
    if not handle:
        raise ValueError("%s: libsndfile cannot open it: %s"
                         % (path, lib.sf_strerror(None).decode()))
    block = 4096
    buf = (ctypes.c_float * (block * max(info.channels, 1)))()
    frames = 0
    peak = 0.0
    squares = 0.0
    try:
        while True:
            n = lib.sf_readf_float(handle, buf, block)
            if n <= 0:
                break
            for v in buf[: n * info.channels]:
                a = abs(v)
                if a > peak:
                    peak = a
                squares += v * v
            frames += n
    finally:
        lib.sf_close(handle)
    if frames == 0:
        raise ValueError("%s: libsndfile decodes no frames" % path)
    rms = math.sqrt(squares / frames)
    return info.samplerate, frames / info.samplerate, peak, rms


def db(v):
    return 20 * math.log10(v) if v > 0 else float("-inf")


def verify(path, kind):
    """Header and decode check; returns a one-line level report, raises on a fault."""
    check_header(path, kind)
    rate, seconds, peak, rms = decode_levels(path)
    if rate != FORMATS[kind][1]:
        raise ValueError("%s: libsndfile reports %d Hz" % (path, rate))
    if peak >= 0.999:
        raise ValueError("%s: clips (peak %.3f)" % (path, peak))
    if db(rms) < -40:
        raise ValueError("%s: nearly silent (rms %.1f dB)" % (path, db(rms)))
    return "%-8s %-8s %6.2f s  peak %6.1f dB  rms %6.1f dB" % (
        os.path.splitext(os.path.basename(path))[0], kind, seconds, db(peak), db(rms))
