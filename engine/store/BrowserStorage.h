#pragma once
// The browser's files live in memory; the player's folder is copied to the page's
// IndexedDB database only when asked (the app mounts and loads it before the game
// starts). Natively files are on disk already and Persist does nothing.
class BrowserStorage {
public:
    // Starts copying the changed files of the player's folder to the browser's database.
    // Returns at once; calls while a copy runs are gathered into one more copy after it.
    static void Persist();
    // Whether files can share memory between connections, which a WAL journal needs.
    static constexpr bool HasSharedMemory() {
#ifdef __EMSCRIPTEN__
        return false;
#else
        return true;
#endif
    }
};
