"""Mode 1, group 5: corridors. The way to an enemy runs down a shaft and along a low corridor,
or up out of one: turns at the right moment, two in one flight. The group brings the corridor
in, then lays it through the bombs, shields, armour, gloves and structures of the groups
before."""
from stagekit import *  # noqa: F401,F403

BG = "Group_05"
FIRST = 37  # the mode's stage number of this group's first stage


def corridor(x1, ceiling=-1.6, shaft_top=2.4):
    """The player's wall, a shaft beside it and a corridor from the shaft's foot to x1 under a
    steel ceiling whose top is at `ceiling` (0.8 thick): over the wall, down the shaft, along."""
    h = round((shaft_top - ceiling) / 0.5) * 0.5  # whole bricks
    return [
        block("Wall", -2.2, GROUND_TOP, -1.6, 2.2),
        block("Shaft_Wall", 0.6, ceiling, 1.2, ceiling + h),
        ledge("Ceiling", 1.2, x1, ceiling, rows=2),
    ]


def g5_stage1():
    """The corridor: the enemy waits at the far end of a low corridor whose only door is the
    shaft at its near end. Down the shaft, then along."""
    return stage("Stage", "Sky_01", [
        player(-4.6),
        *corridor(3.6),
        enemy("Enemy_1", 4.4),
        ledge("Roof", 3.6, 5.4, -1.2, rows=2),
    ])


def g5_stage2():
    """Zigzag: down the shaft, along the corridor, up the far shaft to an enemy on a ledge."""
    return stage("Stage", "Sky_02", [
        player(-4.6),
        *corridor(3.6),
        ledge("Ledge", 4.2, 5.4, 0.2, rows=2),
        enemy("Enemy_1", 4.8, 0.2),
        ledge("Lid", 3.6, 5.4, 3.6, rows=2),
        block("Lid_Wall", 3.6, 1.3, 4.2, 2.8),
    ])


def g5_stage3():
    """Fuse at the end: the corridor ends at a bomb between two enemies."""
    return stage("Stage", "Sky_01", [
        player(-4.6),
        *corridor(3.0),
        enemy("Enemy_1", 3.4),
        bomb("Bomb", 4.2, GROUND_TOP),
        enemy("Enemy_2", 5.0),
        ledge("Roof", 3.0, 5.4, -1.2, rows=2),
    ], missiles=2)


def g5_stage4():
    """The shield at the end: the guard turns his shield down the corridor; the way to him is
    the chimney beyond him."""
    return stage("Stage", "Sky_02", [
        player(-4.6),
        *corridor(3.6),
        enemy("Enemy_Shield", 4.6, kind="Enemy_01_ShieldL"),
        ledge("Roof", 3.6, 4.4, -1.2, rows=2),
    ], missiles=2)


def g5_stage5():
    """The glove in the corridor: the glove waits inside; armour at the end."""
    return stage("Stage", "Sky_01", [
        player(-4.6),
        *corridor(3.6),
        glove("Glove", 2.4, -3.6),
        enemy("Enemy_Armour", 4.4, kind="Enemy_02"),
        ledge("Roof", 3.6, 5.4, -1.2, rows=2),
    ], missiles=2)


def g5_stage6():
    """The glove in the shaft: a guard with hit points stands at the corridor's end, back to
    it; the glove on the way down takes him in one blow."""
    return stage("Stage", "Sky_02", [
        player(-4.6),
        *corridor(3.6),
        glove("Glove", -0.5, 0.4),
        tough(enemy("Enemy_Guard", 4.4, kind="Enemy_01_ShieldR"), 3),
        ledge("Roof", 3.6, 5.4, -1.2, rows=2),
    ], missiles=2)


def g5_stage7():
    """Two floors: the corridor on the ground and a hall above it, an enemy at the end of
    each; the hall is open from above at its far end."""
    return stage("Stage", "Sky_01", [
        player(-4.6),
        *corridor(5.4, ceiling=-1.2, shaft_top=-0.7),
        enemy("Enemy_Low", 4.4),
        enemy("Enemy_High", 2.6, -1.2),
        ledge("Roof", 1.2, 3.8, 2.0, rows=2),
    ], missiles=2)


def g5_stage8():
    """A chain in the shaft: a bomb hangs in the shaft beside the first enemy of the corridor;
    the second waits at its far end."""
    return stage("Stage", "Sky_02", [
        player(-4.6),
        *corridor(5.4, ceiling=-1.2),
        ledge("Beam", -0.4, 0.6, 2.6, rows=1),
        hanging_bomb("Bomb", 0.2, 2.2, 4.2),
        enemy("Enemy_1", 2.0),
        enemy("Enemy_2", 4.4),
    ], missiles=2)


def g5_stage9():
    """The bridge over the corridor: an armour on a loose bridge above, an enemy in the
    corridor below; two floors, two ways in."""
    return stage("Stage", "Sky_01", [
        player(-4.6),
        *corridor(3.6, shaft_top=1.6),
        enemy("Enemy_1", 4.4),
        ledge("Roof", 3.6, 5.4, -1.2, rows=2),
        *loose_bridge(0.4, x_post=1.9, x_plank=3.6, post_bottom=-1.6),
        enemy("Enemy_Armour", 4.2, 0.8, kind="Enemy_02"),
        ledge("Lid", 2.8, 5.4, 4.0, rows=1),
        block("Lid_Wall", 2.8, 1.7, 3.4, 3.7),
    ], missiles=3)


def g5_stage10():
    """The maze: three enemies at the ends of three ways, armour and a shield among them."""
    return stage("Stage", "Sky_02", [
        player(-4.6),
        *corridor(3.6, shaft_top=0.6),
        enemy("Enemy_Low", 4.4),
        ledge("Roof_Low", 3.6, 5.4, -1.2, rows=2),
        ledge("Middle", 0.6, 5.4, 1.0, rows=2),
        enemy("Enemy_Shield", 1.2, 1.0, kind="Enemy_01_ShieldR"),
        ledge("Top", 3.0, 5.4, 4.0, rows=2),
        enemy("Enemy_Armour", 3.8, 4.0, kind="Enemy_02"),
        glove("Glove", 1.6, 6.4),
    ], missiles=3)


STAGES = [StageDef(1, 5, FIRST + n, BG, make) for n, make in enumerate(
    [g5_stage1, g5_stage2, g5_stage3, g5_stage4, g5_stage5, g5_stage6, g5_stage7, g5_stage8, g5_stage9, g5_stage10])]
