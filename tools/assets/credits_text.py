# Writes the credits text resources/TEXT/ENDING.txt: Shift-JIS lines ended by
# CR LF, 77 lines, then "@" as the very last byte. The lines are written here
# in UTF-8; the spacing (empty lines) is part of the scroll's timing.
import pathlib
import sys

from . import REPO

TEAM = "コルヴェッサ　リメイク班"

ROLES = [
    ("企画", TEAM),
    ("演出", TEAM),
    ("プログラム", TEAM),
    ("グラフィック", TEAM),
    ("キャラクター", TEAM),
    ("背景美術", TEAM),
    ("効果音", TEAM),
    ("音楽", TEAM),
    ("ボイス", TEAM),
    ("テスト", TEAM),
    ("スペシャルサンクス", "遊んでくれたあなた"),
    ("制作", TEAM),
]


def credits_lines():
    lines = ["クリアー！", "", ""]
    lines += ["おめでとうございます！", "",
              "ついに最後の相手を倒しました",
              "あなたの連打は本物だ", "",
              "遊んでくれてありがとう"]
    lines += [""] * 4 + ["スタッフ"] + [""] * 3
    for heading, names in ROLES:
        lines += [heading, names, "", ""]
    lines += [""] * 4 + ["本当にありがとうございました"] + [""] * 6
    lines += ["では　また　いつか　会おう"]
    return lines


def encode(lines):
    body = b"".join(line.encode("cp932") + b"\r\n" for line in lines)
    return body + b"@"


def check(lines, data):
    assert len(lines) == 77, len(lines)
    assert sum(1 for line in lines if not line) == 45
    for line in lines:
        assert len(line.encode("cp932")) <= 32, line
    assert lines[-1].encode("cp932").count(b"\x81\x40") == 3
    assert data.endswith(b"\r\n@")


def main():
    root = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else REPO
    lines = credits_lines()
    data = encode(lines)
    check(lines, data)
    out = root / "resources" / "TEXT" / "ENDING.txt"
    out.parent.mkdir(parents=True, exist_ok=True)
    out.write_bytes(data)
    print(f"{out}: {len(lines)} lines, {len(data)} bytes")


if __name__ == "__main__":
    main()
