// The one place that says which platform this build targets. Everything in the product that
// differs by platform asks these macros, never the compiler's own: the module's entry points, the
// editor's graphics host and the view's window type, the binary interface's calling convention,
// result codes, identifier byte order and export attribute. The build picks the matching platform
// halves of the sources (graphics/win32 or graphics/x11, platform/kit/win32 or platform/kit/posix)
// from the same toolchain. Locks and threads are the standard library's everywhere, so they have no
// choice to make here.
#pragma once

#if defined(_WIN32)
// Windows (also a mingw build): Win32 editor windows in HWND views, DllMain, __stdcall, COM
// result codes and GUID byte order.
#define VELMORA_PLATFORM_WINDOWS 1
#define VELMORA_PLATFORM_LINUX 0
#elif defined(__linux__)
// Linux: X11 editor windows in X11EmbedWindowID views on the host's run loop, ModuleEntry and
// ModuleExit beside InitDll and ExitDll.
#define VELMORA_PLATFORM_WINDOWS 0
#define VELMORA_PLATFORM_LINUX 1
#else
// Anything else builds as Linux does, but without an editor window (a headless editor).
#define VELMORA_PLATFORM_WINDOWS 0
#define VELMORA_PLATFORM_LINUX 0
#endif

enum class TargetPlatform { Windows, Linux, Other };

constexpr TargetPlatform kTargetPlatform = VELMORA_PLATFORM_WINDOWS ? TargetPlatform::Windows
                                           : VELMORA_PLATFORM_LINUX ? TargetPlatform::Linux
                                                                    : TargetPlatform::Other;
