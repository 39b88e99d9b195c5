"""Mode 1, group 2: structures. Pieces that hold enemies up or hang over them: a trapdoor
on a hinge, a bomb on a chain, a loose bridge, a swing on two chains. The group brings them in
one by one and then mixes them with the walls, shields and armour of group 1."""
from stagekit import *  # noqa: F401,F403

BG = "Group_02"


def stage11():
    """Trapdoor: the enemy waits in a closed cell whose floor is a plank hinged to the right
    wall; its free end rests on a bomb on a post. Over the brick wall and down the gap onto
    the bomb (or the top of its post): the bomb goes, the floor drops."""
    return stage("Stage_11", "Sky_01", [
        player(-3.6),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.7),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        enemy("Enemy_1", 4.4, -1.0),
        ledge("Roof", 1.2, 5.4, 2.3, rows=2),
        block("Cell_Wall", 1.2, -0.5, 1.8, 1.5),
    ])


def stage12():
    """Hanging bomb: a bomb hangs on a chain under a bracket, beside the cell of an enemy.
    Over the brick wall, down the shaft and in under the bracket."""
    return stage("Stage_12", "Sky_02", [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.2),
        *bracket_bomb(1.4, 2.2, 0.4, 2.6, x=1.9),
        *cell("Cell", 2.2, 5.4, -2.0, wall_bottom=-4.5),
        enemy("Enemy_1", 3.5),
    ])


def stage13():
    """Bridge: the enemy stands on a loose plank laid from a post to a ledge; any blow to the
    plank throws him off. His end is boxed in; the other end is open from above."""
    return stage("Stage_13", "Sky_01", [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.7),
        *loose_bridge(-1.0),
        *cell("Cell", 2.2, 5.4, 2.0, wall_bottom=-0.2),
        enemy("Enemy_1", 4.4, -0.6),
    ])


def stage14():
    """Swing: the enemy rides a plank hung on two chains under a ceiling, walled in on the
    left. From below, under the wall, the swing is open."""
    return stage("Stage_14", "Sky_02", [
        player(-3.6),
        block("Low_Wall", -0.4, GROUND_TOP, 0.2, -0.8),
        ledge("Ceiling", 0.8, 5.4, 2.6, rows=1),
        block("Cell_Wall", 0.8, -0.3, 1.4, 2.2),
        swing("Swing", 1.6, 5.2, -0.5, 2.2),
        enemy("Enemy_1", 3.8, -0.5),
    ])


def stage15():
    """Shield on a trapdoor: the shield faces the only way in; the door's bomb is the way."""
    return stage("Stage_15", "Sky_01", [
        player(-3.6),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.2),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        enemy("Enemy_Shield", 3.6, -1.0, kind="Enemy_01_ShieldL"),
        ledge("Roof", 2.0, 5.4, 2.3, rows=2),
    ])


def stage16():
    """Armour on a trapdoor: three blows would be needed, one fall is enough."""
    return stage("Stage_16", "Sky_02", [
        player(-4.2),
        block("Wall", -1.0, GROUND_TOP, -0.4, 3.2),
        *propped_trapdoor(4.9, 1.2, 5.2, -0.8),
        enemy("Enemy_Armour", 2.4, -0.8, kind="Enemy_02"),
        *cell("Cell", 0.6, 3.6, 2.0, side="right", wall_bottom=-0.3),
        ledge("Shelf", 0.6, 1.2, -0.8, rows=2),
    ])


def stage17():
    """Two chains: two bombs hang side by side between two cells; one sets off the other."""
    return stage("Stage_17", "Sky_01", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.7),
        ledge("Beam", 1.4, 4.4, 1.2, rows=1),
        hanging_bomb("Bomb_1", 2.2, 0.8, 1.6),
        hanging_bomb("Bomb_2", 3.7, 0.8, 1.6),
        *cell("Cell_L", 2.0, 3.2, -2.4, side="left", wall_bottom=-4.4),
        enemy("Enemy_1", 2.6),
        *cell("Cell_R", 4.0, 5.4, -2.4, side="left", wall_bottom=-4.4),
        enemy("Enemy_2", 4.9),
    ])


def stage18():
    """The alien's swing and a bridge: two enemies, each on a floor that gives way."""
    return stage("Stage_18", "Sky_02", [
        player(-4.2),
        block("Wall", -2.2, GROUND_TOP, -1.6, 0.2),
        *loose_bridge(-2.2, x_post=-0.4, x_plank=1.4, ledge_x=(3.0, 3.6)),
        enemy("Enemy_1", 2.4, -1.8),
        *cell("Cell", 1.8, 3.6, 0.4, side="left", wall_bottom=-1.3),
        ledge("Ceiling", 1.0, 5.4, 5.4, rows=1),
        swing("Swing", 3.0, 5.4, 2.2, 5.0),
        enemy("Enemy_Alien", 4.4, 2.2, kind="Enemy_03"),
        block("Alien_Wall", 3.0, 3.0, 3.6, 5.0),
    ])


def stage19():
    """The chain and the watchman: the cell of stage 12 again, with a guard on its roof under
    an awning, his shield turned away from the player: he is reached from the side, level."""
    return stage("Stage_19", "Sky_01", [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.2),
        *bracket_bomb(1.4, 2.2, 0.4, 2.6, x=1.9),
        *cell("Cell", 2.2, 5.4, -2.0, wall_bottom=-4.5),
        enemy("Enemy_1", 3.5),
        ledge("Guard_Roof", 2.2, 4.4, 2.4, rows=2),
        enemy("Enemy_Guard", 3.4, -1.2, kind="Enemy_01_ShieldR"),
    ])


def stage20():
    """The yard: the armoured guard of stage 16 rides the trapdoor again, and two more wait
    under it: a dropped door falls on them, a punch under it meets one of them first."""
    return stage("Stage_20", "Sky_02", [
        player(-4.2),
        block("Wall", -1.0, GROUND_TOP, -0.4, 3.2),
        *propped_trapdoor(4.9, 1.2, 5.2, -0.8),
        enemy("Enemy_Armour", 2.4, -0.8, kind="Enemy_02"),
        *cell("Cell", 0.6, 3.6, 2.0, side="right", wall_bottom=-0.3),
        ledge("Shelf", 0.6, 1.2, -0.8, rows=2),
        enemy("Enemy_1", 2.3),
        enemy("Enemy_Alien", 3.6, kind="Enemy_03"),
    ])


STAGES = [StageDef(1, 2, 10 + n, BG, make) for n, make in enumerate(
    [stage11, stage12, stage13, stage14, stage15, stage16, stage17, stage18, stage19, stage20], 1)]
