"""Mode 4, group 1: rescue. Persons in danger are caught by a hand picked up in flight and
carried home along the arm; a fist, a blast or a fall that reaches a person fails the stage,
and killing the guards clears nothing."""
from stagekit import *  # noqa: F401,F403
from stagekit_ground import hand, person

BG = "Mode4_Group_01"


def rescue1():
    """First rescue: a man stranded on a ledge. Through the hand, then down onto him."""
    return stage("Stage_1", "Sky_01", [
        player(-4.2),
        ledge("Ledge", 2.0, 5.4, -0.6, rows=2),
        person("Person_1", 3.6, -0.6),
        hand("Hand", -1.4, 2.4),
    ])


def rescue2():
    """Behind the wall: the hand floats over a tall wall; the person waits behind it."""
    return stage("Stage_2", "Sky_02", [
        player(-4.2),
        block("Wall", 0.2, GROUND_TOP, 0.8, 2.7),
        person("Person_1", 3.4),
        hand("Hand", -2.0, 4.6),
    ])


def rescue3():
    """Guarded: the person stands between two guards on a shelf. A hand that touches a guard
    goes off, and its blast reaches the person."""
    return stage("Stage_3", "Sky_01", [
        player(-4.2),
        ledge("Shelf", 0.6, 5.4, 0.0, rows=2),
        enemy("Guard_L", 1.3, 0.0),
        person("Person_1", 3.2, 0.0),
        enemy("Guard_R", 5.0, 0.0),
        hand("Hand", -1.0, 3.8),
    ])


def rescue4():
    """Two to save: a man low behind a wall, the princess high on a shelf; one hand, shown
    again after each return."""
    return stage("Stage_4", "Sky_02", [
        player(-4.2),
        block("Wall", 1.4, GROUND_TOP, 2.0, -1.8),
        person("Person_1", 3.8),
        ledge("Shelf", -5.4, -1.8, 3.4, rows=2),
        person("Princess", -3.4, 3.4, princess=True),
        hand("Hand", 0.0, 1.2),
    ])


def rescue5():
    """The princess's tower: she waits on a tower behind battlements; the hand floats low, the
    way in is from above."""
    return stage("Stage_5", "Sky_01", [
        player(-4.2),
        block("Tower", 2.0, GROUND_TOP, 5.0, 1.2, sprite="Wall"),
        block("Battlement_L", 2.0, 1.2, 2.6, 2.7),
        block("Battlement_R", 4.4, 1.2, 5.0, 2.7),
        person("Princess", 3.5, 1.2, princess=True),
        hand("Hand", -2.6, -1.6),
        ledge("Roof", -1.0, 1.2, 4.6, rows=2),
    ])


def rescue6():
    """Bombs under the floor: two persons on a shelf over a row of bombs. Any blast down there
    sets them all off; the hand has to come down between the persons and the edge."""
    return stage("Stage_6", "Sky_02", [
        player(-4.2),
        ledge("Shelf", 0.6, 5.4, -1.4, rows=2),
        person("Person_1", 2.2, -1.4),
        person("Princess", 4.4, -1.4, princess=True),
        bomb("Bomb_1", 2.6, GROUND_TOP),
        bomb("Bomb_2", 3.6, GROUND_TOP),
        bomb("Bomb_3", 4.6, GROUND_TOP),
        hand("Hand", -0.6, 3.6),
    ])


# In the order of the measured difficulty (tools/stage-check: the share of sampled launches
# that clear falls from stage to stage).
ORDER = [rescue1, rescue5, rescue2, rescue6, rescue3, rescue4]
STAGES = [StageDef(4, 1, n, BG, make) for n, make in enumerate(ORDER, 1)]
