"""Mode 2, group 3: water works. Tanks of liquid held by hatches and doors over the guards;
a lever or a button lets it go, and every drop that reaches a guard drowns him. Still water
waits under ledges for whoever falls."""
from stagekit import *  # noqa: F401,F403
from stagekit_mech import *  # noqa: F401,F403

BG = "Mode2_Group_03"
NIGHT = "Sky_03"
TEAL = "Sky_04"


def m2_stage21():
    """The water tower: two guards shut in a room under a tank whose floor is a hatch; the
    lever on the tank's rim opens it. A tall wall hides the lever and an eave hangs over it:
    over the wall, under the eave and down."""
    tank_floor = 1.3
    return stage("Stage_21", NIGHT, [
        player(-3.6),
        block("Wall", -0.6, GROUND_TOP, 0.0, 5.2),
        in_front(block("Room_L", 0.6, GROUND_TOP, 1.2, 3.7)),
        # The wall runs on past the screen's edge: the opened hatch slides 3 to the right and
        # must stay behind brick when the camera shakes.
        in_front(block("Tank_R", 4.2, tank_floor - 0.6, 7.2, 3.7)),
        in_front(hatch("Hatch", 1.2, tank_floor)),
        liquid("Liquid", lattice(1.2, 4.2, tank_floor, 6)),
        enemy("Enemy_1", 2.2),
        enemy("Enemy_2", 3.8),
        ledge("Eave", 0.0, 2.4, 6.4, rows=1),
        lever("Lever", 0.9, 3.7, targets=["Hatch"], off_wait=30, sound="Sound_Splash"),
    ])


def m2_stage22():
    """The pool: two armoured guards on a trap platform over still water, caged in; the button
    on the cage's side lets the platform fall. Too much armour to punch through."""
    return stage("Stage_22", NIGHT, [
        player(-3.6),
        block("Wall", -0.4, GROUND_TOP, 0.2, 0.7),
        ledge("Brim", -1.6, 1.0, 2.6, rows=2),
        block("Rim", 0.2, GROUND_TOP, 0.8, -2.8),
        water("Pool", 0.8, 5.4, GROUND_TOP, -2.8),
        block("Cage_L", 1.0, 0.0, 1.6, 3.0),
        ledge("Roof", 1.0, 5.4, 3.6, rows=2),
        trap_platform("Floor", 3.4, 0.0),
        enemy("Enemy_1", 2.5, 0.0, kind="Enemy_02"),
        enemy("Enemy_2", 4.3, 0.0, kind="Enemy_02"),
        button("Button", 1.0, 1.4, kind="RigBodyTypeDynamic", targets=["Floor"], rot=90),
    ])


def m2_stage23():
    """Twin tanks: a guard shut under each; one lever on each tank's rim. Each lever rearms the
    other."""
    floor = 2.0
    return stage("Stage_23", TEAL, [
        player(-4.2),
        block("Base", -2.4, GROUND_TOP, 5.4, -3.3, sprite="GroundFill"),
        in_front(block("Wall_A", -2.4, -3.3, -1.8, 5.2)),
        in_front(block("Wall_Mid", 1.2, -3.3, 1.8, 3.2)),
        in_front(block("Wall_B", 4.8, floor - 0.3, 7.8, 3.2)),  # on past the edge, as in stage 21
        in_front(hatch("Hatch_A", -1.8, floor)),
        in_front(hatch("Hatch_B", 1.8, floor)),
        liquid("Liquid", lattice(-1.8, 1.2, floor, 4) + lattice(1.8, 4.8, floor, 4)),
        enemy("Enemy_A", -0.3, -3.3, kind="Enemy_03"),
        enemy("Enemy_B", 3.3, -3.3, kind="Enemy_03"),
        lever("Lever_A", -2.1, 5.2, targets=["Hatch_A"], off_wait=30, sound="Sound_Splash", switchOff="#Lever_B"),
        lever("Lever_B", 5.1, 3.2, targets=["Hatch_B"], off_wait=30, sound="Sound_Splash", switchOff="#Lever_A"),
    ])


def m2_stage24():
    """The lock: a tank on a high floor whose right side is a door; beyond it the floor runs on
    and ends over the armoured guard's basin. The lever on the tank's far wall opens the door;
    a wall hides it from below: over the wall and down onto it."""
    floor = 1.0
    return stage("Stage_24", NIGHT, [
        player(-4.2),
        in_front(ledge("Floor", -1.8, 3.0, floor, rows=2)),
        in_front(block("Tank_L", -1.8, floor, -1.2, 4.0)),
        in_front(door("Gate", 2.1, floor)),
        # The gate opens up into a wall over it rather than into the open sky.
        in_front(block("Gate_Case", 1.8, floor + 3.0, 2.4, floor + 6.0)),
        liquid("Liquid", lattice(-1.2, 1.8, floor, 6)),
        ledge("Cover_Floor", -3.0, -1.8, floor, rows=2),
        block("Cover", -3.0, floor, -2.4, 5.0),
        lever("Lever", -1.5, 4.0, targets=["Gate"], off_wait=30, sound="Sound_Door"),
        block("Basin_L", 1.8, GROUND_TOP, 2.4, floor - 0.8),
        ledge("Basin_Roof", 3.6, 5.4, 0.6, rows=2),
        enemy("Enemy_1", 4.4, kind="Enemy_02"),
    ])


def m2_stage25():
    """The spillway: a tank in the top corner whose floor is a platform held only by a switch,
    over two guards shut in under it. The button on the tank's wall hides behind a wall: over
    it and down."""
    floor = 3.5
    return stage("Stage_25", TEAL, [
        player(-3.6),
        block("Blind", -0.6, GROUND_TOP, 0.0, 1.2),
        in_front(block("Tank_L", 1.6, GROUND_TOP, 2.2, 5.7)),
        # A little narrower than the tank, so that nothing wedges it when it is let go.
        in_front(trap_platform("Tank_Floor", 3.8, floor)),
        liquid("Liquid", lattice(2.2, 5.4, floor, 5)),
        enemy("Enemy_1", 3.2),
        enemy("Enemy_2", 4.6),
        button("Button", 1.6, 0.0, kind="RigBodyTypeDynamic", targets=["Tank_Floor"], rot=90),
    ])


def m2_stage26():
    """The cascade: a tank over a basin over a cell, an armoured guard in each of the lower
    two. The lever on the tank floods the basin; the button down the shaft beside them opens
    the basin's floor onto the guard below. Too much armour to punch through."""
    top, mid = 3.5, 0.0
    return stage("Stage_26", NIGHT, [
        player(-4.2),
        block("Shaft_L", -0.6, GROUND_TOP, 0.0, 4.7),
        in_front(block("Tank_L", 1.2, GROUND_TOP, 1.8, 5.7)),
        in_front(block("Tank_R", 4.8, top - 0.5, 7.8, 5.5)),  # on past the edge, as in stage 21
        in_front(hatch("Hatch_Top", 1.8, top)),
        liquid("Liquid", lattice(1.8, 4.8, top, 5), height=11.8),
        in_front(block("Basin_R", 4.8, mid - 0.5, 7.8, 2.5)),
        in_front(hatch("Hatch_Mid", 1.8, mid)),
        enemy("Enemy_1", 3.3, mid, kind="Enemy_02"),
        enemy("Enemy_2", 3.3, kind="Enemy_02"),
        lever("Lever_Top", 1.5, 5.7, targets=["Hatch_Top"], off_wait=30, sound="Sound_Splash"),
        button("Button_Mid", 1.2, -2.2, targets=["Hatch_Mid"], rot=90, off_wait=30, sound="Sound_Splash"),
    ])


STAGES = [StageDef(2, 3, 20 + n, BG, make) for n, make in enumerate(
    [m2_stage21, m2_stage22, m2_stage23, m2_stage24, m2_stage25, m2_stage26], 1)]
