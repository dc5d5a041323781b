"""Plays one match with orlix_engine.run_game and prints the result dict.
Run through scripts/play, which builds the engine and puts it on the path."""

import argparse
import os
import pprint
import sys

import orlix_engine


def main():
    parser = argparse.ArgumentParser(prog="scripts/play", description="Play one match between two bots.")
    parser.add_argument("--engine-root", required=True, help=argparse.SUPPRESS)
    parser.add_argument("--default-map", required=True, help=argparse.SUPPRESS)
    parser.add_argument("bot_a", nargs="?", help="entry file of team A's bot")
    parser.add_argument("bot_b", nargs="?", help="entry file of team B's bot")
    parser.add_argument("map", nargs="?", help="map file (default: the example map)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--turn-timeout-ms", type=int, default=0, help="per-turn budget; 0 for none")
    parser.add_argument("--replay", default="replay.replay26", help="where the replay is written")
    args = parser.parse_args()

    examples = os.path.join(args.engine_root, "examples")
    if (args.bot_a is None) != (args.bot_b is None):
        parser.error("give both bots, or neither for the example match")
    bot_a = args.bot_a or os.path.join(examples, "builder", "main.py")
    bot_b = args.bot_b or os.path.join(examples, "starter", "main.py")
    result = orlix_engine.run_game(bot_a, bot_b, args.engine_root, args.map or args.default_map, args.replay,
                                   seed=args.seed, turn_timeout_ms=args.turn_timeout_ms)
    sys.stdout.flush()
    pprint.pprint(result, sort_dicts=False)


if __name__ == "__main__":
    main()
