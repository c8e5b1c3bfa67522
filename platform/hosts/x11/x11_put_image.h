// XPutImage for pixels that need no conversion, without its copy from a
// buffer of the caller's: the pixels are written straight into Xlib's output
// buffer behind the request when they fit there; and the sending of requests
// without a look for what came in. Apart from the rest of the host because
// Xlib's header for building requests clashes with the layer's types.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

namespace platform::x11 {

// Writes `width` x `height` pixels, row after row, to `out`.
using ImageWriter = void (*)(void* context, std::uint32_t* out);

// Sends one PutImage request of a ZPixmap `width` x `height` at (x, y) of
// `drawable`, 32 bits a pixel in the server's byte order, whose pixels `write`
// puts in place; when they do not fit in Xlib's buffer, `write` fills
// `spare` (room for them all) and that is sent as it is. At most
// MaxPutImageBytes(display) of pixels.
void PutImageInPlace(Display* display, Drawable drawable, GC gc, int depth, int x, int y, int width, int height,
                     ImageWriter write, void* context, std::uint32_t* spare);

// The most pixel bytes one PutImage request may carry on `display`.
std::size_t MaxPutImageBytes(Display* display);

// Writes the requests waiting in Xlib's buffer, as XFlush does, but without
// reading the connection afterwards (XFlush reads it twice, to no purpose
// when nothing came). Xlib may still take in what it finds to read while it
// writes: whoever calls this looks for that (xcb_total_read) before a poll.
void SendRequests(Display* display);

}  // namespace platform::x11
