#pragma once
// The accessibility options, for every part of the game that draws or moves something:
//   "ColorBlindCues" 0/1 (default 0): a shape on every red or blue thing, so the two colours differ in
//       shape as well as hue (readable without colour at all);
//   "ReducedMotion" 0/1 (default 0): shakes and punches stay still, level and undo transitions are cut;
//   "TextSize" 0..2 (default 1): small, normal or large labels and hints.
// The values are read from the settings and kept until a setting is written again, so asking every
// frame costs no file read. A stored value outside its range is read as the nearest valid one, with one
// warning naming the key, and the other options keep theirs.
namespace pel {

class Accessibility {
public:
    static bool ColorBlindCues();
    static bool ReducedMotion();
    static int TextSize();  // 0 small, 1 normal, 2 large
    // The size factor of labels for a text size: 0.75, 1 and 1.5 (whole screen pixels at the usual zooms).
    static float TextScale(int textSize);

    // Puts the options into the host: still shakes and punches, the label size. Cheap unless a setting
    // changed; the boot scene's AccessibilityOptions calls it every frame.
    static void Apply();
    // Reads the settings again on the next question (a test that changed the data directory by hand).
    static void Forget();
};

}  // namespace pel
