#pragma once
// The root of a stage's content (one stage file). It prepares the stage when loaded (ground
// picture, the equipped character in place of the placeholder, the enemy and person lists,
// the opening camera zoom) and decides the outcome: clear when every enemy is dead (or, in
// rescue stages, every person rescued); fail when a person or the player dies, or when the
// launches are used up and the scene has come to rest. Whichever of clear and fail sets
// `isResult` first decides; every check and routine stops at it.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <string>
#include <vector>

class Player;
class Enemy;
class Person;
class Weapon;
class Camera;
class CameraZoomInOut;

class Stage : public Behaviour {
public:
    void Awake() override;

    void Init();
    void SetHp();
    void CheckClear();
    void CheckClearPersonRescue();
    void CheckMissile();
    void StageFail(bool isDie);
    // The player has left the stage (home): it reports no result from here on. It stays in the
    // scene a moment longer, while the stage manager unloads it.
    void Leave();
    void SetWeapon();
    // Swaps the placeholder (or the current character) for the equipped character.
    void SetStagePlayer();

    int MissileCount() const { return missileCount; }
    const std::vector<Ref<Enemy>>& Enemies() const { return enemys; }
    const std::vector<Ref<Person>>& PersonList() const { return personList; }
    bool IsResult() const { return isResult; }
    bool IsCheckResult() const { return isCheckResult; }
    bool IsDrillStage() const { return isDrillStage; }
    Player* GetPlayer() const;

    // Set in the stage file.
    Ref<Player> player;
    std::string groundBgName; // picture of the breakable ground: "Image/Ground/<name>", or a path
    bool isDrillStage = false;
    int missileCount = 3;

    // Run-time state.
    std::vector<Ref<Weapon>> weapons;
    std::vector<Ref<Enemy>> enemys;
    std::vector<Ref<Person>> personList;
    bool isClear = false;
    bool isResult = false;
    bool isLeft = false; // the player went home; the stage is being unloaded
    bool isCheckResult = false;
    bool isCheckVelocity = true;
    bool isMaxFailTime = false;
    Ref<CameraZoomInOut> effectCameraZoomInOut;
    Ref<Camera> waterCamera;

    static void Reflect(TypeBuilder<Stage>& t);

private:
    // The breakable ground named "...Ground..." and tagged "Ground" takes the ground picture.
    void LoadGroundPicture();
    Routine Opening();
    Routine SetStagePlayerRoutine();
    Routine ClearRoutine();
    Routine CheckMissileRoutine();
    Routine FailRoutine(bool isDie);
    Routine MaxFailTimer();
    bool PunchInFlight() const;
    void RestScan();
};
