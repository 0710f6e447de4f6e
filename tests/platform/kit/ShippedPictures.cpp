/*
 * Passes a picture number to the PNG loader, using the editor's resource module.
 */
#include "tests/platform/kit/ShippedPictures.h"

#include "platform/kit/KIT_PngLoader.h"
#include "resources/VelmoraResources.h"

std::unique_ptr<KIT_IBitmap> LoadShippedPicture(int number) {
  return KIT_LoadPngResource(VelmoraResourceModule(), number);
}
