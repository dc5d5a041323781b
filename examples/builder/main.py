"""A bot that plays the economy and defends itself.

The core spawns builder bots. Each builder bot picks the nearest free
titanium ore it can see and lays a line of conveyors from the core out to
it, walking on each conveyor as soon as it is built (builder bots walk only
on roads, conveyors and their own core). At the ore it builds a harvester;
the conveyors carry the titanium back into the core. Next to the harvester,
which feeds every building beside it, it places a gunner facing the enemy,
so that the gunner is loaded with titanium and shoots what comes near.
Gunners fire at the target they are given, unless it is their own team's.
"""

from orlix import Direction, EntityType, Environment, GameError, Position

STEP = {Direction.NORTH: (0, -1), Direction.EAST: (1, 0), Direction.SOUTH: (0, 1), Direction.WEST: (-1, 0)}
OPPOSITE = {Direction.NORTH: Direction.SOUTH, Direction.SOUTH: Direction.NORTH,
            Direction.EAST: Direction.WEST, Direction.WEST: Direction.EAST}
MAX_BUILDERS = 4


def step(position, direction):
    dx, dy = STEP[direction]
    return Position(position.x + dx, position.y + dy)


def distance_sq(a, b):
    return (a.x - b.x) ** 2 + (a.y - b.y) ** 2


def directions_towards(here, there):
    """The four directions, those that bring `here` closer to `there` first."""
    return sorted(STEP, key=lambda direction: distance_sq(step(here, direction), there))


class Player:
    def __init__(self):
        self.spawned = 0
        self.ore = None  # the ore this builder bot works towards
        self.gunner_tries = 0  # turns left to place a gunner by a new harvester
        self.stand = None  # where the builder bot stood when it built that harvester
        self.enemy_side = None

    def run(self, controller):
        kind = controller.get_entity_type()
        if self.enemy_side is None:
            # Maps are drawn mirrored: the enemy is on the other half.
            here = controller.get_position()
            self.enemy_side = Direction.EAST if here.x < controller.get_map_width() // 2 else Direction.WEST
        if kind == EntityType.CORE:
            self.run_core(controller)
        elif kind == EntityType.BUILDER_BOT:
            self.run_builder(controller)
        elif kind == EntityType.GUNNER:
            self.run_gunner(controller)

    # ---- Core ----

    def run_core(self, controller):
        if self.spawned >= MAX_BUILDERS or controller.get_current_round() % 20 != 0:
            return
        centre = controller.get_position()
        for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1), (1, 1), (-1, -1), (1, -1), (-1, 1)):
            tile = Position(centre.x + dx, centre.y + dy)
            if controller.can_spawn(tile):
                controller.spawn_builder(tile)
                self.spawned += 1
                return

    # ---- Builder bot ----

    def free_ore(self, controller):
        """The nearest titanium ore in sight that holds no building."""
        here = controller.get_position()
        ores = [tile for tile in controller.get_nearby_tiles()
                if controller.get_tile_env(tile) == Environment.ORE_TITANIUM
                and controller.get_tile_building_id(tile) is None]
        return min(ores, key=lambda tile: distance_sq(here, tile), default=None)

    def run_builder(self, controller):
        if self.gunner_tries > 0:
            self.gunner_tries -= 1
            if self.place_gunner(controller):
                self.gunner_tries = 0
            if self.gunner_tries == 0:
                self.ore = None  # on to the next ore
            return
        if (self.ore is None or not controller.is_in_vision(self.ore)
                or controller.get_tile_building_id(self.ore) is not None):
            self.ore = self.free_ore(controller)
            if self.ore is None:
                return  # nothing in sight yet
        here = controller.get_position()
        for direction in directions_towards(here, self.ore):
            ahead = step(here, direction)
            if ahead == self.ore:
                self.build_harvester(controller, here)
                return
            if controller.can_move(direction):
                controller.move(direction)
                return
            # Lay the next conveyor, pointing back the way it came: towards the core.
            if controller.can_build_conveyor(ahead, OPPOSITE[direction]):
                controller.build_conveyor(ahead, OPPOSITE[direction])
                return

    def build_harvester(self, controller, here):
        if controller.can_build_harvester(self.ore):
            controller.build_harvester(self.ore)
            self.stand = here
            self.gunner_tries = 30  # its action cooldown has to run down first

    def place_gunner(self, controller):
        """A gunner beside the harvester (not on the conveyor the builder bot stands on)."""
        for direction in STEP:
            tile = step(self.ore, direction)
            if tile == self.stand or distance_sq(self.stand, tile) > 2:
                continue
            if controller.can_build_gunner(tile, self.enemy_side):
                controller.build_gunner(tile, self.enemy_side)
                return True
        return False

    # ---- Gunner ----

    def run_gunner(self, controller):
        target = controller.get_gunner_target()
        if target is None or not controller.can_fire(target):
            return
        # The target is only the first thing in the line of fire, ours too. A
        # shot hits the builder bot on the tile, or else the building.
        struck = controller.get_tile_builder_bot_id(target)
        if struck is None:
            struck = controller.get_tile_building_id(target)
        if controller.get_team(struck) == controller.get_team():
            return
        try:
            controller.fire(target)
        except GameError as refused:
            print("could not fire:", refused)
