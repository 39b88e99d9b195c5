#pragma once
// Base of everything that lives in the scene. Every object gets an instance id that is
// never reused in a run; the live table maps ids to objects, so a Ref (below) can tell
// cheaply whether what it points at still exists.
//
// Destroy() is deferred: the object is removed at the end of the frame. DestroyImmediate()
// removes it from the scene at once (callbacks run, Refs read empty), but its memory is
// kept until the end of the frame, so a routine or callback running on it never touches
// freed memory.
#include <string>

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    int GetInstanceID() const { return instanceId_; }

    std::string name;

    // True while the object is in the live table (not yet destroyed).
    static bool IsAlive(int id, const Object* expected);
    static Object* FindById(int id);
    static size_t LiveCount();

    // Removal at the end of the frame (delay in game seconds when > 0).
    static void Destroy(Object* obj, float delay = 0.0f);
    static void DestroyImmediate(Object* obj);

    // Marked for removal by Destroy(), but still in the scene this frame.
    bool IsPendingDestroy() const { return pendingDestroy_; }

protected:
    // Called by the scene when the object is taken out of the live table.
    void Unregister();
    friend class Scene;
    friend class GameObject;

private:
    int instanceId_;
    bool registered_ = true;
    bool pendingDestroy_ = false;
};
