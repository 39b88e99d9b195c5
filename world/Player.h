#pragma once
// The player character of a stage.
#include "engine/scene/Behaviour.h"

class Player : public Behaviour {};
