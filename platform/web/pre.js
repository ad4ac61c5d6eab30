// Runs before the game's main(): mounts the save folder on IndexedDB and reads it back, and gives
// the game a way to write it back after each frame.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var saves = Module.zarvokSaveDir || '/save';
  FS.mkdir(saves);
  FS.mount(IDBFS, {}, saves);
  addRunDependency('zarvok-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('zarvok: cannot read the saves from IndexedDB: ' + err);
    removeRunDependency('zarvok-saves');
  });
  var running = false, again = false;
  Module.zarvokCommit = function (done) {
    if (running) { again = true; return; }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('zarvok: cannot write the saves to IndexedDB: ' + err);
      if (again) { again = false; Module.zarvokCommit(); }
      else if (typeof Module.onSavesCommitted === 'function') Module.onSavesCommitted();
    });
  };
});
