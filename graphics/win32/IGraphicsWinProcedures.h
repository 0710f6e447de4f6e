#pragma once

#include <windows.h>

// The window procedures of the editor window and of its entry box. They find their
// IGraphicsWin in the editor window's user data and hand it the message.
struct IGraphicsWinProcedures {
  static LRESULT CALLBACK EditorWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK ValueEntryProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
