/*
 * Keeps an editor's controls and draws them into a back buffer, from which the changed parts are
 * shown. Controls and painted areas are in the editor's own units, while the surface, the back
 * buffer, clipArea and repaintArea are in device pixels; scale converts between them.
 * CollectDirtyArea gathers what needs painting, Paint lets the controls there draw through
 * DrawBitmapFrame, DrawBitmapPart and DrawStyledText, then hands the device area to PresentArea. A
 * new scale goes through ChooseScale, which finds pictures for it, and then ApplySurface, which
 * fits the surface. Drawing has no effect until PrepareDrawing has made the back buffer.
 */
#include "graphics/IGraphics.h"

#include "framework/IEffectBase.h"
#include "framework/Unexpected.h"
#include "graphics/IBitmapCache.h"
#include "graphics/IBitmapControl.h"
#include "graphics/IEditorCount.h"
#include "graphics/IFontCache.h"
#include "platform/kit/KIT_Blit.h"
#include "platform/kit/KIT_MemBitmap.h"
#include "platform/kit/KIT_PngLoader.h"

#include <algorithm>
#include <cstring>
#include <future>
#include <mutex>
#include <system_error>

IGraphics::IGraphics(IEffectBase* plugin, int width, int height, int framesPerSecond)
    : plugin(plugin),
      width(width),
      height(height),
      framesPerSecond(framesPerSecond),
      surfaceWidth(width),
      surfaceHeight(height) {
  IEditorCount::Add();
}

// The count drops only after the controls and the back buffer are gone: a bitmap cache destroyed
// before that still sees a live host and leaves its bitmaps unfreed. Controls go last added first,
// the background at the front last.
IGraphics::~IGraphics() {
  while (!controls.empty())
    controls.pop_back();
  backBuffer.reset();
  IEditorCount::Remove();
}

void IGraphics::UpdateControlsFromParam(int paramIndex, double value, bool isNormalized) {
  // Controls hold normalised values, so a plain value is converted once, before the loop. Without
  // a plug-in or a parameter of that index there is no range to convert by, and the update is
  // dropped.
  if (!isNormalized) {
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
        control->SetAuxValueFromPlugin(i, value);
        // Within one control, the first auxiliary position bound to the parameter takes the value;
        // the search stops there.
        break;
      }
    }
  }
}

// Makes the back buffer match the surface, keeping one that already has the right size. The flag
// is set even if the allocation fails, so a later ApplySurface calls this again and gets another
// try.
void IGraphics::PrepareDrawing() {
  drawingPrepared = true;
  if (backBuffer && backBuffer->Width() == surfaceWidth && backBuffer->Height() == surfaceHeight)
    return;
  // The old buffer goes first, so that two full surfaces are not held at once.
  backBuffer.reset();
  try {
    backBuffer = std::make_unique<KIT_SysBitmap>(surfaceWidth, surfaceHeight);
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making the back buffer");
    backBuffer.reset();  // drawing finds no surface and does nothing
  }
  FillBeyondEditor(IRectangle(0, 0, surfaceWidth, surfaceHeight));
}

void IGraphics::FillBeyondEditor(const IRectangle& within) {
  if (!backBuffer)
    return;
  // The fill is made opaque whatever alpha the colour has.
  const uint32_t fill = fillColor.ToPixel() | 0xFF000000u;
  const int editorWidth = std::min(GetDeviceWidth(), surfaceWidth);
  const int editorHeight = std::min(GetDeviceHeight(), surfaceHeight);
  const int right = std::min<int>(within.right, surfaceWidth);
  for (int y = std::max<int>(within.top, 0); y < std::min<int>(within.bottom, surfaceHeight); ++y) {
    // Rows that cross the editor are filled only to its right, rows below it from the left edge.
    // With an editor of 400 by 300 device pixels on a surface of 500 by 350, row 299 is filled
    // from 400 to 499 and row 300 from 0 to 499.
    const int left = std::max<int>(within.left, y < editorHeight ? editorWidth : 0);
    if (left < right)
      std::fill(backBuffer->Row(y) + left, backBuffer->Row(y) + right, fill);
  }
}

ITextStyle IGraphics::ScaledStyle(const ITextStyle& style) const {
  if (scale.IsOne())
    return style;
  ITextStyle scaledStyle = style;
  scaledStyle.size = scale.Device(style.size);
  scaledStyle.cachedFont = nullptr;  // the font cache finds the one of this size
  return scaledStyle;
}

void IGraphics::SetScalePercent(int percent) {
  ChooseScale(IScale(percent).Percent());
  ApplySurface(GetDeviceWidth(), GetDeviceHeight());
}

// An editor of 400 by 300 offered 700 by 450 gets 175 and 150 hundredths, so 150 is asked for.
// ChooseScale may settle on less. The offered size itself goes to ApplySurface, so what the editor
// does not cover becomes filled margin.
void IGraphics::FitToSize(int newWidth, int newHeight) {
  // The largest scale in hundredths whose editor fits both ways.
  const int64_t byWidth = width > 0 ? static_cast<int64_t>(std::max(newWidth, 0)) * 100 / width : 0;
  const int64_t byHeight =
      height > 0 ? static_cast<int64_t>(std::max(newHeight, 0)) * 100 / height : 0;
  // The limit is applied while the number is still 64 bits wide; a huge size over a tiny editor
  // would not fit the int cast below.
  const int64_t fits = std::min<int64_t>(std::min(byWidth, byHeight), IScale::kMaximum);
  ChooseScale(IScale(static_cast<int>(fits)).Percent());
  ApplySurface(newWidth, newHeight);
}

// Changes the surface but not the scale. An unchanged size returns early, which spares a new full
// repaint and another ResizeEditor.
void IGraphics::FillToSize(int newWidth, int newHeight) {
  if (newWidth == surfaceWidth && newHeight == surfaceHeight)
    return;
  ApplySurface(newWidth, newHeight);
}

// Tries the wanted scale, then the ready-painted ones below it, from the end of their list to its
// start. Wanting 175 with 125, 150 and 200 painted tries 175, 150, 125. If none can be loaded, the
// editor goes back to the default scale and its own strips.
void IGraphics::ChooseScale(int percent) {
  if (percent == scale.Percent())
    return;
  std::vector<int> candidates = {percent};
  if (scaledPictures) {
    std::vector<int> painted = scaledPictures->PaintedScales();
    for (auto it = painted.rbegin(); it != painted.rend(); ++it) {
      if (*it < percent)
        candidates.push_back(*it);
    }
  }
  for (int candidate : candidates) {
    // The minimum needs no pictures of its own: leaving the loop clears the scaled ones and resets
    // the scale.
    if (candidate == IScale::kMinimum)
      break;
    // Only a fallback can match here, as the wanted scale was compared above. Its pictures are
    // loaded already, so they stay.
    if (candidate == scale.Percent())
      return;
    // Loaded into a local list, so a failure halfway leaves the current pictures in use. The
    // pictures and the scale are replaced together, since drawing picks its bitmaps by the one and
    // its places by the other.
    std::vector<ScaledPicture> pictures;
    if (LoadScaledPictures(candidate, pictures)) {
      scaled = std::move(pictures);
      scale = IScale(candidate);
      return;
    }
  }
  scaled.clear();
  scale = IScale();
}

// Collects one picture at this scale for each number noted by LoadBitmapStrip. One failure fails
// the whole scale, and out may then hold part of the set, so the caller must discard it.
bool IGraphics::LoadScaledPictures(int percent, std::vector<ScaledPicture>& out) {
  if (!scaledPictures)
    return false;
  try {
    // Pictures painted now are painted side by side, each on a thread of its own, so a scale
    // is ready in the time of its slowest picture; the threads are joined before this returns.
    struct Painting {
      int number;
      IScaledPictures::Pixels pixels;
      // Must stay the last member: members are destroyed in reverse order, and the future of an
      // async task waits for its thread, so pixels outlives the thread that writes to it even when
      // an exception unwinds the list.
      std::future<bool> done;
    };
    std::vector<Painting> paintings;
    paintings.reserve(pictureNumbers.size());
    for (int number : pictureNumbers) {
      const int painted = scaledPictures->PaintedResource(number, percent);
      if (painted >= 0) {
        const KIT_IBitmap* bitmap = IBitmapCache::Instance().FindOrLoad(
            painted, [this, painted] { return LoadPlatformBitmap(painted, "painted.png"); });
        if (!bitmap)
          return false;
        // No owner is stored here because the bitmap belongs to the cache; pictures painted below
        // are owned by their entry.
        out.push_back(ScaledPicture{number, bitmap, nullptr});
        continue;
      }
      paintings.push_back(Painting{number, {}, {}});
    }
    const IScaledPictures* source = scaledPictures;
    // Threads start only once the list is complete, because each keeps a reference to its element
    // and a growing vector could move it.
    for (Painting& painting : paintings) {
      auto paint = [source, percent, &painting] {
        return source->Paint(painting.number, percent, painting.pixels);
      };
      try {
        painting.done = std::async(std::launch::async, paint);
      } catch (const std::system_error&) {
        painting.done = std::async(std::launch::deferred, paint);  // no thread: here, in turn
      }
    }
    bool all = true;
    // get() stands before the && so that each painting is waited for, even after one has failed.
    for (Painting& painting : paintings)
      all = painting.done.get() && all;
    if (!all)
      return false;
    for (Painting& painting : paintings) {
      const IScaledPictures::Pixels& pixels = painting.pixels;
      // The copy below writes as many pixels as argb holds into a bitmap of width times height, so
      // the two must agree. The cast makes the product size_t instead of int.
      if (pixels.width <= 0 || pixels.height <= 0 ||
          pixels.argb.size() != static_cast<size_t>(pixels.width) * pixels.height)
        return false;
      auto bitmap = std::make_unique<KIT_MemBitmap>(pixels.width, pixels.height);
      std::copy(pixels.argb.begin(), pixels.argb.end(), bitmap->Pixels());
      const KIT_IBitmap* shown = bitmap.get();
      out.push_back(ScaledPicture{painting.number, shown, std::move(bitmap)});
    }
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("making the pictures at a scale");
    return false;
  }
  return true;
}

// The surface is never smaller than the scaled editor: if that is 600 by 450 and 500 by 500 is
// asked for, the surface becomes 600 by 500. ResizeEditor comes last, when sizes, buffer and marks
// already agree.
void IGraphics::ApplySurface(int newWidth, int newHeight) {
  surfaceWidth = std::max(newWidth, GetDeviceWidth());
  surfaceHeight = std::max(newHeight, GetDeviceHeight());
  if (drawingPrepared)
    PrepareDrawing();
  MarkAllControlsDirty();
  repaintArea = IRectangle(0, 0, surfaceWidth, surfaceHeight);  // the next tick shows all of it
  ResizeEditor(surfaceWidth, surfaceHeight);
}

// Null for a picture that was not noted when the scale was chosen; drawing it then does nothing.
// Strips should therefore be loaded before a scale is set.
const KIT_IBitmap* IGraphics::ScaledBitmap(int resourceNumber) const {
  for (const ScaledPicture& picture : scaled) {
    if (picture.resourceNumber == resourceNumber)
      return picture.bitmap;
  }
  return nullptr;
}

// A picture that cannot be loaded gives a strip with a null bitmap, size 0 and resource number -1,
// which draws nothing.
IBitmapStrip IGraphics::LoadBitmapStrip(int resourceNumber, const char* name, int frameCount) {
  IBitmapStrip strip;
  strip.frameCount = std::max(frameCount, 1);
  try {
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
    strip.resourceNumber = resourceNumber;
    try {
      // Several strips may share a picture; noting its number once means it is painted once per
      // scale.
      if (std::find(pictureNumbers.begin(), pictureNumbers.end(), resourceNumber) ==
          pictureNumbers.end())
        pictureNumbers.push_back(resourceNumber);
    } catch (...) {
      VELMORA_UNLESS_OUT_OF_MEMORY("noting a picture");
    }
  }
  return strip;
}

// Goes to the front of the list, so Paint draws it before the others, and the index of each
// control already there rises by one. The result speaks of the control, not the picture: a strip
// without a bitmap is still added.
bool IGraphics::AddBackground(int resourceNumber, const char* name) {
  const IBitmapStrip strip = LoadBitmapStrip(resourceNumber, name, 1);
  try {
    std::unique_ptr<IControl> background =
        std::make_unique<IBitmapControl>(plugin, 0, 0, -1, strip, BlendClobber);
    background->SetGraphics(this);
    controls.insert(controls.begin(), std::move(background));
    return true;
  } catch (...) {
    VELMORA_UNLESS_OUT_OF_MEMORY("adding the background");
    return false;
  }
}

// Takes ownership whatever the result, so after false the caller must not touch the pointer again.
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
  // At another scale the frames are those of the picture painted at it, in device pixels.
  const KIT_IBitmap* bitmap = scale.IsOne() ? strip.bitmap : ScaledBitmap(strip.resourceNumber);
  if (!bitmap)
    return true;
  const int stripWidth = scale.IsOne() ? strip.width : bitmap->Width();
  const int stripHeight = scale.IsOne() ? strip.height : bitmap->Height();
  int sourceX = 0;
  int sourceY = 0;
  if (strip.frameCount > 1 && frame > 1) {
    // A frame beyond the strip shows the last one.
    const double index = std::min(frame, strip.frameCount) - 1;
    // The offset is taken from the whole strip and rounded, not added up from truncated frame
    // sizes, as a scaled strip need not divide evenly. In a strip 100 high with 3 frames, frame 3
    // starts at 67, where twice a height of 33 would give 66.
    if (strip.framesSideBySide)
      sourceX = static_cast<int>(stripWidth * index / strip.frameCount + 0.5);
    else
      sourceY = static_cast<int>(stripHeight * index / strip.frameCount + 0.5);
  }
  return BlitPicture(bitmap, scale.DevicePlace(area), sourceX, sourceY, blend);
}

bool IGraphics::DrawBitmapPart(const IBitmapStrip& strip, const IRectangle& area, int sourceX,
                               int sourceY, const IBlend* blend) {
  if (scale.IsOne())
    return BlitPicture(strip.bitmap, area, sourceX, sourceY, blend);
  return BlitPicture(ScaledBitmap(strip.resourceNumber), scale.DevicePlace(area),
                     scale.Device(sourceX), scale.Device(sourceY), blend);
}

// Takes area and source in device pixels. Having nothing to draw, or no buffer to draw on, counts
// as success.
bool IGraphics::BlitPicture(const KIT_IBitmap* bitmap, const IRectangle& area, int sourceX,
                            int sourceY, const IBlend* blend) {
  if (!bitmap || !backBuffer)
    return true;
  const IRectangle r = area.Intersection(clipArea);
  if (r.IsEmpty())
    return true;
  // What the clip cuts off at the left and top is skipped in the source too, or the picture would
  // shift. An area starting at 10 clipped at 25 reads its source 15 pixels further right.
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
  KIT_Blit(backBuffer.get(), bitmap, r.left, r.top, source, weight, mode);
  return true;
}

bool IGraphics::DrawStyledText(ITextStyle& style, const char* text, const IRectangle& area) {
  if (!text || text[0] == '\0')
    return true;
  if (!scale.IsOne()) {
    // Set at the scaled size from the font's outlines; the style keeps its own font for scale 1.
    ITextStyle scaledStyle = ScaledStyle(style);
    KIT_IFont* font = IFontCache::Instance().FindOrMake(scaledStyle);
    if (!font)
      return false;
    scaledStyle.cachedFont = font;
    const IRectangle place = scale.DevicePlace(area);
    return DrawText(scaledStyle, font, text, place);
  }
  // The style's own font is used without comparing it with the style, so code that changes size or
  // face must clear cachedFont, as ScaledStyle does.
  KIT_IFont* font = style.cachedFont;
  if (!font) {
    font = IFontCache::Instance().FindOrMake(style);
    if (!font)
      return false;
    style.cachedFont = font;
  }
  return DrawText(style, font, text, area);
}

bool IGraphics::DrawText(const ITextStyle& style, KIT_IFont* font, const char* text,
                         const IRectangle& area) {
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

// Extends area rather than replacing it. A hidden control's mark counts too, so that the controls
// beneath can be painted where it stood.
bool IGraphics::CollectDirtyArea(IRectangle& area) const {
  bool any = !repaintArea.IsEmpty();
  if (any)
    area = area.Union(scale.LogicalCover(repaintArea));
  for (const std::unique_ptr<IControl>& control : controls) {
    if (control->IsMarkedDirty()) {
      area = area.Union(control->GetDrawArea());
      any = true;
    }
  }
  return any;
}

bool IGraphics::PaintDeviceArea(const IRectangle& device) {
  if (scale.IsOne())
    return Paint(device);
  return Paint(scale.LogicalCover(device));
}

bool IGraphics::Paint(const IRectangle& area) {
  if (controls.empty())
    return true;
  clipArea = scale.DeviceCover(area);
  if (surfaceWidth > GetDeviceWidth() || surfaceHeight > GetDeviceHeight())
    FillBeyondEditor(clipArea);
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
  // Drawn after the controls so that it lies on top of them.
  if (gripShown && clipArea.Meets(GripArea()))
    DrawGrip();
  repaintArea = IRectangle();
  // Copied because clipArea is emptied before the area is presented.
  const IRectangle presented = clipArea;
  clipArea = IRectangle();  // bitmap drawing outside a paint does nothing
  return PresentArea(presented);
}

bool IGraphics::HasPngExtension(const char* name) {
  if (!name)
    return false;
  const char* dot = std::strrchr(name, '.');
  if (!dot)
    return false;
  const char* extension = dot + 1;
  const char* png = "png";
  // A shorter extension fails at its terminator, so nothing past the end is read. "KNOB.PNG"
  // passes; "knob.png.bak" and "knob.pngx" do not.
  for (int i = 0; i < 3; ++i) {
    char c = extension[i];
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
    if (c != png[i])
      return false;
  }
  return extension[3] == '\0';
}

// The picture is found by its number; the name only has to pass the extension test.
std::unique_ptr<KIT_IBitmap> IGraphics::LoadPngPicture(KIT_Module module, int resourceNumber,
                                                       const char* name) {
  if (!HasPngExtension(name))
    return nullptr;
  return KIT_LoadPngResource(module, resourceNumber);
}
