"""Mode 4, the rest of group 1 and group 2: rescues among the things of modes 1 and 2. Persons
on loose bridges and swings (the floor must not be struck), in bunkers with chimneys, behind
shields and bombs; a glove on the way would take the hand away. Group 2 brings the night."""
from stagekit import *  # noqa: F401,F403
from stagekit_ground import hand, person

BG_1 = "Mode4_Group_01"
BG_2 = "Mode4_Group_02"


def rescue7():
    """The bridge: a man on a loose bridge; a blow to the bridge throws him off, the hand
    must come down on him alone."""
    return stage("Stage_7", "Sky_01", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.2),
        *loose_bridge(-1.0),
        person("Person_1", 3.8, -0.6),
        hand("Hand", -2.2, 3.4),
    ])


def rescue8():
    """Down the chimney: a woman in a closed room on a base; the way in is its chimney."""
    floor = GROUND_TOP + 1.5
    return stage("Stage_8", "Sky_02", [
        player(-4.6),
        *chimney_room(floor, (1.6, 2.8)),
        person("Princess", 3.4, floor, princess=True),
        hand("Hand", -2.6, 3.2),
    ])


def rescue9():
    """Behind the shield: the guard turns his shield to the player; the man stands behind him.
    Over both, and back down."""
    return stage("Stage_9", "Sky_01", [
        player(-4.2),
        ledge("Shelf", 0.6, 5.4, -0.6, rows=2),
        enemy("Guard", 2.2, -0.6, kind="Enemy_01_ShieldL"),
        person("Person_1", 4.4, -0.6),
        ledge("Roof", 0.6, 3.4, 2.6, rows=1),
        hand("Hand", -1.2, 4.0),
    ])


def rescue10():
    """On the swing: a man rides a swing under a ceiling, the princess waits on a shelf below
    him; touch only them."""
    return stage("Stage_10", "Sky_02", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.7),
        ledge("Ceiling", 1.0, 5.4, 5.4, rows=1),
        swing("Swing", 1.2, 4.8, 1.8, 5.0),
        ledge("Shelf", 2.4, 5.4, -1.6, rows=2),
        hand("Hand", -2.6, 2.6),
        person("Person_1", 3.0, 1.8),
        person("Princess", 4.4, -1.6, princess=True),
    ])


def rescue11():
    """Night rescue: a man on a ledge under a bracket, a bomb on a chain beside him."""
    return stage("Stage_11", "Sky_03", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.7),
        ledge("Ledge", 2.4, 5.4, -1.2, rows=2),
        person("Person_1", 4.2, -1.2),
        *bracket_bomb(2.4, 3.2, 2.2, 1.4),
        hand("Hand", -2.4, 3.6),
    ])


def rescue12():
    """Not the glove: a glove floats over the wall where a hand would go; through it, the hand
    is lost."""
    return stage("Stage_12", "Sky_03", [
        player(-4.2),
        block("Wall", -0.4, GROUND_TOP, 0.2, 1.7),
        hand("Hand", -2.4, 2.0),
        glove("Glove", 0.6, 3.0),
        person("Person_1", 3.6),
        ledge("Roof", 2.6, 5.4, 0.6, rows=1),
    ])


def rescue13():
    """The trapdoor's passenger: a woman rides a trapdoor; its bomb is right under her door."""
    return stage("Stage_13", "Sky_04", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 2.2),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        person("Princess", 4.2, -1.0, princess=True),
        ledge("Roof", 2.6, 5.4, 2.3, rows=2),
        hand("Hand", -2.6, 3.6),
    ])


def rescue14():
    """Guards at the door: two guards either side of the man; the hand threads between."""
    return stage("Stage_14", "Sky_03", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.7),
        ledge("Shelf", 0.6, 5.4, 0.0, rows=2),
        enemy("Guard_L", 1.6, 0.0, kind="Enemy_02"),
        person("Person_1", 3.2, 0.0),
        enemy("Guard_R", 4.8, 0.0, kind="Enemy_03"),
        ledge("Roof", 0.6, 2.4, 3.4, rows=1),
        ledge("Roof_R", 4.0, 5.4, 3.4, rows=1),
        hand("Hand", -2.2, 3.0),
    ])


def rescue15():
    """The low door: a man in a cell whose door is low, a bomb hanging in front of it."""
    return stage("Stage_15", "Sky_04", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.7),
        *cell("Cell", 2.4, 5.4, -1.6, wall_bottom=-3.6),
        *bracket_bomb(1.0, 2.4, 0.4, 1.6),
        hand("Hand", -2.6, 2.8),
        person("Person_1", 4.0),
    ])


def rescue16():
    """The princess in the tower: high on a tower behind battlements, guards on the stairs."""
    return stage("Stage_16", "Sky_03", [
        player(-4.2),
        block("Step", 1.0, GROUND_TOP, 5.8, -3.3),
        enemy("Guard_1", 2.0, -3.3),
        block("Tower", 3.2, -3.3, 5.6, 1.2),
        block("Battlement_L", 3.2, 1.2, 3.8, 2.2),
        person("Princess", 4.6, 1.2, princess=True),
        ledge("Roof", 2.0, 5.4, 4.6, rows=2),
        hand("Hand", -2.4, 2.4),
    ])


def rescue17():
    """Bombs round the bridge: a man on a bridge between bombs on chains."""
    return stage("Stage_17", "Sky_04", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 1.7),
        *loose_bridge(-1.0),
        person("Person_1", 3.4, -0.6),
        ledge("Beam", 1.8, 5.4, 3.6, rows=1),
        hanging_bomb("Bomb_1", 2.2, 3.2, 1.0),
        hanging_bomb("Bomb_2", 4.8, 3.2, 1.0),
        hand("Hand", -2.4, 3.6),
    ])


def rescue18():
    """Two shelves: a man low on one shelf, the princess high on another; one hand, shown again
    after each return."""
    return stage("Stage_18", "Sky_03", [
        player(-4.2),
        block("Wall", -1.6, GROUND_TOP, -1.0, 0.2),
        ledge("Shelf_1", 2.0, 3.6, -2.0, rows=2),
        ledge("Roof_1", 2.0, 3.6, 1.6, rows=1),
        ledge("Shelf_2", 3.6, 5.4, 2.0, rows=2),
        hand("Hand", -2.4, 2.6),
        person("Person_1", 2.8, -2.0),
        person("Princess", 4.5, 2.0, princess=True),
    ])


def rescue19():
    """The armoured escort: armour guards the princess in a bunker with a chimney."""
    floor = GROUND_TOP + 1.5
    return stage("Stage_19", "Sky_04", [
        player(-4.6),
        *chimney_room(floor, (1.8, 3.0)),
        enemy("Escort", 1.0, floor, kind="Enemy_02"),
        person("Princess", 4.2, floor, princess=True),
        hand("Hand", -2.6, 3.2),
    ])


def rescue20():
    """The last night: a man on the trapdoor, the princess in the cell below it by a bomb on a
    chain."""
    return stage("Stage_20", "Sky_03", [
        player(-4.6),
        block("Wall", -2.2, GROUND_TOP, -1.6, 2.2),
        *propped_trapdoor(1.9, 5.4, 1.4, -1.0),
        ledge("Roof", 2.6, 5.4, 2.3, rows=2),
        ledge("Perch", -0.6, 0.6, -1.2, rows=2),
        hand("Hand", -2.8, 3.6),
        person("Princess", 0.0, -1.2, princess=True),
        person("Person_1", 4.4, -1.0),
    ])


STAGES = ([StageDef(4, 1, 6 + n, BG_1, make) for n, make in enumerate([rescue7, rescue8, rescue9, rescue10], 1)]
          + [StageDef(4, 2, 10 + n, BG_2, make) for n, make in enumerate(
              [rescue11, rescue12, rescue13, rescue14, rescue15, rescue16, rescue17, rescue18, rescue19, rescue20], 1)])
