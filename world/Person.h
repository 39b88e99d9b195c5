#pragma once
// A person to rescue.
#include "engine/scene/Behaviour.h"

class Person : public Behaviour {};
