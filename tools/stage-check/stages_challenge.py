"""The challenge pool (table mode 3): two sets of five stages, played with one launch each. Every
stage is one steered flight that has to take everything: bomb chains, trapdoors, gloves.
Set 2 asks for finer steering than set 1."""
from stagekit import *  # noqa: F401,F403

BG_1 = "Challenge_Group_01"
BG_2 = "Challenge_Group_02"


def c_stage1():
    """Fuse: two enemies and two bombs in a row under a roof; down the gap onto the first bomb."""
    return stage("Stage_1", "Sky_01", [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.2),
        ledge("Roof_A", 0.2, 1.6, -1.6, rows=2),
        ledge("Roof_B", 2.6, 5.4, -1.6, rows=2),
        bomb("Bomb_1", 2.1, GROUND_TOP),
        enemy("Enemy_1", 3.0),
        bomb("Bomb_2", 3.8, GROUND_TOP),
        enemy("Enemy_2", 4.7),
    ], missiles=1)


def c_stage2():
    """Crowded door: two enemies on the trapdoor of stage 11."""
    return stage("Stage_2", "Sky_02", [
        player(-3.6),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.7),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        enemy("Enemy_1", 3.6, -1.0),
        enemy("Enemy_2", 4.7, -1.0),
        ledge("Roof", 1.2, 5.4, 2.3, rows=2),
        block("Cell_Wall", 1.2, -0.5, 1.8, 1.5),
    ], missiles=1)


def c_stage3():
    """Chain of chains: two hanging bombs close enough to set each other off, over two cells."""
    return stage("Stage_3", "Sky_01", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.7),
        ledge("Beam", 1.4, 4.6, 1.2, rows=1),
        hanging_bomb("Bomb_1", 2.2, 0.8, 2.4),
        hanging_bomb("Bomb_2", 3.8, 0.8, 2.4),
        *cell("Cell_L", 2.0, 3.2, -2.0, side="left", wall_bottom=-4.5),
        enemy("Enemy_1", 2.7),
        *cell("Cell_R", 4.0, 5.4, -2.0, side="left", wall_bottom=-4.5),
        enemy("Enemy_2", 4.9),
    ], missiles=1)


def c_stage4():
    """One glove, one armour, one alien: the glove's blast takes both."""
    return stage("Stage_4", "Sky_02", [
        player(-3.6),
        block("Wall", 0.2, GROUND_TOP, 0.8, 0.7),
        glove("Glove", -0.8, 2.6),
        enemy("Enemy_Armour", 3.2, kind="Enemy_02"),
        enemy("Enemy_Alien", 4.2, kind="Enemy_03"),
        ledge("Roof", 2.2, 5.4, -1.6, rows=2),
    ], missiles=1)


def c_stage5():
    """The long bridge: two enemies on one loose bridge, their end boxed in."""
    return stage("Stage_5", "Sky_01", [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.7),
        *loose_bridge(-1.0),
        enemy("Enemy_1", 3.4, -0.6),
        enemy("Enemy_2", 4.7, -0.6, kind="Enemy_03"),
        *cell("Cell", 2.6, 5.4, 2.0, wall_bottom=-0.2),
    ], missiles=1)


def c_stage6():
    """Bunker in one: the chimney bunker of mode 1, its boss and guards all in one flight."""
    floor = GROUND_TOP + 1.5
    return stage("Stage_6", "Sky_03", [
        player(-4.6),
        *chimney_room(floor, (0.8, 2.0)),
        enemy("Enemy_1", 0.0, floor),
        bomb("Bomb_1", 1.4, floor),
        enemy("Enemy_2", 2.3, floor),
        bomb("Bomb_2", 3.2, floor),
        enemy("Enemy_3", 4.4, floor),
    ], missiles=1)


def c_stage7():
    """Window and chimney: through a window in a tall wall, then down a chimney."""
    return stage("Stage_7", "Sky_04", [
        player(-4.2),
        block("Wall_Low", -0.4, GROUND_TOP, 0.2, -0.8),
        block("Wall_High", -0.4, 1.2, 0.2, 5.2),
        ledge("Roof_A", 0.2, 2.6, -1.6, rows=2),
        ledge("Roof_B", 3.6, 5.4, -1.6, rows=2),
        bomb("Bomb", 3.1, GROUND_TOP),
        enemy("Enemy_1", 2.2),
        enemy("Enemy_2", 4.2),
    ], missiles=1)


def c_stage8():
    """Shield and chain: a guard shields the row of bombs behind him; the fist comes down behind
    him, onto the first bomb."""
    return stage("Stage_8", "Sky_03", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.2),
        enemy("Enemy_Shield", 2.6, kind="Enemy_01_ShieldL"),
        ledge("Roof", 1.6, 3.2, -1.2, rows=2),
        bomb("Bomb_1", 3.6, GROUND_TOP),
        enemy("Enemy_1", 4.3),
        bomb("Bomb_2", 5.0, GROUND_TOP),
        ledge("Roof_2", 4.0, 5.4, -1.6, rows=2),
    ], missiles=1)


def c_stage9():
    """Armour on the swing: the glove first, then under the swing."""
    return stage("Stage_9", "Sky_04", [
        player(-3.6),
        glove("Glove", -2.2, 1.2),
        block("Low_Wall", -0.4, GROUND_TOP, 0.2, -0.8),
        ledge("Ceiling", 0.8, 5.4, 2.6, rows=1),
        block("Cell_Wall", 0.8, -0.3, 1.4, 2.2),
        swing("Swing", 1.6, 5.2, -0.5, 2.2),
        enemy("Enemy_Armour", 3.4, -0.5, kind="Enemy_02"),
        enemy("Enemy_2", 4.5, -0.5),
    ], missiles=1)


def c_stage10():
    """The last door: armour and a shield on a trapdoor, the way in past a bracket."""
    return stage("Stage_10", "Sky_03", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.7),
        ledge("Bracket", -1.0, 0.2, -0.2, rows=1),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        enemy("Enemy_Armour", 3.5, -1.0, kind="Enemy_02"),
        enemy("Enemy_Shield", 4.7, -1.0, kind="Enemy_01_ShieldL"),
        ledge("Roof", 1.2, 5.4, 2.3, rows=2),
        block("Cell_Wall", 1.2, -0.5, 1.8, 1.5),
    ], missiles=1)


STAGES = ([StageDef(3, 1, n, BG_1, make) for n, make in enumerate([c_stage1, c_stage2, c_stage3, c_stage4, c_stage5], 1)]
          + [StageDef(3, 2, 5 + n, BG_2, make) for n, make in enumerate([c_stage6, c_stage7, c_stage8, c_stage9, c_stage10], 1)])
