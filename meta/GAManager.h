#pragma once
// Bridge from the engine's log to the game-analytics service: before its first frame it
// starts the service and listens to every log line; each error or exception is reported as
// one design event "Exception" (without the text). Warnings and plain lines send nothing.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Log.h"

#include <string>

class GAManager : public Behaviour {
public:
    void Start() override;
    void OnDestroy() override;

    // May be called from any thread: it only forwards a fixed event id.
    static void TrackExceptionEvent(const std::string& message, const std::string& stackTrace, LogType logType);

    static void Reflect(TypeBuilder<GAManager>&) {}

private:
    int subscription_ = 0;
};
