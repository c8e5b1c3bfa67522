// The common dialogs: the font chooser.
#pragma once

#include "platform/base/types.h"
#include "platform/gdi/gdi.h"

// CHOOSEFONT.Flags
inline constexpr DWORD CF_SCREENFONTS = 0x00000001;
inline constexpr DWORD CF_PRINTERFONTS = 0x00000002;
inline constexpr DWORD CF_BOTH = CF_SCREENFONTS | CF_PRINTERFONTS;
inline constexpr DWORD CF_SHOWHELP = 0x00000004;
inline constexpr DWORD CF_ENABLEHOOK = 0x00000008;
inline constexpr DWORD CF_ENABLETEMPLATE = 0x00000010;
inline constexpr DWORD CF_INITTOLOGFONTSTRUCT = 0x00000040;
inline constexpr DWORD CF_USESTYLE = 0x00000080;
inline constexpr DWORD CF_EFFECTS = 0x00000100;
inline constexpr DWORD CF_APPLY = 0x00000200;
inline constexpr DWORD CF_LIMITSIZE = 0x00002000;

// CHOOSEFONT.nFontType
inline constexpr UINT BOLD_FONTTYPE = 0x0100;
inline constexpr UINT ITALIC_FONTTYPE = 0x0200;
inline constexpr UINT REGULAR_FONTTYPE = 0x0400;
inline constexpr UINT SCREEN_FONTTYPE = 0x2000;
inline constexpr UINT PRINTER_FONTTYPE = 0x4000;
inline constexpr UINT SIMULATED_FONTTYPE = 0x8000;

using CFHOOKPROC = UINT (*)(HWND, UINT, WPARAM, LPARAM);

struct CHOOSEFONT {
  DWORD lStructSize = 0;
  HWND hwndOwner = 0;
  HDC hDC = 0;
  LOGFONT* lpLogFont = nullptr;
  int iPointSize = 0;  // tenths of a point
  DWORD Flags = 0;
  COLORREF rgbColors = 0;
  LPARAM lCustData = 0;
  CFHOOKPROC lpfnHook = nullptr;
  LPCSTR lpTemplateName = nullptr;
  HINSTANCE hInstance = 0;
  LPSTR lpszStyle = nullptr;
  UINT nFontType = 0;
  int nSizeMin = 0;
  int nSizeMax = 0;
};

// Lets the user choose a font and its colour, starting from the record's;
// TRUE when the user confirmed (the LOGFONT and the colour then hold the
// choice), FALSE when the chooser was cancelled or could not run (nothing
// in the record changes).
BOOL ChooseFont(CHOOSEFONT* choose);
