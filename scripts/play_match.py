"""Plays one match with orlix_engine.run_game and prints the result dict.

Run through scripts/play, which first runs this with --check-only (any
Python 3, before anything is built: the arguments are checked and nothing
else happens), then builds the engine and runs it again with the build's
Python 3.12 and the engine on the path. Every refusal and every error of the
match is one line on standard error and a non-zero exit code.
"""

import argparse
import os
import pprint
import subprocess
import sys

HELP_SHOWN = 100  # --check-only's exit code after --help: nothing more to do


class Refused(Exception):
    """An argument that cannot be played; its text is the whole message."""


def parse_arguments(argv):
    parser = argparse.ArgumentParser(prog="scripts/play", description="Play one match between two bots.")
    parser.add_argument("--engine-root", required=True, help=argparse.SUPPRESS)
    parser.add_argument("--build", required=True, help=argparse.SUPPRESS)
    parser.add_argument("--check-only", action="store_true", help=argparse.SUPPRESS)
    parser.add_argument("bot_a", nargs="?", help="entry file of team A's bot (a .py file, such as my_bot/main.py)")
    parser.add_argument("bot_b", nargs="?", help="entry file of team B's bot")
    parser.add_argument("map", nargs="?",
                        help="map file, or a map drawn as text like examples/maps/crossing.txt "
                             "(default: the example map)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--turn-timeout-ms", type=int, default=0, help="per-turn budget; 0 for none")
    parser.add_argument("--replay", default="replay.replay26", help="where the replay is written")
    try:
        args = parser.parse_args(argv)
    except SystemExit as done:
        if done.code == 0 and "--check-only" in argv:
            raise SystemExit(HELP_SHOWN) from None
        raise
    if (args.bot_a is None) != (args.bot_b is None):
        parser.error("give both bots, or neither for the example match")
    return args


def check_bot(team, path):
    # The engine reads every Python file below the entry file's folder: a
    # folder given here would make it read the folder above, and everything
    # under that.
    if os.path.isdir(path):
        entry = os.path.join(path, "main.py")
        hint = f"did you mean {entry}?" if os.path.isfile(entry) else "give the bot's entry file, such as my_bot/main.py"
        raise Refused(f"bot {team}: {path} is a folder; {hint}")
    if not os.path.isfile(path):
        raise Refused(f"bot {team}: {path} does not exist")
    if not path.endswith(".py"):
        raise Refused(f"bot {team}: {path} is not a .py file; give the bot's entry file, such as my_bot/main.py")


def check_map(path):
    if not os.path.isfile(path):
        raise Refused(f"map: {path} is not a file")


def is_text(path):
    """Whether the file is text (a map drawn as text), not a map file: a map
    file's first byte is a field tag below 0x20."""
    with open(path, "rb") as file:
        data = file.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        return False
    return bool(text) and all(c >= " " or c in "\t\r\n" for c in text)


def encoded_map(path, build):
    """A map file for `path`: the file itself, or the map file encoded from its text."""
    if not is_text(path):
        return path
    encoder = os.path.join(build, "examples", "encode_map_text")
    name = os.path.splitext(os.path.basename(path))[0] + ".map"
    out = os.path.join(build, "maps", "from_text", name)
    if not os.access(encoder, os.X_OK):
        raise Refused(f"map: {path} is a map drawn as text; encode it first with: "
                      f"{encoder} {path} {os.path.splitext(path)[0]}.map")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    done = subprocess.run([encoder, path, out], capture_output=True, text=True)
    if done.returncode != 0:
        raise Refused(f"map: {path} is text but not a map that encodes: "
                      f"{done.stderr.strip() or 'exit code %d' % done.returncode}")
    print(f"scripts/play: map {path} encoded into {out}", flush=True)
    return out


def main(argv):
    args = parse_arguments(argv)
    try:
        if args.bot_a is not None:
            check_bot("A", args.bot_a)
            check_bot("B", args.bot_b)
        if args.map is not None:
            check_map(args.map)
        if args.check_only:
            return 0
        examples = os.path.join(args.engine_root, "examples")
        bot_a = args.bot_a or os.path.join(examples, "builder", "main.py")
        bot_b = args.bot_b or os.path.join(examples, "starter", "main.py")
        map_path = encoded_map(args.map, args.build) if args.map else os.path.join(args.build, "maps",
                                                                                   "crossing.map")
    except Refused as refused:
        print(f"scripts/play: {refused}", file=sys.stderr)
        return 2

    import orlix_engine

    try:
        result = orlix_engine.run_game(bot_a, bot_b, args.engine_root, map_path, args.replay, seed=args.seed,
                                       turn_timeout_ms=args.turn_timeout_ms)
    except KeyboardInterrupt:
        sys.stdout.flush()
        print("scripts/play: interrupted", file=sys.stderr)
        return 130
    except BaseException as error:  # EngineFault derives from BaseException
        sys.stdout.flush()
        print(f"scripts/play: the match failed: {type(error).__name__}: {error}", file=sys.stderr)
        return 1
    sys.stdout.flush()
    pprint.pprint(result, sort_dicts=False)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
