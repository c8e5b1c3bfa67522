// Choosing the text to show, rendering it into the off-screen TextBitmap,
// and the state of its movement over the saver window (g_Saver.animation).
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// Renders a new text when one is due.
void RefreshText(HWND hwnd);
// Chooses the text and renders it into a new TextBitmap.
void PrepareTextBitmap(HWND hwnd);
// Copies the whole of `bitmap` to (x, y) of `hdc`.
void BlitTextBitmap(HDC hdc, std::int16_t x, std::int16_t y, HBITMAP bitmap);

// Whether the timed text takes the list text's place at `hour`:`minute`.
bool TimedTextApplies(int hour, int minute);
