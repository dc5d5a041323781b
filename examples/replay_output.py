"""Prints what the bots printed during a match, read from its replay file.

    python3 examples/replay_output.py replay.replay26 [UNIT_ID ...]

One line per printed line: the round, the unit id and the text. With unit
ids, only those units. Needs nothing but Python; the replay's schema is
src/map_loader/match_files.proto.
"""

import signal
import sys


def varint(data, at):
    value = shift = 0
    while True:
        byte = data[at]
        at += 1
        value |= (byte & 0x7F) << shift
        shift += 7
        if byte < 0x80:
            return value, at


def fields(data):
    """(field number, value) of one message; a length-delimited value is bytes."""
    at = 0
    while at < len(data):
        key, at = varint(data, at)
        number, wire = key >> 3, key & 7
        if wire == 0:
            value, at = varint(data, at)
        elif wire == 2:
            length, at = varint(data, at)
            value, at = data[at:at + length], at + length
        elif wire in (1, 5):
            size = 8 if wire == 1 else 4
            value, at = data[at:at + size], at + size
        else:
            raise ValueError(f"unknown wire type {wire}")
        yield number, value


def printed(replay):
    """(round, unit id, text) of every turn that printed something."""
    for round_index, turn in enumerate(value for number, value in fields(replay) if number == 3):  # Replay.turns
        for _, event in fields(turn):  # ReplayTurn.events
            for kind, record in fields(event):
                if kind != 9:  # ReplayEvent.turn_record
                    continue
                body = dict(fields(record))  # TurnRecordEvent: 1 unit_id, 2 output
                if body.get(2):
                    yield round_index, body.get(1, 0), body[2].decode("utf-8")


def main():
    signal.signal(signal.SIGPIPE, signal.SIG_DFL)  # quiet when piped into head
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip())
    units = {int(unit) for unit in sys.argv[2:]}
    with open(sys.argv[1], "rb") as file:
        replay = file.read()
    try:
        turns = list(printed(replay))
    except (ValueError, IndexError, UnicodeDecodeError) as broken:
        sys.exit(f"{sys.argv[1]}: not a replay file ({broken})")
    for round_index, unit, text in turns:
        if not units or unit in units:
            for line in text.splitlines():
                print(f"round {round_index} unit {unit}: {line}")


if __name__ == "__main__":
    main()
