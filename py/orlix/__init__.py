"""The game's enums, its position class and its rule-failure exception.

The engine reads these members once per interpreter and hands the very same
objects back to bots; it also sets ``Controller`` here to its own class.
"""

from enum import Enum
from typing import NamedTuple

__all__ = ["Team", "Direction", "Environment", "ResourceType", "EntityType", "Position", "GameError"]


class Team(Enum):
    A = "A"
    B = "B"


class Direction(Enum):
    NORTH = "north"
    NORTHEAST = "northeast"
    EAST = "east"
    SOUTHEAST = "southeast"
    SOUTH = "south"
    SOUTHWEST = "southwest"
    WEST = "west"
    NORTHWEST = "northwest"
    CENTRE = "centre"


class Environment(Enum):
    EMPTY = "empty"
    WALL = "wall"
    ORE_TITANIUM = "ore_titanium"
    ORE_AXIONITE = "ore_axionite"


class ResourceType(Enum):
    TITANIUM = "titanium"
    RAW_AXIONITE = "raw_axionite"
    REFINED_AXIONITE = "refined_axionite"


class EntityType(Enum):
    BUILDER_BOT = "builder_bot"
    CORE = "core"
    GUNNER = "gunner"
    SENTINEL = "sentinel"
    BREACH = "breach"
    LAUNCHER = "launcher"
    CONVEYOR = "conveyor"
    SPLITTER = "splitter"
    ARMOURED_CONVEYOR = "armoured_conveyor"
    BRIDGE = "bridge"
    HARVESTER = "harvester"
    FOUNDRY = "foundry"
    ROAD = "road"
    BARRIER = "barrier"
    MARKER = "marker"


class Position(NamedTuple):
    """A tile of the grid: x grows to the east, y to the south."""

    x: int
    y: int


class GameError(Exception):
    """An action or query that the rules refuse; the message says which."""
