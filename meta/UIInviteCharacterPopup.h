#pragma once
// The invitation of a visitor standing at the door: its picture and reward gold, one of the
// descriptions in turn, and the video that makes it stay. Turned away, it leaves; when it came
// as the player returned to the lobby, the player goes back there too.
#include "data/TableManager.h"
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

#include <vector>

class Image;
class Text;

class UIInviteCharacterPopup : public Behaviour {
public:
    void Init(int prevMode, int visitorId);
    void InviteCharacter_OnClick();
    void Close_OnClick();
    int VisitorId() const { return visitorInfo.id; }

    std::vector<Ref<GameObject>> descriptions;
    Ref<Image> inviteCharacter;
    Ref<Text> rewardGold;
    Ref<GameObject> doubleBtn, videoIcon;
    int descriptionNo = 0;
    int prevMode = 0;
    TableVisitorInfo visitorInfo;

    static void Reflect(TypeBuilder<UIInviteCharacterPopup>& t);

private:
    // Each opening grants at most once, however late or often the ad answers.
    int opening_ = 0;
    int grantedOpening_ = -1;
};
