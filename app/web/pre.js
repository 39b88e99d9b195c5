// Runs inside fistline.js, before main(): the browser side of the app's start-up.
//
// The player's folder (/data: the settings store, the log) is an IndexedDB-backed folder.
// Its saved contents are loaded before main() starts, so the game's first read of a setting
// already sees them; the store copies it back after each write (engine/store).
//
// The window takes the page's shape where the game can fill it: from the layout's 9:16 to
// 9:20, as tall as the stages' skies and earth reach (a wider page gets a 9:16 window, a
// taller one a 9:20 window, with bands beside or above and below). Its device pixels are at
// most 1080 wide, the layout's width. The start's shape is kept in the page's style
// (--fistline-shape), which scales the canvas to it when the page changes size later.
// Extra command-line arguments come from the page address: fistline.html?arg=--lang&arg=en.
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
  // Height over width, within the shapes the game fills.
  var shape = Math.min(20 / 9, Math.max(16 / 9, h / w));
  if (h > w * shape) h = w * shape; else w = h / shape;
  var pw = Math.max(180, Math.min(1080, Math.round(w * ratio)));
  var ph = Math.round(pw * shape);
  if (typeof document !== 'undefined') document.documentElement.style.setProperty('--fistline-shape', String(ph / pw));
  var args = ['--data-dir', '/data', '--window', pw + 'x' + ph];
  if (typeof location !== 'undefined' && location.search) {
    args = args.concat(new URLSearchParams(location.search).getAll('arg'));
  }
  Module.arguments = (Module.arguments || []).concat(args);
})();
