#pragma once
// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy.
// The world matrix is cached and recomputed when this node or an ancestor changed.
// `changeStamp` grows on every change of this node's world pose (own or inherited): the
// physics bridge uses it to tell whether game code moved a body.
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

#include <string_view>
#include <vector>

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    Vector3 localPosition() const { return localPosition_; }
    Quaternion localRotation() const { return localRotation_; }
    Vector3 localScale() const { return localScale_; }
    Vector3 localEulerAngles() const { return Quat::ToEuler(localRotation_); }
    void SetLocalPosition(Vector3 p);
    void SetLocalRotation(Quaternion q);
    void SetLocalScale(Vector3 s);
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quat::Euler(e)); }
    // Both at once, as one change, with a rotation that is already of unit length (kept as
    // given): the physics step writes every moving body's pose so.
    void SetLocalPose(Vector3 p, Quaternion unitRotation) {
        localPosition_ = p;
        localRotation_ = unitRotation;
        MarkDirty();
    }

    Vector3 position() const;
    Quaternion rotation() const;
    Vector3 eulerAngles() const { return Quat::ToEuler(rotation()); }
    Vector3 lossyScale() const;
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    void SetEulerAngles(Vector3 e) { SetRotation(Quat::Euler(e)); }
    void SetPositionAndRotation(Vector3 p, Quaternion q);

    Vector3 up() const { return rotation() * Vector3(0, 1, 0); }
    Vector3 right() const { return rotation() * Vector3(1, 0, 0); }
    Vector3 forward() const { return rotation() * Vector3(0, 0, 1); }

    void Translate(Vector3 delta, Space space = Space::Self);
    void Rotate(Vector3 eulerDegrees, Space space = Space::Self);

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 TransformPoint(Vector3 p) const;
    Vector3 InverseTransformPoint(Vector3 p) const;
    Vector3 TransformDirection(Vector3 d) const;
    Vector3 InverseTransformDirection(Vector3 d) const;

    Transform* parent() const { return parent_; }
    // worldPositionStays keeps the world pose; otherwise the local values are kept.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform* root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    // Child by name or by a path of names separated by '/', inactive objects included.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* other) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();
    void DetachChildren();

    unsigned changeStamp() const { return changeStamp_; }
    bool hasChanged = false;

protected:
    // A change of the local values; subclasses (the UI rectangle) hook in here.
    virtual void OnTransformChanged() {}
    void MarkDirty();

private:
    friend class GameObject;
    friend class Scene;
    void RemoveChild(Transform* c);

    // What a change touches (MarkDirty, the physics write-back) lies together, the cached
    // matrix after it.
    unsigned changeStamp_ = 1;
    mutable bool worldDirty_ = true;
    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localScale_{1, 1, 1};
    mutable Matrix4 world_{1.0f};
};
