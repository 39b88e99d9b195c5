"""Mode 1, group 3: the glove. A glove floats in the air; a fist that flies through it becomes
a glove for the rest of its flight: a bigger fist whose blast reaches further and knocks out
armour at once. The group brings it in, then asks for it on the way to walls, shields,
bombs and the structures of group 2."""
from stagekit import *  # noqa: F401,F403

BG = "Group_03"


def stage21():
    """The glove: armour behind a wall, two launches. Through the glove on the way over, and
    one blow is enough."""
    return stage("Stage_21", "Sky_01", [
        player(-3.6),
        block("Wall", 0.2, GROUND_TOP, 0.8, 0.7),
        glove("Glove", -0.8, 2.6),
        enemy("Enemy_Armour", 3.4, kind="Enemy_02"),
        ledge("Roof", 2.2, 5.4, -1.6, rows=2),
    ], missiles=2)


def stage22():
    """Two armours, two gloves: each armour waits in its own shelter, each glove on its own
    way in."""
    return stage("Stage_22", "Sky_02", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.7),
        glove("Glove_1", -2.0, 2.4),
        ledge("Shelf", 0.4, 2.4, -0.8, rows=2),
        enemy("Enemy_Armour_1", 1.4, -0.8, kind="Enemy_02"),
        ledge("Roof_1", 0.4, 2.4, 2.6, rows=1),
        block("Wall_2", 3.0, GROUND_TOP, 3.6, 2.2),
        glove("Glove_2", 3.3, 4.2),
        enemy("Enemy_Armour_2", 4.6, kind="Enemy_02"),
    ], missiles=2)


def stage23():
    """Glove or bombs: armour between two bombs in a bunker with a chimney; the bombs alone
    leave him standing, the glove down the chimney does not."""
    return stage("Stage_23", "Sky_01", [
        player(-4.2),
        block("Tower", -1.6, GROUND_TOP, -1.0, 2.2),
        glove("Glove", 0.6, 4.6),
        ledge("Roof_A", -1.0, 2.2, -0.8, rows=2),
        ledge("Roof_B", 3.6, 5.4, -0.8, rows=2),
        bomb("Bomb_1", 2.2, GROUND_TOP),
        enemy("Enemy_Armour", 3.1, kind="Enemy_02"),
        bomb("Bomb_2", 4.0, GROUND_TOP),
        enemy("Enemy_1", 4.8),
    ], missiles=2)


def stage24():
    """The low glove: the glove hangs low behind a wall; fetch it, then climb back up to an
    enemy on a shelf."""
    return stage("Stage_24", "Sky_02", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, -0.3),
        glove("Glove", 2.4, -3.4),
        block("Back", 3.4, GROUND_TOP, 4.0, 1.7),
        ledge("Shelf", -0.4, 2.6, 2.2, rows=2),
        enemy("Enemy_Armour", 1.1, 2.2, kind="Enemy_02"),
        ledge("Lid", -0.4, 2.6, 5.4, rows=1),
    ], missiles=2)


def stage25():
    """Shield against glove: a shielded enemy under a thin roof turns his shield to the way in;
    a glove's blast on the roof reaches his head below."""
    return stage("Stage_25", "Sky_01", [
        player(-3.6),
        glove("Glove", -1.4, 2.4),
        block("Wall", 0.2, GROUND_TOP, 0.8, 1.7),
        ledge("Roof", 1.4, 5.4, -1.85, rows=1),
        enemy("Enemy_Shield", 3.4, kind="Enemy_01_ShieldL"),
    ], missiles=2)


def stage26():
    """Glove on the bridge: armour on a loose bridge over an alien; one glove blow under the
    bridge throws the lot."""
    return stage("Stage_26", "Sky_02", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.7),
        glove("Glove", 0.0, 4.4),
        *loose_bridge(-0.6),
        enemy("Enemy_Armour", 4.3, -0.2, kind="Enemy_02"),
        *cell("Cell", 2.4, 5.4, 2.4, wall_bottom=0.3),
        enemy("Enemy_Alien", 3.3, kind="Enemy_03"),
    ], missiles=2)


def stage27():
    """Two gloves, two armours: each armour sits behind its own wall with its own glove."""
    return stage("Stage_27", "Sky_01", [
        player(-4.2),
        block("Wall_1", -1.6, GROUND_TOP, -1.0, 0.7),
        glove("Glove_1", -2.2, 2.2),
        ledge("Shelf", 0.2, 2.2, -0.8, rows=2),
        enemy("Enemy_Armour_1", 1.2, -0.8, kind="Enemy_02"),
        ledge("Roof_1", 0.2, 2.2, 2.4, rows=1),
        block("Wall_2", 2.8, GROUND_TOP, 3.4, 2.7),
        glove("Glove_2", 2.0, 5.2),
        enemy("Enemy_Armour_2", 4.6, kind="Enemy_02"),
        ledge("Roof_2", 3.4, 5.4, -1.6, rows=2),
    ], missiles=2)


def stage28():
    """The armoured watchman: the cell and guard of stage 19, the guard in armour now, and a
    glove high above for him."""
    return stage("Stage_28", "Sky_02", [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.2),
        *bracket_bomb(1.4, 2.2, 0.4, 2.6, x=1.9),
        *cell("Cell", 2.2, 5.4, -2.0, wall_bottom=-4.5),
        enemy("Enemy_1", 3.5),
        ledge("Guard_Roof", 2.2, 4.4, 2.4, rows=2),
        enemy("Enemy_Guard", 3.4, -1.2, kind="Enemy_02"),
        glove("Glove", -1.6, 4.4),
    ], missiles=2)


def stage29():
    """Glove through the window: the glove waits in a window of a tall wall; beyond it an
    armour and a shield share a ledge."""
    return stage("Stage_29", "Sky_01", [
        player(-4.2),
        block("Wall_Low", -0.4, GROUND_TOP, 0.2, -0.8),
        block("Wall_High", -0.4, 0.7, 0.2, 5.2),
        glove("Glove", -0.1, -0.05),
        ledge("Ledge", 1.8, 5.4, 0.2, rows=2),
        enemy("Enemy_Armour", 3.0, 0.2, kind="Enemy_02"),
        enemy("Enemy_Shield", 4.4, 0.2, kind="Enemy_01_ShieldL"),
        ledge("Roof", 1.8, 5.4, 3.4, rows=1),
    ], missiles=2)


def stage30():
    """The forge: armour on the trapdoor of stage 11 and armour under it, a glove low on the
    way in, a shield in the corner."""
    return stage("Stage_30", "Sky_02", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.2),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        enemy("Enemy_Armour_1", 4.4, -1.0, kind="Enemy_02"),
        ledge("Roof", 1.2, 5.4, 2.3, rows=2),
        block("Cell_Wall", 1.2, -0.5, 1.8, 1.5),
        glove("Glove", 0.5, -2.7),
        enemy("Enemy_Armour_2", 3.1, kind="Enemy_02"),
        enemy("Enemy_Shield", 4.6, kind="Enemy_01_ShieldL"),
    ], missiles=3)


STAGES = [StageDef(1, 3, 20 + n, BG, make) for n, make in enumerate(
    [stage21, stage22, stage23, stage24, stage25, stage26, stage27, stage28, stage29, stage30], 1)]
