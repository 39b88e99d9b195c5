"""Mode 2: the night shift. Its own look (night skies) and harder enemies: armour, guards whose
shields come with hit points, aliens on swings. Group 1 brings the tougher guards in one by
one over the ideas of mode 1; group 2 builds fortresses of them."""
from stagekit import *  # noqa: F401,F403

BG_1 = "Mode2_Group_01"
BG_2 = "Mode2_Group_02"
NIGHT = "Sky_03"
TEAL = "Sky_04"


def shield_l(name, x, surface=GROUND_TOP, hp=2):
    return tough(enemy(name, x, surface, kind="Enemy_01_ShieldL"), hp)


def shield_r(name, x, surface=GROUND_TOP, hp=2):
    return tough(enemy(name, x, surface, kind="Enemy_01_ShieldR"), hp)


# ---- group 1 ----------------------------------------------------------------------------------

def m2_stage1():
    """Night watch: armour behind a wall with a bomb at his feet, an alien on a post behind him.
    Three blows, or the bomb and the glove."""
    return stage("Stage_1", NIGHT, [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.2),
        glove("Glove", -1.4, 3.6),
        bomb("Bomb", 2.6, GROUND_TOP),
        enemy("Enemy_Armour", 3.6, kind="Enemy_02"),
        pillar("Post", 4.8, GROUND_TOP, -1.6),
        enemy("Enemy_Alien", 4.8, -1.6, kind="Enemy_03"),
    ])


def m2_stage2():
    """The iron shield: a guard with two hit points faces the way in; the glove, once."""
    return stage("Stage_2", NIGHT, [
        player(-3.6),
        glove("Glove", -1.6, 3.0),
        block("Wall", 0.2, GROUND_TOP, 0.8, 1.2),
        ledge("Roof", 1.4, 5.4, -1.85, rows=1),
        shield_l("Enemy_Shield", 3.4),
    ], missiles=2)


def m2_stage3():
    """Back to back: two guards shield each other's flanks under a beam; their heads are bare
    from the gap between the beams."""
    return stage("Stage_3", NIGHT, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.7),
        ledge("Roof_L", 1.0, 3.0, -1.2, rows=2),
        ledge("Roof_R", 3.8, 5.4, -1.2, rows=2),
        shield_l("Enemy_Left", 2.8, hp=1),
        shield_r("Enemy_Right", 4.0, hp=1),
    ])


def m2_stage4():
    """The armoured bridge: two armours on a loose bridge; one blow under it drops both."""
    return stage("Stage_4", NIGHT, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.2),
        *loose_bridge(-1.0),
        enemy("Enemy_Armour_1", 2.6, -0.6, kind="Enemy_02"),
        enemy("Enemy_Armour_2", 4.4, -0.6, kind="Enemy_02"),
        ledge("Roof", 1.2, 5.4, 2.6, rows=1),
        block("Cell_Wall", 1.2, -0.3, 1.8, 2.2),
    ])


def m2_stage5():
    """Three chains: three bombs hang round an armour; one sets off the others, three blasts."""
    return stage("Stage_5", NIGHT, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.2),
        ledge("Beam", 1.6, 5.4, 2.0, rows=1),
        hanging_bomb("Bomb_1", 2.2, 1.6, 3.4),
        hanging_bomb("Bomb_2", 3.5, 1.6, 2.4),
        hanging_bomb("Bomb_3", 4.8, 1.6, 3.4),
        enemy("Enemy_Armour", 3.5, kind="Enemy_02"),
        block("Guard", 0.8, GROUND_TOP, 1.4, -0.8),
    ], missiles=2)


def m2_stage6():
    """The alien's night swing: a tough alien rides a swing under the ceiling; an armour waits
    below it."""
    return stage("Stage_6", NIGHT, [
        player(-4.2),
        block("Low_Wall", -1.6, GROUND_TOP, -1.0, -0.8),
        ledge("Ceiling", 0.8, 5.4, 3.4, rows=1),
        block("Cell_Wall", 0.8, 0.5, 1.4, 3.0),
        swing("Swing", 1.6, 5.2, 0.3, 3.0),
        tough(enemy("Enemy_Alien", 3.8, 0.3, kind="Enemy_03"), 2),
        enemy("Enemy_Armour", 3.4, kind="Enemy_02"),
        ledge("Roof", 2.4, 5.4, -1.6, rows=2),
    ])


def m2_stage7():
    """The guarded door: a tough guard on a trapdoor, shield to the player."""
    return stage("Stage_7", NIGHT, [
        player(-3.6),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.7),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        shield_l("Enemy_Shield", 3.8, -1.0, hp=3),
        ledge("Roof", 2.0, 5.4, 2.3, rows=2),
        enemy("Enemy_Under", 3.6),
    ])


def m2_stage8():
    """Shield wall: two guards under a thin roof, shields out; the gloves come in from above."""
    return stage("Stage_8", NIGHT, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.2),
        glove("Glove_1", -2.4, 3.4),
        glove("Glove_2", 0.4, 4.4),
        ledge("Roof", 1.4, 5.4, -1.85, rows=1),
        shield_l("Enemy_1", 3.0),
        shield_r("Enemy_2", 4.4, hp=1),
    ])


def m2_stage9():
    """Armour trio: three armours and two bombs in a bunker with a chimney."""
    return stage("Stage_9", NIGHT, [
        player(-4.6),
        block("Room_Wall", -1.6, GROUND_TOP, -1.0, -1.3),
        block("Base", -1.0, GROUND_TOP, 5.6, -3.3),
        ledge("Roof_L", -1.6, 1.0, 1.0, rows=2),
        ledge("Roof_R", 2.2, 5.4, 1.0, rows=2),
        enemy("Enemy_Armour_1", 0.0, -3.3, kind="Enemy_02"),
        bomb("Bomb_1", 1.6, -3.3),
        enemy("Enemy_Armour_2", 2.5, -3.3, kind="Enemy_02"),
        bomb("Bomb_2", 3.4, -3.3),
        enemy("Enemy_Armour_3", 4.5, -3.3, kind="Enemy_02"),
        glove("Glove", 1.6, 3.2),
    ])


def m2_stage10():
    """The watchtower: a tough guard on a high ledge under an awning, an alien on a swing,
    armour behind the wall below."""
    return stage("Stage_10", NIGHT, [
        player(-4.6),
        block("Wall", -2.2, GROUND_TOP, -1.6, 0.7),
        ledge("Top", 2.8, 5.4, 2.1, rows=2),
        shield_r("Enemy_Guard", 3.6, 2.1, hp=2),
        ledge("Awning", 2.8, 5.4, 5.4, rows=1),
        enemy("Enemy_Armour", 3.6, kind="Enemy_02"),
        ledge("Ceiling", -0.6, 2.2, 4.4, rows=1),
        swing("Swing", -0.4, 2.0, 1.4, 4.0),
        enemy("Enemy_Alien", 0.8, 1.4, kind="Enemy_03"),
        glove("Glove", 2.4, -1.0),
    ])


def m2_stage11():
    """The gatehouse: a tough guard in the gate, a bomb in the gate's roof."""
    return stage("Stage_11", TEAL, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 3.7),
        ledge("Gate_Roof", 1.4, 4.2, -1.2, rows=2),
        bomb("Bomb_1", 2.0, -1.2),
        bomb("Bomb_2", 2.9, -1.2),
        shield_l("Enemy_Gate", 2.8, hp=1),
        block("Gate_Back", 4.2, GROUND_TOP, 5.4, -1.8),
        enemy("Enemy_Behind", 4.9, -1.8),
    ])


def m2_stage12():
    """Twin pits: an armour in each of two pits between bombs; a dive into each pit."""
    return stage("Stage_12", TEAL, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 4.2),
        block("Pit_Wall_1", 1.4, GROUND_TOP, 2.0, -1.8),
        bomb("Bomb_1", 2.4, GROUND_TOP),
        enemy("Enemy_Armour_1", 3.0 + 0.0, kind="Enemy_02"),
        block("Pit_Wall_2", 3.6, GROUND_TOP, 4.2, -1.8),
        bomb("Bomb_2", 4.5, GROUND_TOP),
        enemy("Enemy_Armour_2", 5.0 - 0.1, kind="Enemy_02"),
        ledge("Roof", 2.0, 3.6, 1.6, rows=1),
    ])


def m2_stage13():
    """Iron bridge: two tough guards back to back on a loose bridge under a low roof."""
    return stage("Stage_13", TEAL, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.7),
        *loose_bridge(-0.4),
        shield_l("Enemy_1", 3.6, 0.0, hp=3),
        shield_r("Enemy_2", 4.4, 0.0, hp=3),
        ledge("Roof", 2.0, 5.4, 3.0, rows=1),
        block("Cell_Wall", 2.0, 0.6, 2.6, 2.6),
    ])


def m2_stage14():
    """Glove in the chimney: armours in a sealed room; the glove hangs in its chimney."""
    return stage("Stage_14", TEAL, [
        player(-4.6),
        block("Base", -1.0, GROUND_TOP, 5.6, -3.3),
        block("Tower", -1.6, GROUND_TOP, -1.0, 2.7),
        ledge("Roof_A", -1.0, 1.4, 0.7, rows=2),
        ledge("Roof_B", 3.0, 5.4, 0.7, rows=2),
        glove("Glove", 2.2, 1.2),
        enemy("Enemy_Armour_1", 1.0, -3.3, kind="Enemy_02"),
        enemy("Enemy_Armour_2", 3.4, -3.3, kind="Enemy_02"),
        enemy("Enemy_Alien", 4.6, 0.7, kind="Enemy_03"),
    ])


def m2_stage15():
    """The drop: two armours on two trapdoors, one post between them."""
    post_top = -0.8 - 2 * BOMB_R
    return stage("Stage_15", TEAL, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.7),
        trapdoor("Door_L", -0.6, 3.4, -0.4),
        trapdoor("Door_R", 5.4, 1.4, 1.8),
        pillar("Post", 3.0, GROUND_TOP, post_top),
        bomb("Bomb", 3.0, post_top),
        ledge("Shelf", -1.0, -0.4, -0.4, rows=2),
        enemy("Enemy_Armour_1", 0.6, -0.4, kind="Enemy_02"),
        enemy("Enemy_Armour_2", 4.4, 1.8, kind="Enemy_02"),
        ledge("Roof", 2.0, 5.4, 5.0, rows=1),
    ])


def m2_stage16():
    """Guards in the rafters: tough guards on swings, shields out, a glove above."""
    return stage("Stage_16", TEAL, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.7),
        ledge("Ceiling", -0.2, 5.4, 5.2, rows=1),
        swing("Swing_1", 0.0, 2.4, 2.2, 4.8),
        shield_l("Enemy_1", 1.2, 2.2, hp=2),
        swing("Swing_2", 3.0, 5.4, 1.0, 4.8),
        shield_r("Enemy_2", 4.0, 1.0, hp=2),
        glove("Glove", -2.4, 4.0),
    ])


def m2_stage17():
    """Bomb stair: bombs on a stair lead up to an armour at the top; a tough guard at the foot."""
    return stage("Stage_17", TEAL, [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.2),
        block("Step_1", 1.0, GROUND_TOP, 5.8, -3.3),
        block("Step_2", 2.2, -3.3, 5.8, -1.8),
        block("Step_3", 3.4, -1.8, 5.8, -0.3),
        bomb("Bomb_1", 1.6, -3.3),
        bomb("Bomb_2", 2.8, -1.8),
        bomb("Bomb_3", 4.0, -0.3),
        enemy("Enemy_Armour", 4.9, -0.3, kind="Enemy_02"),
        shield_l("Enemy_Foot", 2.7 + 0.9, -3.3 + 1.5, hp=2),
        ledge("Roof", 3.0, 5.4, 2.6, rows=1),
    ])


def m2_stage18():
    """The keep's cellar: armour and a bomb in a cellar under the floor of a tough guard; the
    cellar's door is low on its left."""
    return stage("Stage_18", TEAL, [
        player(-4.6),
        block("Wall", -2.2, GROUND_TOP, -1.6, 2.2),
        block("Base", 0.8, GROUND_TOP, 5.6, -3.3),
        *cell("Cellar", 2.0, 5.4, -0.6, wall_bottom=-2.6),
        enemy("Enemy_Armour", 4.0, -3.3, kind="Enemy_02"),
        bomb("Bomb", 3.0, -3.3),
        shield_r("Enemy_Guard", 3.6, 0.2, hp=2),
        ledge("Roof", 2.0, 5.4, 3.4, rows=1),
        glove("Glove", 0.2, 0.8),
    ])


def m2_stage19():
    """Two towers: a guard on each, a swing between, the armour below."""
    return stage("Stage_19", TEAL, [
        player(-4.6),
        block("Wall", -2.2, GROUND_TOP, -1.6, 0.7),
        ledge("Top_L", -0.6, 1.2, 1.6, rows=2),
        shield_r("Enemy_Left", 0.3, 1.6, hp=2),
        block("Tower_R", 4.8, GROUND_TOP, 5.4, 2.2),
        ledge("Top_R", 3.0, 5.4, 2.6, rows=1),
        shield_l("Enemy_Right", 4.0, 2.6, hp=1),
        enemy("Enemy_Armour", 2.6, kind="Enemy_02"),
        ledge("Roof", 1.6, 3.6, -1.2, rows=2),
        glove("Glove", 1.0, -1.8),
    ])


def m2_stage20():
    """The fortress: everything the night has, in one keep."""
    return stage("Stage_20", TEAL, [
        player(-4.6),
        block("Wall", -2.2, GROUND_TOP, -1.6, 2.7),
        *propped_trapdoor(1.9, 5.4, 1.4, 0.8, post_bottom=-3.3, bomb_name="Bomb_Door"),
        shield_l("Enemy_Door", 4.2, 0.8, hp=3),
        ledge("Roof", 2.4, 5.4, 4.4, rows=1),
        block("Base", -1.0, GROUND_TOP, 5.6, -3.3),
        enemy("Enemy_Armour", 3.4, -3.3, kind="Enemy_02"),
        bomb("Bomb_Floor", 4.3, -3.3),
        enemy("Enemy_Alien", 5.0, -3.3, kind="Enemy_03"),
        glove("Glove", 0.0, 4.8),
    ])


STAGES = ([StageDef(2, 1, n, BG_1, make) for n, make in enumerate(
    [m2_stage1, m2_stage2, m2_stage3, m2_stage4, m2_stage5, m2_stage6, m2_stage7, m2_stage8, m2_stage9, m2_stage10], 1)]
    + [StageDef(2, 2, 10 + n, BG_2, make) for n, make in enumerate(
        [m2_stage11, m2_stage12, m2_stage13, m2_stage14, m2_stage15, m2_stage16, m2_stage17, m2_stage18, m2_stage19,
         m2_stage20], 1)])
