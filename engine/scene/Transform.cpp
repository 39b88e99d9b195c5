/*
 * Stores each node's pose as local values and derives world values on demand. Setters end in
 * MarkDirty, which stamps the node and spreads the dirty flag down the tree; localToWorldMatrix
 * rebuilds stale ancestors first and clears their flags on the way. World setters convert into the
 * parent's space before storing. World rotation and scale skip the cache and are multiplied up the
 * parent chain.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Log.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

Transform::~Transform() = default;

// A matrix is built through its ancestors, so a clean node has no dirty ancestor and the walk can
// stop at a dirty one. The node's own stamp still grows at each call: two writes to a clean node
// with no read between add 2 to it but 1 to its children.
void Transform::MarkDirty() {
    ++changeStamp_;
    hasChanged = true;
    OnTransformChanged();
    // Descendants of a dirty node are dirty (and stamped) already.
    if (worldDirty_) return;
    worldDirty_ = true;
    for (Transform* c : children_) c->MarkDirty();
}

void Transform::SetLocalPosition(Vector3 p) {
    localPosition_ = p;
    MarkDirty();
}

void Transform::SetLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetLocalScale(Vector3 s) {
    localScale_ = s;
    MarkDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (worldDirty_) {
        // Scale acts first, then rotation, then translation: with scale 2, no rotation and
        // position x = 10, local x = 3 lands at 2 * 3 + 10 = 16.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                        glm::scale(Matrix4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        worldDirty_ = false;
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const { return Vector3(localToWorldMatrix()[3]); }

Quaternion Transform::rotation() const {
    Quaternion q = localRotation_;
    for (Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
    return q;
}

// Multiplies per axis and ignores rotations between levels, so under a rotated, unevenly scaled
// hierarchy it only approximates the matrix's scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_) s *= p->localScale_;
    return s;
}

void Transform::SetPosition(Vector3 p) {
    if (parent_) localPosition_ = Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(p, 1.0f));
    else localPosition_ = p;
    MarkDirty();
}

void Transform::SetRotation(Quaternion q) {
    if (parent_) localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * q);
    else localRotation_ = glm::normalize(q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(Vector3 p, Quaternion q) {
    SetRotation(q);
    SetPosition(p);
}

void Transform::Translate(Vector3 delta, Space space) {
    // The step is rotated but not scaled, so its length is in world units.
    if (space == Space::Self) SetPosition(position() + rotation() * delta);
    else SetPosition(position() + delta);
}

void Transform::Rotate(Vector3 eulerDegrees, Space space) {
    Quaternion r = Quat::Euler(eulerDegrees);
    // Multiplying on the right turns about the node's own axes, on the left about the world's.
    if (space == Space::Self) SetLocalRotation(localRotation_ * r);
    else SetRotation(r * rotation());
}

Vector3 Transform::TransformPoint(Vector3 p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(Vector3 p) const {
    return Vector3(glm::inverse(localToWorldMatrix()) * Vector4(p, 1.0f));
}

Vector3 Transform::TransformDirection(Vector3 d) const { return rotation() * d; }

Vector3 Transform::InverseTransformDirection(Vector3 d) const { return glm::inverse(rotation()) * d; }

void Transform::RemoveChild(Transform* c) {
    auto it = std::find(children_.begin(), children_.end(), c);
    if (it != children_.end()) children_.erase(it);
}

// A node counts as its own child here, which lets SetParent refuse a node as its own parent with
// the same test.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == other) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    if (newParent && newParent->IsChildOf(this)) {
        Log::Errorf("SetParent: '{}' cannot become a child of its own descendant '{}'", gameObject()->name,
                    newParent->gameObject()->name);
        return;
    }
    // Read before the links change, since these follow the old parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    if (parent_) parent_->RemoveChild(this);
    parent_ = newParent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        if (parent_) {
            localPosition_ = Vector3(glm::inverse(parent_->localToWorldMatrix()) * Vector4(wp, 1.0f));
            localRotation_ = glm::normalize(glm::inverse(parent_->rotation()) * wr);
            Vector3 ps = parent_->lossyScale();
            // World scale 6 under a parent of 2 is stored as 3. An axis where the parent's scale
            // is 0 cannot be divided out and keeps the world value.
            localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                  ps.z != 0 ? ws.z / ps.z : ws.z);
        } else {
            localPosition_ = wp;
            localRotation_ = wr;
            localScale_ = ws;
        }
    }
    worldDirty_ = false; // force the recursive mark to reach every descendant
    MarkDirty();
    Scene::Current().UpdateActiveState(gameObject());
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// An empty path gives this node, and empty parts are skipped, so "a//b" equals "a/b". The first
// child of a matching name is taken without going back: a "b" under a second "a" is not found.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty()) continue;
        const Transform* next = nullptr;
        for (Transform* c : cur->children_)
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : std::vector<Transform*>();
    if (!parent_) {
        int i = 0;
        for (GameObject* go : Scene::Current().RootObjects()) {
            if (go->transform() == this) return i;
            ++i;
        }
        return 0;
    }
    auto it = std::find(list.begin(), list.end(), this);
    return static_cast<int>(it - list.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::find(list.begin(), list.end(), this));
    // The list is already one shorter here: moving A of A, B, C to index 3 clamps to 2 and gives
    // B, C, A.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
    MarkDirty();
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

void Transform::DetachChildren() {
    // SetParent erases from children_, which would upset a loop over the list itself.
    auto copy = children_;
    for (Transform* c : copy) c->SetParent(nullptr, true);
}
