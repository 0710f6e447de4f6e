#pragma once

class IEffectBase;
class IGraphics;
class IGraphicsHeadless;

// The effect's editor: a 300 x 100 panel at 25 frames per second with the background picture,
// the "Delay" knob with its read-out and typed entry, and the "Blend", "Feedforward" and
// "Feedback" knobs.

// A new editor for one host view: this platform's graphics host with the layout, owned by the
// caller. Cheap, and never fails hard: a missing picture or font leaves that part undrawn, and
// should even the graphics host not be made, the answer is null (no editor). Throws nothing.
IGraphics* CreateVelmoraEditor(IEffectBase& plugin);

// Builds the layout into `graphics` (which must be empty). False when a control cannot be made.
// Throws nothing.
bool AddVelmoraControls(IGraphics& graphics, IEffectBase& plugin);

// Builds the layout into `graphics` and hands it to the plug-in with AttachEditor, in place of
// any editor it had. Takes ownership; false (and graphics destroyed) for a null host or when the
// layout cannot be built. Throws nothing.
bool BuildVelmoraEditor(IEffectBase& plugin, IGraphics* graphics);

// The graphics host the editor is built in, for this platform (the one place that chooses): the
// Windows editor window on Windows, the X11 one on Linux, the headless host elsewhere. Null when
// it cannot be made.
IGraphics* CreateVelmoraGraphics(IEffectBase& plugin, int width, int height, int framesPerSecond);

// The plug-in's editor in a headless host, on every platform: the editor itself where it is one,
// else a headless one built in its place (the old editor, and a window it had open, go). For
// snapshots and tests, which want the editor without a window system. Null when it cannot be made.
IGraphicsHeadless* HeadlessVelmoraEditor(IEffectBase& plugin);
