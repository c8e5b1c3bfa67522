// Choosing the text to show, rendering it into the off-screen TextBitmap,
// and the state of its movement over the saver window.
#pragma once

#include <cstdint>

#include "platform/base/types.h"

// The moving text: where TextBitmap stands, which way "Bouncing" goes, and
// the ticks since the text was chosen.
struct AnimationState {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::int16_t stepX = 1;
  std::int16_t stepY = 1;
  std::uint16_t displayTicks = 0;
  bool positionPending = true;  // the first rendering seeds the generator and places the text
  bool renderPending = true;    // lets "One session" render once
};

extern AnimationState g_Animation;
// The current text on black; 0 until the first rendering.
extern HBITMAP TextBitmap;

// Renders a new text when one is due.
void RefreshText(HWND hwnd);
// Chooses the text and renders it into a new TextBitmap.
void PrepareTextBitmap(HWND hwnd);
// Copies the whole of `bitmap` to (x, y) of `hdc`.
void BlitTextBitmap(HDC hdc, std::int16_t x, std::int16_t y, HBITMAP bitmap);

// Whether the timed text takes the list text's place at `hour`:`minute`.
bool TimedTextApplies(int hour, int minute);

// Back to the state at program start (tests).
void ResetTextDisplay();
