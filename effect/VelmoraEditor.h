#pragma once

class IEffectBase;
class IGraphics;

// The effect's editor: a 300 x 100 panel at 25 frames per second with the background picture,
// the "Delay" knob with its read-out and typed entry, and the "Blend", "Feedforward" and
// "Feedback" knobs.

// Builds the editor for the plug-in and hands it over with AttachEditor. Cheap, and never
// fails hard: a missing picture or font leaves that part undrawn, and should even the graphics
// host not be made, the plug-in simply has no editor. Throws nothing.
void BuildVelmoraEditor(IEffectBase& plugin);

// The graphics host the editor is built in, for this platform (the one place that chooses).
// Null when it cannot be made.
IGraphics* CreateVelmoraGraphics(IEffectBase& plugin, int width, int height, int framesPerSecond);
