#pragma once

#include "platform/kit/KIT_Resource.h"

// The module that holds the editor's pictures (resource type "PNG"):
// 101 Background.png, 102 KNB02uni43.png, 103 KNB02bi43.png. On Windows the
// module (DLL or program) that velmora_resources was linked into; elsewhere
// the generated table.
KIT_Module VelmoraResourceModule();
