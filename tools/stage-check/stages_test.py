"""The debug test list (Mode_Test): a shooting range, a bomb chain and a row of shields."""
from stagekit import *  # noqa: F401,F403


def test_stage1():
    """Shooting range: enemies in the open at several heights and distances, and one of each
    loose piece to knock about."""
    return stage("Stage_1", "Sky_01", [
        player(-4.2),
        enemy("Enemy_Near", -2.0),
        platform("Platform_1", 1.2, -1.5),
        enemy("Enemy_Mid", 1.2, -1.5),
        platform("Platform_2", 3.6, 2.0),
        enemy("Enemy_High", 3.6, 2.0),
        enemy("Enemy_Far", 4.2),
        platform("Platform_3", -2.8, 1.0),
        crate("Crate", -3.6, 1.0),
        stone("Stone", -2.6, 1.0),
        ball("Ball", -1.7, 1.0),
        plank("Plank", 1.2, 4.4),
        barrel("Barrel", 0.0, 4.8),
        platform("Platform_4", 1.2, 4.4),
    ], missiles=5)


def test_stage2():
    """Bomb chain: a row of bombs on a shelf links three enemies; one punch sets off all."""
    return stage("Stage_2", "Sky_02", [
        player(-3.6),
        ledge("Shelf", -1.6, 5.4, -1.2, rows=2),
        bomb("Bomb_1", -1.2, -1.2),
        enemy("Enemy_1", -0.3, -1.2),
        bomb("Bomb_2", 0.6, -1.2),
        bomb("Bomb_3", 2.4, -1.2),
        enemy("Enemy_2", 3.3, -1.2),
        bomb("Bomb_4", 4.2, -1.2),
        enemy("Enemy_3", 3.0),
    ])


def test_stage3():
    """Shielded row: shielded enemies on steps, all guarding the player's side."""
    return stage("Stage_3", "Sky_01", [
        player(-4.2),
        enemy("Enemy_1", -2.4, kind="Enemy_01_ShieldL"),
        block("Step_1", 0.6, GROUND_TOP, 2.4, -3.3),
        enemy("Enemy_2", 1.5, -3.3, kind="Enemy_01_ShieldL"),
        block("Step_2", 2.4, GROUND_TOP, 5.4, -1.8),
        enemy("Enemy_3", 4.2, -1.8, kind="Enemy_01_ShieldL"),
    ], missiles=5)


TEST_STAGES = [TestStageDef(n, make) for n, make in enumerate([test_stage1, test_stage2, test_stage3], 1)]
