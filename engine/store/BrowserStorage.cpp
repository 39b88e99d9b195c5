/*
 * Copies the in-memory files to the browser's persistent storage through FS.syncfs, one copy at a
 * time, with its state kept on the page's Module.
 */
#include "engine/store/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// Module.fistlineStorage.busy tells the page (and its smoke test) a copy is under way.
EM_JS(void, fistline_persist_files, (), {
    var s = Module.fistlineStorage || (Module.fistlineStorage = {busy: false, again: false, failures: 0});
    if (s.busy) {
        s.again = true;
        return;
    }
    var run = function() {
        s.busy = true;
        // Cleared before the copy starts, so a request made during it survives until the callback
        // and starts another.
        s.again = false;
        FS.syncfs(false, function(error) {
            if (error) {
                s.failures++;
                console.error('fistline: the save could not be written to the browser storage: ' + error);
            }
            if (s.again) run();
            else s.busy = false;
        });
    };
    run();
});

void BrowserStorage::Persist() { fistline_persist_files(); }
#else
void BrowserStorage::Persist() {}
#endif
