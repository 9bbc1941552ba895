# Speaks the 42 voice lines of the player and the six opponents with
# espeak-ng's Japanese voice, gives each fighter its own pitch, pace and timbre
# with sox, and writes resources/WAVE/VOICE1..VOICE42.wav.
import os
import subprocess
import sys
import tempfile

from . import REPO, wave_codec
from .wave_codec import sox

RATE = 44100
LONGEST = 1.9  # seconds; the game waits while a voice plays, so lines stay short

# Each fighter: espeak-ng voice and variant, pitch (0-99), words per minute,
# and the sox effects that make its timbre.
FIGHTERS = {
    # zev, the player: a young hero, clear and a little bold.
    "zev": ("ja+m3", 55, 165, ["pitch", 120, "overdrive", 2, "bass", 2, "reverb", 12]),
    # アオス: a cheeky, quick lightweight.
    "aosu": ("ja+m7", 75, 185, ["pitch", 300, "treble", 2, "reverb", 8]),
    # 北白豚: a big, slow, grunting pig.
    "kitashirobuta": ("ja+m1", 25, 120, ["pitch", -450, "tremolo", 22, 30,
                                         "overdrive", 8, "bass", 6, "reverb", 10]),
    # ただし: calm and correct, speaks evenly in a small hall.
    "tadashi": ("ja+m2", 42, 145, ["pitch", -80, "treble", -2, "reverb", 30]),
    # オニ君: a rough young demon with a growl in the throat.
    "onikun": ("ja+croak", 35, 140, ["pitch", -250, "overdrive", 18, "bass", 4,
                                     "echo", 0.8, 0.5, 40, 0.3, "reverb", 20]),
    # おたま: the final opponent, a proud and sharp young woman.
    "otama": ("ja+f2", 62, 155, ["pitch", 150, "treble", 2, "reverb", 18]),
    # ピン子: the hidden round's ghostly girl, doubled and far away.
    "pinko": ("ja+f4", 85, 170, ["pitch", 350, "chorus", 0.6, 0.9, 45, 0.4, 0.3, 2.5, "-t",
                                 "phaser", 0.8, 0.74, 3, 0.4, 0.5, "-t", "reverb", 70]),
}

# (fighter, line as written, reading spoken). The readings are in kana because
# espeak-ng reads no kanji, and write the particles は and へ as they sound.
LINES = [
    # VOICE1-6, the player: entry, attacks weak/medium/strong, wins, loses.
    ("zev", "ゼブ参上！", "ぜぶ、さんじょう！"),
    ("zev", "えいっ！", "えーいっ！"),
    ("zev", "くらえっ！", "くらえっ！"),
    ("zev", "必殺！聖なる一撃！", "ひっさつ、せいなる いちげき！"),
    ("zev", "まだまだいけるぜ！", "まだまだ いけるぜ！"),
    ("zev", "む、無念…", "む、むねん"),
    # VOICE7-12, アオス.
    ("aosu", "オレがアオスだ！", "おれが あおすだ！"),
    ("aosu", "それっ！", "それっ！"),
    ("aosu", "えいやっ！", "えいやっ！"),
    ("aosu", "どりゃあ！", "どりゃあ！"),
    ("aosu", "へへん、弱いな！", "へへん、よわいな！"),
    ("aosu", "うわあ、負けたあ！", "うわあ、まけたあ！"),
    # VOICE13-18, 北白豚.
    ("kitashirobuta", "ぶひひ、食ってやる！", "ぶひひ、くって やる！"),
    ("kitashirobuta", "ぶひっ！", "ぶひっ！"),
    ("kitashirobuta", "ぶもおっ！", "ぶもおっ！"),
    ("kitashirobuta", "突進だぶう！", "とっしんだ ぶう！"),
    ("kitashirobuta", "ごちそうさまぶう！", "ごちそうさま ぶう！"),
    ("kitashirobuta", "ぶ、ぶひい…", "ぶ、ぶひい"),
    # VOICE19-24, ただし.
    ("tadashi", "正しく勝負だ。", "ただしく しょうぶだ。"),
    ("tadashi", "はっ！", "はっ！"),
    ("tadashi", "せいっ！", "せいっ！"),
    ("tadashi", "正義の一撃！", "せいぎの いちげき！"),
    ("tadashi", "正しい者が勝つのだ。", "ただしい ものが かつのだ。"),
    ("tadashi", "正しく…なかった…", "ただしく、なかった"),
    # VOICE25-30, オニ君.
    ("onikun", "オニ君様のお出ましだ！", "おにくんさまの おでましだ！"),
    ("onikun", "がおっ！", "がおっ！"),
    ("onikun", "鬼パンチ！", "おにぱんち！"),
    ("onikun", "鬼の怒り！", "おにの いかり！"),
    ("onikun", "がはは、鬼の勝ちだ！", "がはは、おにの かちだ！"),
    ("onikun", "鬼の目にも涙…", "おにの めにも なみだ"),
    # VOICE31-36, おたま.
    ("otama", "最後の相手は私よ。", "さいごの あいてわ わたしよ。"),
    ("otama", "えいっ！", "えいっ！"),
    ("otama", "おたまアタック！", "おたま あたっく！"),
    ("otama", "覚悟なさい！", "かくご なさい！"),
    ("otama", "百年早いわ。", "ひゃくねん はやいわ。"),
    ("otama", "そんな…私が…", "そんな、わたしが"),
    # VOICE37-42, ピン子.
    ("pinko", "裏の世界へようこそ…", "うらの せかいえ ようこそ"),
    ("pinko", "ふふっ！", "ふふっ！"),
    ("pinko", "きゃはっ！", "きゃはっ！"),
    ("pinko", "消えなさい！", "きえなさい！"),
    ("pinko", "あはは、もうおしまい？", "あはは、もう おしまい？"),
    ("pinko", "まさか…この私が…", "まさか、この わたしが"),
]


def encoding(n):
    """The WAVE encoding of VOICEn."""
    return "mp3" if 25 <= n <= 30 or 37 <= n <= 42 else "gsm44"


def seconds(path):
    out = subprocess.run(["soxi", "-D", path], check=True, capture_output=True, text=True)
    return float(out.stdout)


def speak(fighter, reading, folder):
    voice, pitch, speed, effects = FIGHTERS[fighter]
    raw = os.path.join(folder, "raw.wav")
    trimmed = os.path.join(folder, "trimmed.wav")
    voiced = os.path.join(folder, "voiced.wav")
    shaped = os.path.join(folder, "shaped.wav")
    wave_codec.run("espeak-ng", "-v", voice, "-p", pitch, "-s", speed, "-a", 160,
                   "-w", raw, reading)
    # Cut espeak's lead-in and trailing silence, keeping a short breath after.
    sox(raw, "-r", RATE, "-e", "floating-point", "-b", 32, trimmed,
        "silence", 1, 0.01, "0.3%", "reverse", "silence", 1, 0.01, "0.3%", "reverse")
    speed_up = []
    length = seconds(trimmed)
    if length > LONGEST - 0.2:
        speed_up = ["tempo", "-s", "%.3f" % (length / (LONGEST - 0.2))]
    sox(trimmed, "-e", "floating-point", "-b", 32, voiced, *speed_up, *effects)
    # A second pass: sox's compand fails after pitch and reverb in one chain.
    sox(voiced, "-e", "floating-point", "-b", 32, shaped, "pad", 0.02, 0.15, "fade", "t", 0.005, 0, 0.12, "compand", "0.005,0.15",
        "6:-50,-40,-25,-15,-5,-3", -3, -50, 0.02)
    return shaped


def main(out_dir):
    os.makedirs(out_dir, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for n, (fighter, _, reading) in enumerate(LINES, start=1):
            folder = os.path.join(tmp, "v%d" % n)
            os.makedirs(folder)
            target = os.path.join(out_dir, "VOICE%d.wav" % n)
            wave_codec.encode(speak(fighter, reading, folder), target, encoding(n))
            print(wave_codec.verify(target, encoding(n)))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else str(REPO / "resources" / "WAVE"))
