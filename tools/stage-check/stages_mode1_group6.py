"""Mode 1, group 6: machines. Switches that the fist sets off and what they move: a lever flies
open a door, a trap floor drops a guard, a lever fires a rocket, a motor's bar swats two
guards, a lid slides off a pit, a stone is let go over a head. Each brings one machine in."""
from stagekit import *  # noqa: F401,F403
from stagekit_mech import *  # noqa: F401,F403

BG = "Group_06"


def m1_stage47():
    """The door: a guard shut in a room behind a steel door; the lever on the roof, under a
    canopy, opens it for good. In over the parapet and down through the lever first, then over
    the low wall and in through the door."""
    return stage("Stage_47", "Sky_01", [
        player(-3.6),
        block("Blind", -0.6, GROUND_TOP, 0.0, -2.3),
        ledge("Roof", 1.8, 5.4, -1.0, rows=2),
        # As high as the open door, which slides up behind it.
        block("Parapet", 1.8, -1.0, 2.4, 1.0),
        ledge("Canopy", 1.8, 5.4, 3.0, rows=1),
        door("Door", 2.1, GROUND_TOP),
        enemy("Enemy_1", 3.9),
        lever("Lever", 4.2, -1.0, targets=["Door"], off_wait=60, sound="Sound_Door"),
    ])


def m1_stage48():
    """The trap floor: an armoured guard caged on a floor that nothing holds but a switch. The
    lever on the cage's roof, under a hood, lets it fall; a wall hides the lever from below."""
    return stage("Stage_48", "Sky_02", [
        player(-3.6),
        block("Blind", -0.6, GROUND_TOP, 0.0, 1.7),
        trap_platform("Floor", 3.6, 0.0),
        block("Cage_L", 1.2, 0.0, 1.8, 3.0),
        ledge("Cage_Roof", 1.2, 5.4, 3.6, rows=2),
        ledge("Hood", 0.6, 3.0, 5.4, rows=1),
        enemy("Enemy_1", 3.6, 0.0, kind="Enemy_02"),
        lever("Lever", 2.4, 3.6, kind="RigBodyTypeDynamic", targets=["Floor"]),
    ])


def m1_stage49():
    """The battery: two guards in a closed bunker with a rocket launcher on its inner wall,
    aimed at them. The lever that fires it stands on a shelf high up on the left, over a hood
    that hangs above the player, under a cap: out to the right, up past the hood and back left
    between shelf and cap."""
    return stage("Stage_49", "Sky_01", [
        player(-3.6),
        ledge("Hood", -5.4, -2.4, -0.6, rows=2),
        ledge("Shelf", -5.4, -3.0, 2.4, rows=2),
        ledge("Cap", -5.4, -2.4, 3.8, rows=1),
        block("Bunker_L", 0.6, GROUND_TOP, 1.2, -1.3),
        ledge("Bunker_Roof", 0.6, 5.4, -0.5, rows=2),
        enemy("Enemy_1", 3.0),
        enemy("Enemy_2", 4.3),
        launcher("Launcher", 1.2, -3.4, rot=-90),
        lever("Lever", -4.2, 2.4, targets=["Launcher"], off_wait=600, sound="Sound_Launch"),
    ])


def m1_stage50():
    """The windmill: a bar on a motor over two guards, a wall and an eave in front of them that
    hide the bar from below, a lid over it: in between the two and down onto it. Punched from above, the bar turns (away from the side it was
    struck on) and swats them both."""
    return stage("Stage_50", "Sky_02", [
        player(-3.6),
        block("Wall", 0.0, GROUND_TOP, 0.6, -1.8),
        ledge("Eave", -1.8, 0.6, -1.0, rows=2),
        ledge("Lid", 0.6, 5.4, 1.7, rows=2),
        block("Sill", 0.0, -1.0, 0.6, 0.0),
        motor("Windmill", 2.9, -1.2),
        enemy("Enemy_1", 2.2),
        enemy("Enemy_2", 3.8),
    ])


def m1_stage51():
    """The lid: a guard at the bottom of a pit under a sliding lid; the lever on the shelf sends
    the lid up; a cap over the shelf leaves a slot open on the right only. Through the lever, then over
    the pit's wall and down."""
    return stage("Stage_51", "Sky_01", [
        player(-3.6),
        block("Pit_L", 1.8, GROUND_TOP, 2.4, -1.3),
        moving_platform("Lid", 3.9, -1.4, (0, 1.5), time=1.0),
        enemy("Enemy_1", 3.9),
        ledge("Shelf", -2.0, -0.4, 1.0, rows=1),
        ledge("Cap", -2.6, 0.2, 2.4, rows=1),
        block("Post", -2.0, 1.0, -1.4, 2.0),
        lever("Lever", -1.2, 1.0, kind="Move", targets=["Lid"]),
    ])


def m1_stage52():
    """The anvil: a stone hangs on a pin over a guard in a narrow cell; the button in a niche
    high on the left wall pulls the pin; the guard's armour is more than three punches. A hood
    over the player: round it, up and back into the niche."""
    pin_y = 2.5
    return stage("Stage_52", "Sky_02", [
        player(-3.6),
        ledge("Hood", -5.4, -2.4, 1.2, rows=2),
        block("Cell_L", 2.4, GROUND_TOP, 3.0, -1.3),
        block("Cell_R", 4.2, GROUND_TOP, 4.8, -1.3),
        tough(enemy("Enemy_1", 3.6, kind="Enemy_02"), 4),
        {"prefab": "Prefab/Prop/Stone", "name": "Anvil", "transform": {"position": pos(3.6, pin_y - STONE_R)},
         "components": [{"type": "HingeJoint2D", "anchor": [0, r(STONE_R)]}]},
        ledge("Sill", -5.4, -4.2, 3.6, rows=1),
        ledge("Lintel", -5.4, -4.2, 5.4, rows=1),
        button("Button", -5.4, 4.2, kind="JointDisconnect", targets=["Anvil"], rot=-90),
    ])


STAGES = [StageDef(1, 6, 46 + n, BG, make) for n, make in enumerate(
    [m1_stage47, m1_stage48, m1_stage49, m1_stage50, m1_stage51, m1_stage52], 1)]
