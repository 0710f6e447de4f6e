/*
 * Keeps the list of controls, passes parameter values to them and draws them into an off-screen
 * buffer. In a repaint, CollectDirtyArea gathers the area and Paint sets it as the clip, lets the
 * controls draw in list order, then hands the result to PresentArea. The bitmap methods that
 * controls call from Draw depend on that clip and on the back buffer, so PrepareDrawing has to
 * succeed before a paint can show anything. Bitmaps and fonts come from shared caches, so styles
 * and strips hold pointers to them.
 */
#include "graphics/IGraphics.h"

#include "framework/IEffectBase.h"
#include "framework/Unexpected.h"
#include "graphics/IBitmapCache.h"
#include "graphics/IBitmapControl.h"
#include "graphics/IEditorCount.h"
#include "graphics/IFontCache.h"
#include "platform/kit/KIT_Blit.h"
#include "platform/kit/KIT_PngLoader.h"

#include <algorithm>
#include <cstring>
#include <mutex>

IGraphics::IGraphics(IEffectBase* plugin, int width, int height, int framesPerSecond)
    : plugin(plugin), width(width), height(height), framesPerSecond(framesPerSecond) {
  IEditorCount::Add();
}

IGraphics::~IGraphics() {
  // Popped one by one to fix the order, last to first, which the vector's own destruction does not
  // promise. The editor count drops only afterwards, so it still includes this editor while its
  // controls are being destroyed.
  while (!controls.empty())
    controls.pop_back();
  backBuffer.reset();
  IEditorCount::Remove();
}

void IGraphics::UpdateControlsFromParam(int paramIndex, double value, bool isNormalized) {
  if (!isNormalized) {
    // Only a plain value needs the parameter, for its range. A normalised one is passed on even
    // without a plug-in; a plain one for an unknown parameter changes nothing.
    const IParameter* parameter = plugin ? plugin->GetParameter(paramIndex) : nullptr;
    if (!parameter)
      return;
    value = parameter->NormalizeValue(value);
  }
  for (const std::unique_ptr<IControl>& control : controls) {
    if (control->GetParamIndex() == paramIndex)
      control->SetValueFromPlugin(value);
    for (int i = 0; i < control->AuxParamCount(); ++i) {
      if (control->GetAuxParamIndex(i) == paramIndex) {
        // Only the first matching auxiliary slot of a control takes the value. A control whose
        // main index matches as well has already received it above.
        control->SetAuxValueFromPlugin(i, value);
        break;
      }
    }
  }
}

void IGraphics::PrepareDrawing() {
  if (backBuffer)
    return;
  try {
    // The buffer keeps the size given to the constructor. After a failure the pointer stays null,
    // so the next call tries again.
    backBuffer = std::make_unique<KIT_SysBitmap>(width, height);
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making the back buffer");
    backBuffer.reset();  // drawing finds no surface and does nothing
  }
}

IBitmapStrip IGraphics::LoadBitmapStrip(int resourceNumber, const char* name, int frameCount) {
  IBitmapStrip strip;
  strip.frameCount = std::max(frameCount, 1);
  try {
    // The loader passed here calls the platform's virtual LoadPlatformBitmap. As the name is not
    // part of the key, two names under one number share a picture.
    strip.bitmap = IBitmapCache::Instance().FindOrLoad(
        resourceNumber,
        [this, resourceNumber, name] { return LoadPlatformBitmap(resourceNumber, name); });
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("loading a picture");
    strip.bitmap = nullptr;
  }
  if (strip.bitmap) {
    strip.width = strip.bitmap->Width();
    strip.height = strip.bitmap->Height();
  }
  return strip;
}

bool IGraphics::AddBackground(int resourceNumber, const char* name) {
  const IBitmapStrip strip = LoadBitmapStrip(resourceNumber, name, 1);
  try {
    std::unique_ptr<IControl> background =
        std::make_unique<IBitmapControl>(plugin, 0, 0, -1, strip, BlendClobber);
    background->SetGraphics(this);
    // Inserting at the front moves the existing controls up by one, so an index taken earlier then
    // names a different control. A picture that failed to load still gives a control and a true
    // result.
    controls.insert(controls.begin(), std::move(background));
    return true;
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("adding the background");
    return false;
  }
}

bool IGraphics::AddControl(IControl* control) {
  std::unique_ptr<IControl> owned(control);
  if (!owned)
    return false;
  try {
    controls.push_back(std::move(owned));  // on failure `owned` keeps the control and destroys it
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("adding a control");
    return false;
  }
  // The list owns the control by now and `owned` is empty; the raw pointer still refers to the
  // same object.
  control->SetGraphics(this);
  return true;
}

IControl* IGraphics::GetControl(int index) const {
  if (index < 0 || index >= ControlCount())
    return nullptr;
  return controls[static_cast<size_t>(index)].get();
}

bool IGraphics::DrawBitmapFrame(const IBitmapStrip& strip, const IRectangle& area, int frame,
                                const IBlend* blend) {
  int sourceX = 0;
  int sourceY = 0;
  if (strip.frameCount > 1 && frame > 1) {
    // A frame beyond the strip shows the last one.
    const double index = std::min(frame, strip.frameCount) - 1;
    // The offset is worked out in floating point and rounded, so a strip that does not divide
    // evenly gathers no error from frame to frame. With a width of 100 and 3 frames, frame 2
    // starts at 33 and frame 3 at 67. Frame 7 of a 4-frame strip counts as frame 4, index 3.
    if (strip.framesSideBySide)
      sourceX = static_cast<int>(strip.width * index / strip.frameCount + 0.5);
    else
      sourceY = static_cast<int>(strip.height * index / strip.frameCount + 0.5);
  }
  return DrawBitmapPart(strip, area, sourceX, sourceY, blend);
}

bool IGraphics::DrawBitmapPart(const IBitmapStrip& strip, const IRectangle& area, int sourceX,
                               int sourceY, const IBlend* blend) {
  if (!strip.bitmap || !backBuffer)
    return true;
  const IRectangle r = area.Intersection(clipArea);
  if (r.IsEmpty())
    return true;
  // Cutting the target on the left or top must move the source by the same amount, or the picture
  // would slide with the clip. With area.left 10 and a clip starting at 25, sourceX grows by 15.
  // The source takes the clipped size, so nothing is scaled.
  sourceX += r.left - area.left;
  sourceY += r.top - area.top;
  const KIT_Rect source{sourceX, sourceY, sourceX + r.Width(), sourceY + r.Height()};
  float weight = 1.0f;
  int mode = KIT_BlitCopy | KIT_BlitSourceAlpha;
  if (blend) {
    weight = blend->weight;
    switch (blend->method) {
      case BlendClobber:
        mode = KIT_BlitCopy;
        break;
      case BlendAdd:
        mode = KIT_BlitAdd | KIT_BlitSourceAlpha;
        break;
      case BlendColorDodge:
        mode = KIT_BlitColorDodge | KIT_BlitSourceAlpha;
        break;
      default:  // BlendNone, and any unknown method
        break;
    }
  }
  KIT_Blit(backBuffer.get(), strip.bitmap, r.left, r.top, source, weight, mode);
  return true;
}

bool IGraphics::DrawStyledText(ITextStyle& style, const char* text, const IRectangle& area) {
  if (!text || text[0] == '\0')
    return true;
  // The style remembers its font, which spares later draws the locked search. A remembered font is
  // used as it is, without comparing the key again.
  KIT_IFont* font = style.cachedFont;
  if (!font) {
    font = IFontCache::Instance().FindOrMake(style);
    if (!font)
      return false;
    style.cachedFont = font;
  }
  // Checked after the font lookup, so a font that cannot be made is reported even when there is no
  // surface to draw on.
  if (!backBuffer)
    return true;
  unsigned flags = KIT_TextNoClip;
  if (style.color.alpha < 255)
    flags |= KIT_TextUseAlpha;
  if (style.alignment == AlignCenter)
    flags |= KIT_TextCenter;
  if (style.alignment == AlignFar)
    flags |= KIT_TextRight;
  const KIT_Rect rect{area.left, area.top, area.right, area.bottom};
  std::lock_guard<std::mutex> guard(IFontCache::Instance().DrawingLock());
  font->SetTextColor(style.color.ToPixel());
  font->Draw(backBuffer.get(), text, -1, rect, flags);
  return true;
}

void IGraphics::MarkAllControlsDirty() {
  for (const std::unique_ptr<IControl>& control : controls)
    control->MarkDirty(false);
}

bool IGraphics::CollectDirtyArea(IRectangle& area) const {
  bool any = false;
  // Hidden controls count too: Paint does not draw them, but it redraws the visible ones beneath,
  // which is how a control that was just hidden disappears.
  for (const std::unique_ptr<IControl>& control : controls) {
    if (control->IsMarkedDirty()) {
      area = area.Union(control->GetDrawArea());
      any = true;
    }
  }
  return any;
}

bool IGraphics::Paint(const IRectangle& area) {
  if (controls.empty())
    return true;
  // Set before any control draws, because DrawBitmapPart cuts every bitmap to it. Controls are
  // drawn from index 0 upwards, so later ones cover earlier ones.
  clipArea = area;
  for (const std::unique_ptr<IControl>& control : controls) {
    if (!control->IsHidden() && area.Meets(control->GetDrawArea())) {
      try {
        control->Draw(*this);
      } catch (...) {
        VELMORA_UNLESS_OUT_OF_MEMORY("drawing a control");
        // A control that fails to draw leaves its area as it is; the paint goes on.
      }
    }
    control->MarkClean();
  }
  clipArea = IRectangle();  // bitmap drawing outside a paint does nothing
  return PresentArea(area);
}

bool IGraphics::HasPngExtension(const char* name) {
  if (!name)
    return false;
  const char* dot = std::strrchr(name, '.');
  if (!dot)
    return false;
  const char* extension = dot + 1;
  const char* png = "png";
  // The terminator counts as a mismatch, so a short ending such as "a.p" is not read past its end.
  // "a.PNG" passes, and "a.pngx" fails at the last check.
  for (int i = 0; i < 3; ++i) {
    char c = extension[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != png[i])
      return false;
  }
  return extension[3] == '\0';
}

std::unique_ptr<KIT_IBitmap> IGraphics::LoadPngPicture(KIT_Module module, int resourceNumber,
                                                       const char* name) {
  if (!HasPngExtension(name))
    return nullptr;
  return KIT_LoadPngResource(module, resourceNumber);
}
