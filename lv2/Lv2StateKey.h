#pragma once

// The state extension's one property: the plug-in's state chunk, the same bytes as the VST 3
// state stream. A name of the project's own namespace, kept apart from the plug-ins' URIs so that
// a chunk saved by one plug-in of the bundle loads into another.
constexpr const char* kLv2StateChunkKey = "urn:velmora:state:chunk";
