"""The asset generators: every picture, sound, voice, tune and the credits
text under resources/, made from nothing. Run from tools/ as modules, e.g.
`python3 -m assets.pictures`; with no folder given they write into this
repository's resources/."""
import pathlib

# The repository's root: this package is its tools/assets/.
REPO = pathlib.Path(__file__).resolve().parents[2]
