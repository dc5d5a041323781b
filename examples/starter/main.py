"""The smallest bot that does something.

Every core keeps a builder bot around; a builder bot walks in a straight
line, paving a road in front of itself where the ground is open, and turns
right when it cannot go on.
"""

from orlix import Direction, EntityType, Position

# The four ways a builder bot walks here, each followed by the one to its right.
TURN_RIGHT = {
    Direction.NORTH: Direction.EAST,
    Direction.EAST: Direction.SOUTH,
    Direction.SOUTH: Direction.WEST,
    Direction.WEST: Direction.NORTH,
}
STEP = {Direction.NORTH: (0, -1), Direction.EAST: (1, 0), Direction.SOUTH: (0, 1), Direction.WEST: (-1, 0)}


def step(position, direction):
    dx, dy = STEP[direction]
    return Position(position.x + dx, position.y + dy)


class Player:
    def __init__(self):
        self.heading = None

    def run(self, controller):
        kind = controller.get_entity_type()
        if kind == EntityType.CORE:
            self.run_core(controller)
        elif kind == EntityType.BUILDER_BOT:
            self.run_builder(controller)

    def run_core(self, controller):
        # One new builder bot every 100 rounds, on the first free tile of the core.
        if controller.get_current_round() % 100 != 0:
            return
        centre = controller.get_position()
        for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0), (0, 0)):
            tile = Position(centre.x + dx, centre.y + dy)
            if controller.can_spawn(tile):
                controller.spawn_builder(tile)
                print("spawned a builder bot at", tuple(tile))
                return

    def run_builder(self, controller):
        if self.heading is None:
            self.heading = list(TURN_RIGHT)[controller.get_id() % 4]
        ahead = step(controller.get_position(), self.heading)
        if controller.can_move(self.heading):
            controller.move(self.heading)
        elif controller.can_build_road(ahead):
            controller.build_road(ahead)
        else:
            self.heading = TURN_RIGHT[self.heading]
