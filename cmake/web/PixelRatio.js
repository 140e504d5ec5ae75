// SDL sizes the canvas's drawing buffer by the device pixel ratio it reads here. Past 2 the extra pixels are
// hard to see on a phone and cost the most where WebGL is drawn in software (a ratio-3 phone would draw nine
// pixels for each CSS pixel); the page's CSS still fills the screen. Drawn in software (the page's WebGL check
// names the renderer), even a ratio of 2 quadruples every full-view pass: the buffer then follows CSS pixels.
mergeInto(LibraryManager.library, {
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == "number" && devicePixelRatio) || 1.0;
    return Math.min(ratio, Module["tobbleSoftwareWebGL"] ? 1.0 : 2.0);
  }
});
