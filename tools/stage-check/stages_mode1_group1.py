"""Mode 1, group 1: the basics. Steering over and around walls, bombs, a shield, armour, an
alien, and the first combinations of them."""
from stagekit import *  # noqa: F401,F403


def mode1_stage1():
    """Tutorial: one enemy behind a wall. Launch up, then pull the fist down onto him."""
    return stage("Stage_1", "Sky_01", [
        player(-3.6),
        block("Wall", 1.6, GROUND_TOP, 2.2, -0.8),
        enemy("Enemy_1", 4.4),
    ])


def mode1_stage2():
    """Under the ledge: a ledge shelters the enemy from above and a wall from the left; the fist
    goes over the wall and dives through the gap between them."""
    return stage("Stage_2", "Sky_02", [
        player(-3.6),
        block("Wall", 1.0, GROUND_TOP, 1.6, -0.8),
        ledge("Ledge", 3.0, 5.4, -1.2),
        enemy("Enemy_1", 3.6),
    ])


def mode1_stage3():
    """High and low: one enemy stands on a high shelf behind a parapet of crates, one on the
    ground behind a low wall."""
    return stage("Stage_3", "Sky_01", [
        player(-3.6),
        block("LowWall", 0.8, GROUND_TOP, 1.4, -2.3),
        ledge("Shelf", 2.0, 5.4, 2.0, rows=2),
        crate("Crate_1", 2.5, 2.0),
        crate("Crate_2", 2.5, 3.0),
        enemy("Enemy_Top", 4.3, 2.0),
        enemy("Enemy_Low", 3.9),
    ])


def mode1_stage4():
    """Around the pillar: two enemies and a bomb between them behind a tall pillar; the fist
    goes over the pillar and comes back down onto the bomb."""
    return stage("Stage_4", "Sky_02", [
        player(-3.6),
        block("Pillar", -0.3, GROUND_TOP, 0.3, 3.2),
        enemy("Enemy_1", 2.0),
        bomb("Bomb", 3.15, GROUND_TOP),
        enemy("Enemy_2", 4.4),
    ])


def mode1_stage5():
    """Shield: the enemy's shield faces the door of its shelter; the fist flies over the roof and
    comes down at its unguarded back."""
    return stage("Stage_5", "Sky_01", [
        player(-4.2),
        ledge("Roof", 0.6, 3.4, -0.8),
        block("Lintel", 0.6, -2.7, 1.2, -1.2),
        enemy("Enemy_Shield", 3.0, kind="Enemy_01_ShieldL"),
    ])


def mode1_stage6():
    """Armour: the armoured enemy takes three hits. He waits in a bunker between two bombs; a
    dive through the gap beside the roof sets them off one after the other."""
    return stage("Stage_6", "Sky_02", [
        player(-3.6),
        block("Wall", 0.2, GROUND_TOP, 0.8, 0.2),
        ledge("Roof", 2.6, 5.4, -0.5, rows=2),
        bomb("Bomb_1", 2.2, GROUND_TOP),
        enemy("Enemy_Armour", 3.1, kind="Enemy_02"),
        bomb("Bomb_2", 4.0, GROUND_TOP),
        crate("Crate_1", 4.8, -0.5),
        crate("Crate_2", 4.8, 0.5),
    ])


def mode1_stage7():
    """The window: a tall wall with a window; one enemy under a roof behind it, an alien on the
    roof. Through the window for both: bent down under the roof for the first, levelled out
    over the roof for the alien."""
    return stage("Stage_7", "Sky_01", [
        player(-3.6),
        block("Wall_Low", 0.0, GROUND_TOP, 0.6, -0.8),
        block("Wall_High", 0.0, 0.4, 0.6, 4.4),
        ledge("Roof", 2.4, 5.4, -0.5, rows=2),
        enemy("Enemy_1", 3.4),
        enemy("Enemy_Alien", 4.5, -0.5, kind="Enemy_03"),
    ])


def mode1_stage8():
    """Two storeys: two shielded enemies in a two-storey shelter, both shields towards the
    player; each is reached from behind, the lower one down the gap by the side wall."""
    return stage("Stage_8", "Sky_02", [
        player(-3.6),
        ledge("Roof_Low", 1.0, 4.0, -0.8, rows=2),
        block("Lintel_Low", 1.0, -3.1, 1.6, -1.6),
        enemy("Enemy_Low", 3.2, kind="Enemy_01_ShieldL"),
        ledge("Roof_High", 0.6, 3.0, 3.4, rows=2),
        block("Lintel_High", 0.6, 1.1, 1.2, 2.6),
        enemy("Enemy_High", 2.3, -0.8, kind="Enemy_01_ShieldL"),
    ])


def mode1_stage9():
    """Chimney: three enemies and two bombs share a closed room on a brick base; the only way
    in is down its chimney onto the first bomb. An alien keeps watch on the roof."""
    floor = GROUND_TOP + 1.5
    return stage("Stage_9", "Sky_01", [
        player(-4.6),
        *chimney_room(floor, (0.8, 2.0)),
        enemy("Enemy_1", 0.0, floor),
        bomb("Bomb_1", 1.4, floor),
        enemy("Enemy_2", 2.3, floor),
        bomb("Bomb_2", 3.2, floor),
        enemy("Enemy_3", 4.4, floor),
        ball("Ball", 2.6, floor + 4.3),
        enemy("Enemy_Alien", 4.0, floor + 4.3, kind="Enemy_03"),
        barrel("Barrel", 4.95, floor + 4.3),
    ])


def mode1_stage10():
    """Finale: behind a tower, a bunker holds an armoured boss between two bombs and two more
    enemies; down its chimney one punch sets off the lot. A shielded guard on the shelf above
    turns a fist that comes at him from the tower's side; a bomb waits behind him."""
    floor = GROUND_TOP + 1.5
    return stage("Stage_10", "Sky_02", [
        player(-4.6),
        block("Base", -1.0, GROUND_TOP, 5.6, floor),
        block("Tower", -1.6, GROUND_TOP, -1.0, floor + 7.0),
        ledge("Roof_A", -1.0, 1.4, floor + 4.0, rows=2),
        ledge("Roof_B", 2.8, 5.4, floor + 4.0, rows=2),
        enemy("Enemy_1", 0.6, floor),
        bomb("Bomb_1", 2.0, floor),
        enemy("Enemy_Boss", 2.85, floor, kind="Enemy_02"),
        bomb("Bomb_2", 3.7, floor),
        enemy("Enemy_3", 4.6, floor),
        crate("Crate_1", 4.8, floor + 4.0),
        stone("Stone", 3.9, floor + 4.0),
        ledge("Shelf", 1.6, 5.4, floor + 7.8, rows=2),
        enemy("Enemy_Guard", 3.0, floor + 7.8, kind="Enemy_01_ShieldL"),
        bomb("Bomb_3", 4.7, floor + 7.8),
    ])


STAGES = [StageDef(1, 1, n, "Group_01", make) for n, make in enumerate(
    [mode1_stage1, mode1_stage2, mode1_stage3, mode1_stage4, mode1_stage5,
     mode1_stage6, mode1_stage7, mode1_stage8, mode1_stage9, mode1_stage10], 1)]
