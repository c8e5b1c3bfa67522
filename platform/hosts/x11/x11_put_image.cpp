/*
 * Builds PutImage requests directly in Xlib's output buffer; the writer callback runs between
 * header and pixels with the display locked, so it must make no Xlib call on that display.
 */
#include "platform/hosts/x11/x11_put_image.h"

#include <X11/Xlibint.h>

namespace platform::x11 {

void PutImageInPlace(Display* dpy, Drawable drawable, GC gc, int depth, int x, int y, int width, int height,
                     ImageWriter write, void* context, std::uint32_t* spare) {
  const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  LockDisplay(dpy);
  xPutImageReq* req = nullptr;
  GetReq(PutImage, req);
  req->drawable = drawable;
  req->gc = XGContextFromGC(gc);
  req->dstX = static_cast<INT16>(x);
  req->dstY = static_cast<INT16>(y);
  req->width = static_cast<CARD16>(width);
  req->height = static_cast<CARD16>(height);
  req->format = ZPixmap;
  req->leftPad = 0;
  req->depth = static_cast<CARD8>(depth);
  // Counted in 4-byte units with the header: GetReq has set 6, so 10 x 2 pixels make 26.
  req->length = static_cast<CARD16>(req->length + bytes / 4);
  if (dpy->bufptr + bytes <= dpy->bufmax) {
    write(context, reinterpret_cast<std::uint32_t*>(dpy->bufptr));
    dpy->bufptr += bytes;
  } else {
    write(context, spare);
    // Sends the buffered header first, then these pixels, so the two stay adjacent in the stream.
    _XSend(dpy, reinterpret_cast<const char*>(spare), static_cast<long>(bytes));
  }
  UnlockDisplay(dpy);
  SyncHandle();
}

void SendRequests(Display* dpy) {
  LockDisplay(dpy);
  _XSend(dpy, nullptr, 0);
  UnlockDisplay(dpy);
}

std::size_t MaxPutImageBytes(Display* display) {
  // The limit is in 4-byte units and includes the header: 65535 units leave 262140 - 24 = 262116
  // bytes, which still fits the 16-bit length.
  return static_cast<std::size_t>(XMaxRequestSize(display)) * 4 - sizeof(xPutImageReq);
}

}  // namespace platform::x11
