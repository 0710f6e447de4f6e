/*
 * Pictures an engine's editor instead of rendering sound. The settings are checked and applied to
 * the engine first, then the editor is painted into memory, and only a finished picture reaches
 * the file.
 */
#include "tools/render/EditorSnapshot.h"

#include "tools/render/PngFile.h"
#include "tools/render/QuotedText.h"
#include "tools/render/RenderError.h"

namespace VelmoraRender {

void WriteEditorSnapshot(RenderEngine& engine, int preset,
                         const std::vector<ParameterRamp>& parameters, const std::string& path,
                         int scalePercent) {
  // Checked before the engine is touched, so a ramp is refused with its preset and parameters
  // unchanged.
  for (const auto& ramp : parameters) {
    if (!ramp.Fixed())
      throw UsageError("--snapshot shows one value of " + Quoted(engine.ParameterName(ramp.index)) +
                       ", not a ramp FROM:TO");
  }
  if (preset >= 0 && !engine.LoadPreset(preset))
    throw Failure("the engine could not load preset " + Quoted(engine.PresetName(preset)));
  // Set after the preset, whose recall could otherwise replace these values.
  for (const auto& ramp : parameters) {
    if (!engine.SetParameter(ramp.index, ramp.from))
      throw Failure("the engine refused " + Quoted(engine.ParameterName(ramp.index)));
  }
  EditorPicture picture;
  if (!engine.PaintEditor(picture, scalePercent))
    throw Failure(scalePercent == 100 ? "the engine has no editor to picture"
                                      : "the engine cannot picture its editor at that scale");
  WritePngFile(path, picture);
}

}  // namespace VelmoraRender
