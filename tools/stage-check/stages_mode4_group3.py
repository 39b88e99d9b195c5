"""Mode 4, group 3: fire. Persons wait behind fires; a princess carried through live flames
is dropped and burns (a man hangs on and is spared), so the fire has to go out first: a lever
lets a tank of water go onto it. The water must not reach a person or the player: sills hold
it round the fire, and a low dike guards the player."""
from stagekit import *  # noqa: F401,F403
from stagekit_ground import hand, person
from stagekit_mech import *  # noqa: F401,F403

BG = "Mode4_Group_03"
NIGHT = "Sky_03"
TEAL = "Sky_04"


def dike():
    """A low wall between the player and anything liquid that reaches the ground, clear of the
    place where rescued persons are set down (2 to the player's right)."""
    return block("Dike", -0.6, GROUND_TOP, 0.0, -3.8)


def nook(x0, shelf, fire_x, height=2.9):
    """A shelf from x0 to the right edge with its top at `shelf`, sills 0.5 high at both ends of
    a basin round the fire at `fire_x`, and a roof `height` above the shelf whose left 3 units are a
    hatch under a tank of two rows of water (30 drops). The shelf runs on 1.2 to the left of x0
    to an outer sill, so that what spills over the basin's left sill stays up there."""
    roof = shelf + height
    # The shelf, the sills, the tank and the roof the hatch slides under hold the water.
    return [
        in_front(ledge("Shelf", x0 - 1.2, 5.4, shelf, rows=2)),
        in_front(block("Sill_Out", x0 - 1.2, shelf, x0 - 0.6, shelf + 0.5)),
        in_front(block("Sill_L", x0, shelf, x0 + 0.6, shelf + 0.5)),
        in_front(block("Sill_R", x0 + 3.0, shelf, x0 + 3.6, shelf + 0.5)),
        fire("Fire", fire_x, shelf),
        in_front(block("Tank_L", x0 - 0.6, roof - 0.3, x0, roof + 1.2)),
        in_front(hatch("Hatch", x0, roof)),
        in_front(block("Tank_R", x0 + 3.0, roof - 0.3, x0 + 3.6, roof + 1.2)),
        in_front(ledge("Roof_R", x0 + 3.6, 5.4, roof, rows=1)),
        # The opened hatch reaches past the screen's edge: steel over it there too, for when
        # the camera shakes.
        in_front(ledge("Roof_R_Out", 5.4, x0 + 6.6, roof, rows=1)),
        liquid("Liquid", lattice(x0, x0 + 3.0, roof, 2)),
    ]


def m4_stage21():
    """The campfire: the princess waits in a nook behind a fire, under a tank. The lever on the
    tank lets the water go onto the fire; then the hand, through the wet ashes and low under
    the screen that hangs before her."""
    shelf, x0 = -0.5, 0.6
    # A tall nook: the princess's call for help shows above her head, under the tank.
    height = 4.1
    return stage("Stage_21", NIGHT, [
        player(-4.2),
        dike(),
        *nook(x0, shelf, x0 + 1.5, height),
        # The tank's wall carries on down over the nook's mouth, so the way in stays low.
        block("Lintel", x0 - 0.6, shelf + 2.3, x0, shelf + height - 0.3),
        block("Screen", x0 + 3.0, shelf + 2.1, x0 + 3.6, shelf + 2.6),
        person("Princess", 4.8, shelf, princess=True),
        lever("Lever", x0 - 0.3, shelf + height + 1.2, targets=["Hatch"], off_wait=30, sound="Sound_Splash"),
        hand("Hand", -1.6, 2.2),
    ])


def m4_stage22():
    """Two in the nook: a man and the princess behind the same fire. The man may be carried
    through the flames; she may not. One tank, one lever, three launches: mind the order."""
    shelf, x0 = -0.5, 0.0
    # A tall nook: the calls for help show above their heads, under the tank.
    height = 4.1
    return stage("Stage_22", TEAL, [
        player(-4.2),
        dike(),
        *nook(x0, shelf, x0 + 1.5, height),
        # The tank's wall carries on down over the nook's mouth, so the way in stays low.
        block("Lintel", x0 - 0.6, shelf + 2.3, x0, shelf + height - 0.3),
        person("Person_1", 4.1, shelf),
        person("Princess", 5.0, shelf, princess=True),
        lever("Lever", x0 - 0.3, shelf + height + 1.2, targets=["Hatch"], off_wait=30, sound="Sound_Splash"),
        hand("Hand", -2.8, 1.6),
    ])


def m4_stage23():
    """The locked nook: the princess is shut in behind a door, a fire before it. One lever opens
    the door and the tank together; a wall hides the lever from below, and a screen hangs over
    the doorway."""
    shelf, x0 = -0.5, 0.6
    # A tall nook: the princess's call for help shows above her head, under the tank.
    height = 4.1
    tank = shelf + height - 0.3
    return stage("Stage_23", NIGHT, [
        player(-4.2),
        dike(),
        *nook(x0, shelf, x0 + 1.5, height),
        # The tank's wall carries on down over the nook's mouth, so the way in stays low.
        block("Lintel", x0 - 0.6, shelf + 2.3, x0, tank),
        # The door touches the tank's water behind its wall, so it is drawn in front of the
        # liquid, and so is all it slides behind.
        in_front(door("Door", x0 + 3.3, shelf + 0.5)),
        # The open door slides up behind the screen, which reaches up to the tank's wall, and
        # on up behind its case over that wall.
        in_front(block("Screen", x0 + 3.0, shelf + 2.3, x0 + 3.6, tank)),
        in_front(block("Door_Case", x0 + 3.0, tank + 1.5, x0 + 3.6, tank + 3.0)),
        person("Princess", 4.8, shelf, princess=True),
        block("Cover", x0 - 1.2, tank + 0.3, x0 - 0.6, tank + 2.8),
        lever("Lever", x0 - 0.3, tank + 1.5, targets=["Hatch", "Door"], off_wait=30, sound="Sound_Splash"),
        hand("Hand", -1.8, 0.6),
    ])


def m4_stage24():
    """Two fires: the princess in a high nook behind one, under a tank; a man in a low nook
    behind the other, with no water over it. Her fire must go out before she comes home
    through it; the man can be carried through his."""
    shelf, x0 = 1.0, 0.6
    # A tall nook: the princess's call for help shows above her head, under the tank.
    height = 4.1
    return stage("Stage_24", TEAL, [
        player(-4.2),
        dike(),
        *[dict(n, name=n["name"] + "_A") for n in nook(x0, shelf, x0 + 1.5, height)],
        # A lintel over the nook's mouth, up to the tank's wall: whoever is carried out comes
        # low, through the fire.
        block("Lintel", x0 - 0.6, shelf + 1.8, x0, shelf + height - 0.3),
        person("Princess", 4.8, shelf, princess=True),
        lever("Lever", x0 - 0.3, shelf + height + 1.2, targets=["Hatch_A"], off_wait=30, sound="Sound_Splash"),
        ledge("Low_Shelf", 1.2, 5.4, -3.0, rows=2),
        block("Low_Sill_L", 1.2, -3.0, 1.8, -2.5),
        fire("Fire_B", 2.7, -3.0),
        block("Low_Sill_R", 3.6, -3.0, 4.2, -2.5),
        person("Person_1", 4.8, -3.0),
        hand("Hand", -2.4, -1.4),
    ])


STAGES = [StageDef(4, 3, 20 + n, BG, make) for n, make in enumerate([m4_stage21, m4_stage22, m4_stage23, m4_stage24], 1)]
