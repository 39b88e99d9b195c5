"""Mode 1, group 4: digging. Enemies buried in breakable ground, reached by a drill picked up
in flight, ground cut so that its pieces fall, and the blasts' own holes."""
from stagekit import *  # noqa: F401,F403
from stagekit_ground import breakable_ground, drill, floor_wall, ground_picture

BG = "Group_04"


def dig_stage(name, sky, parts, picture, missiles=3):
    return ground_picture(stage(name, sky, parts + [floor_wall()], missiles), picture)


def buried():
    """Buried: an enemy in a pocket deep in a mound of earth. A fist only scratches the
    surface; the drill floating high above digs down to him."""
    return dig_stage("Buried", "Sky_01", [
        player(-4.2),
        *breakable_ground("Ground_Mound", -1.8, GROUND_TOP, 5.4, 1.0, caves=[(3.2, -4.3, 4.4, -1.6)]),
        enemy("Enemy_1", 3.8, -4.3),
        drill("Drill", 1.2, 6.2),
    ], "Ground_01", missiles=2)


def two_pockets():
    """Two pockets: two enemies buried at two depths, a drill for each, two launches."""
    return dig_stage("TwoPockets", "Sky_02", [
        player(-4.2),
        *breakable_ground("Ground_Hill", -1.4, GROUND_TOP, 5.4, 2.0,
                          caves=[(0.2, -1.6, 1.4, 1.0), (3.6, -4.4, 4.8, -1.7)]),
        enemy("Enemy_High", 0.8, -1.6),
        enemy("Enemy_Low", 4.2, -4.4),
        drill("Drill_1", -3.4, 4.4),
        drill("Drill_2", 2.8, 6.0),
    ], "Ground_02", missiles=2)


def rockfall():
    """Rockfall: a slab of rock held only by the right wall roofs two enemies in, far apart; a
    low wall closes the way in under it, a partition keeps them apart, and there is one launch.
    Drill down to the enemy by the right wall: the tunnel cuts the slab from its wall, and it
    falls on the other."""
    return dig_stage("Rockfall", "Sky_01", [
        player(-4.2),
        *breakable_ground("Ground_Overhang", 0.6, -2.0, 5.4, 0.6, anchor="Right", rim=("top", "left", "bottom"),
                          backdrop=False),
        block("Wall", 0.6, GROUND_TOP, 1.2, -2.3),
        block("Partition", 3.6, GROUND_TOP, 4.2, -2.8),
        enemy("Enemy_Under", 2.4),
        enemy("Enemy_Wall", 5.0),
        drill("Drill", -3.2, 5.2),
    ], "Ground_03", missiles=1)


def buried_bomb():
    """The bomb in the earth: three enemies in pockets round a buried bomb; reach the bomb."""
    return dig_stage("BuriedBomb", "Sky_02", [
        player(-4.2),
        *breakable_ground("Ground_Field", -1.0, GROUND_TOP, 5.4, 0.4,
                          caves=[(1.6, -2.9, 2.8, -0.4), (3.3, -2.3, 3.9, -1.7), (4.2, -2.9, 5.4, -0.4)]),
        enemy("Enemy_1", 2.2, -2.9),
        bomb("Bomb", 3.6, -2.3),
        enemy("Enemy_2", 4.8, -2.9),
        drill("Drill", -2.6, 3.4),
    ], "Ground_01", missiles=2)


def shielded_mole():
    """The shielded mole: a shielded enemy in a pocket, his shield towards the player. The drill
    has to come down behind him, past a second enemy's pocket."""
    return dig_stage("ShieldedMole", "Sky_01", [
        player(-4.2),
        *breakable_ground("Ground_Ridge", -1.6, GROUND_TOP, 5.4, 1.6,
                          caves=[(2.2, -4.3, 4.0, -1.6), (-0.8, -1.4, 0.4, 1.1)]),
        enemy("Enemy_Shield", 3.1, -4.3, kind="Enemy_01_ShieldL"),
        enemy("Enemy_Top", -0.2, -1.4),
        drill("Drill", 0.6, 4.6),
    ], "Ground_02", missiles=2)


def finale():
    """The dig site: an armoured foreman deep down, a guard under an overhang, a third in a
    pocket; two drills and three launches."""
    return dig_stage("DigSite", "Sky_02", [
        player(-4.2),
        *breakable_ground("Ground_Deep", -1.4, GROUND_TOP, 3.4, -0.6, caves=[(2.0, -4.4, 3.2, -1.8)]),
        enemy("Enemy_Boss", 2.6, -4.4, kind="Enemy_02"),
        *breakable_ground("Ground_Ledge", 3.4, 1.4, 5.4, 3.2, anchor="Right", rim=("top", "left", "bottom"),
                          backdrop=False),
        enemy("Enemy_Under", 4.6),
        block("Step", 3.4, GROUND_TOP, 4.0, -3.3),
        # Shelters the player from what the blasts in the pit throw out of it.
        block("Shelter", -2.6, GROUND_TOP, -2.0, -1.8),
        drill("Drill_1", -2.4, 2.8),
        drill("Drill_2", 0.8, 5.4),
    ], "Ground_03", missiles=3)


# In the order of the measured difficulty (tools/stage-check).
ORDER = [buried, rockfall, buried_bomb, two_pockets, shielded_mole, finale]
STAGES = [StageDef(1, 4, 30 + n, BG, make) for n, make in enumerate(ORDER, 1)]
