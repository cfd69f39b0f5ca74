// The page around the game: fits the canvas to the screen in portrait, shows the download,
// tells the game when the page goes away, and offers a small read-only hook for tests.
"use strict";

(function () {
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const loadingText = loading.querySelector(".text");
  const loadingFill = loading.querySelector(".fill");
  let running = false;

  // The whole screen on a phone; a phone-shaped column on a wide screen.
  function fit() {
    const width = window.innerWidth, height = window.innerHeight;
    const w = Math.min(width, Math.round(height * 0.75));
    canvas.style.width = w + "px";
    canvas.style.height = height + "px";
  }
  window.addEventListener("resize", fit);
  window.addEventListener("orientationchange", fit);
  fit();

  function progress(done, total) {
    loadingFill.style.width = (total > 0 ? Math.min(100, (100 * done) / total) : 0) + "%";
  }

  function failed(text) {
    loading.classList.add("failed");
    loading.style.display = "";
    loadingText.textContent = text;
    console.error(text);
  }

  // The game's log lines start with their level.
  function logLine(text) {
    if (text.startsWith("[error]")) console.error(text);
    else if (text.startsWith("[warning]")) console.warn(text);
    else console.log(text);
  }

  window.Module = {
    canvas: canvas,
    print: logLine,
    printErr: logLine,
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || "");
      if (m) progress(Number(m[1]), Number(m[2]));
    },
    onRuntimeInitialized() {
      running = true;
      progress(1, 1);
      loadingText.textContent = "Opening the farm…";
    },
    onAbort(what) {
      failed("The game stopped: " + what);
    },
  };

  window.addEventListener("error", (e) => {
    if (!running) failed("The game could not be loaded: " + (e.message || "error"));
  });

  // Switching apps or closing the tab: a page that may come back (kept in the browser's cache)
  // is only hidden; otherwise the game quits, which saves it.
  window.addEventListener("pagehide", (e) => {
    if (running) Module._hatchery_page_hidden(e.persisted ? 1 : 0);
  });

  function answer(pointer) {
    const text = Module.UTF8ToString(pointer);
    return JSON.parse(text);
  }

  window.hatchery = {
    get launched() {
      return running && Module._hatchery_launched() === 1;
    },
    // The same object as the script driver's "state".
    state() {
      return running ? answer(Module._hatchery_state()) : null;
    },
    // Page coordinates, in CSS pixels, of the floor point (x, 0, z); null when it is not seen.
    toScreen(x, z) {
      if (!running) return null;
      const p = answer(Module._hatchery_to_screen(x, z));
      if (!p) return null;
      const r = canvas.getBoundingClientRect();
      return { x: r.left + p.x, y: r.top + p.y };
    },
  };

  // The bar goes once the farm is there.
  (function waitForFarm() {
    if (window.hatchery.launched) loading.style.display = "none";
    else requestAnimationFrame(waitForFarm);
  })();
})();
