#include "engine/anim/ClipBinding.h"

#include "engine/scene/Log.h"

#include <set>
#include <utility>

void ClipBinding::Bind(const AnimationClip& clip, GameObject* root, const char* owner) {
    bool fresh = clip_ != &clip || root_.get() != root;
    clip_ = &clip;
    root_ = Ref<GameObject>(root);
    targets_.assign(clip.tracks.size(), Ref<GameObject>());
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        const std::string& path = clip.tracks[i].path;
        Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
        if (t) {
            targets_[i] = Ref<GameObject>(t->gameObject());
        } else if (fresh && !warned_) {
            warned_ = true;
            Log::Warningf("{} on '{}': clip '{}' animates '{}', which is not under it", owner, root->name, clip.name, path);
        }
    }
}

void ClipBinding::Sample(const AnimationClip& clip, GameObject* root, double localTime, float weight, AnimationPose& pose,
                         const char* owner) {
    if (clip_ != &clip || root_.get() != root) {
        warned_ = false;
        Bind(clip, root, owner);
    } else {
        // An animated child that was destroyed may have been replaced by another of its name.
        for (size_t i = 0; i < targets_.size(); ++i)
            if (targets_[i].unchecked() && !targets_[i]) {
                Bind(clip, root, owner);
                break;
            }
    }
    auto t = static_cast<float>(localTime);
    for (size_t i = 0; i < clip.tracks.size(); ++i) {
        GameObject* go = targets_[i].get();
        if (!go) continue;
        const AnimationTrack& track = clip.tracks[i];
        pose.Add(go, track.property, track.curve.Evaluate(t), weight);
    }
}

void ClipBinding::Fire(GameObject* go, const AnimationClip& clip, const AnimationEvent& e) {
    if (SendMessage(go, e.method, e.arg) > 0) return;
    bool known = false;
    for (auto& c : go->components())
        if (const TypeInfo* t = TypeRegistry::Get().TypeOf(c.get()); t && t->FindMethod(e.method)) known = true;
    if (known) return; // the receivers are disabled just now
    static auto* warned = new std::set<std::pair<std::string, std::string>>();
    if (warned->insert({clip.path.empty() ? clip.name : clip.path, e.method}).second)
        Log::Warningf("Clip '{}' on '{}': event at {} s calls '{}', which no component of the object has", clip.name, go->name,
                      e.time, e.method);
}
