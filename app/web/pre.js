// Runs inside fistline.js, before main(): the browser side of the app's start-up.
//
// The player's folder (/data: the settings store, the log) is an IndexedDB-backed folder.
// Its saved contents are loaded before main() starts, so the game's first read of a setting
// already sees them; the store copies it back after each write (engine/store).
//
// The window is the largest 9:16 rectangle that fits the page, in device pixels up to the
// design's 1080 x 1920; the page's style scales the canvas to the same rectangle when the
// page changes size later. Extra command-line arguments come from the page address:
// fistline.html?arg=--lang&arg=en.
Module.preRun = Module.preRun || [];
if (typeof Module.preRun === 'function') Module.preRun = [Module.preRun];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('fistline-data');
  FS.syncfs(true, function (error) {
    if (error) console.error('fistline: the saved data could not be read (' + error + '); playing without it');
    removeRunDependency('fistline-data');
  });
});

(function () {
  var ratio = Math.min(window.devicePixelRatio || 1, 3);
  var w = window.innerWidth, h = window.innerHeight;
  if (w * 16 > h * 9) w = h * 9 / 16; else h = w * 16 / 9;
  var pw = Math.max(180, Math.min(1080, Math.round(w * ratio)));
  var ph = Math.round(pw * 16 / 9);
  var args = ['--data-dir', '/data', '--window', pw + 'x' + ph];
  if (typeof location !== 'undefined' && location.search) {
    args = args.concat(new URLSearchParams(location.search).getAll('arg'));
  }
  Module.arguments = (Module.arguments || []).concat(args);
})();
