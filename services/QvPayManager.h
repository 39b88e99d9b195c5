#pragma once
// The publisher SDK's pay manager: the store's own exit page and more-games page (some
// channels require them instead of the game's exit panel).
class QvPayManager {
public:
    bool SupportsExitPage();
    void OpenExitPage();
    void OpenMoreGames();
};
