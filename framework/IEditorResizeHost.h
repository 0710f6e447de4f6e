#pragma once

// Whoever embeds the editor's window, as the editor asks it for another size (a drag on the
// editor's resize grip). The size is in device pixels; true when it was granted, after which
// the embedder has resized the editor (FitToSize). A refusal changes nothing.
class IEditorResizeHost {
public:
  virtual bool RequestEditorSize(int width, int height) = 0;

protected:
  ~IEditorResizeHost() = default;
};
