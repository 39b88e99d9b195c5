#pragma once
// Two notices that sit above every screen. Their words are in both languages at once: the
// string table may be the very thing that is damaged, and it is read only after the tables.
//
//   - The damaged-data screen, shown once Application reports a fatal error (a design table
//     that does not read): it covers everything and takes every touch, since start-up has
//     stopped; it tells the player to reinstall, and its button quits.
//   - The save notice, a strip near the top for as long as the settings store cannot write
//     (a read-only folder, a full disk, another program holding the file). It takes no
//     touches and goes away by itself once a write succeeds again.
//
// The details of both are in the log; the damaged-data screen also shows the short reason
// in small print, for a player who asks for help.
#include "engine/resources/TypeRegistry.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/Ref.h"

class GameObject;
class Text;

class UINotices : public Behaviour {
public:
    Ref<GameObject> m_dataError;
    Ref<Text> m_dataErrorDetail;
    Ref<GameObject> m_saveNotice;

    void Update() override;
    void Quit_OnClick();

    static void Reflect(TypeBuilder<UINotices>& t);

private:
    bool dataErrorShown = false;
};
