// SDL's functions, each a call into the library that LoadSdl opened. Each
// one's address in the library is looked up at its first call.
#include "platform/hosts/sdl/sdl_library.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace platform::sdl {

namespace {

// A bare name without a slash, so the dynamic loader searches its usual library directories.
constexpr char kLibrary[] = "libSDL2-2.0.so.0";

// Set only by LoadSdl, once the version check has passed, and not closed afterwards: the addresses
// that Real keeps point into this library and would dangle if it were unloaded.
void* g_library = nullptr;

// Called before LoadSdl succeeded, or missing from a library that passed the
// version check: either is a fault of ours, not of the user's setup.
void* Resolve(const char* name) {
  // The null test matters: with glibc a null handle means a search of the program's global
  // symbols, which could find the function of the same name defined below and make it call itself
  // without end.
  void* function = g_library != nullptr ? dlsym(g_library, name) : nullptr;
  if (function == nullptr) {
    std::fprintf(stderr, "strolla2: %s is not loaded from %s\n", name, kLibrary);
    // The functions below have many different return types, some of them void, so there is no
    // common way to hand a failure back to the caller.
    std::abort();
  }
  return function;
}

// The library's function for our definition `Stub`, of the same type.
template <auto Stub>
decltype(Stub) Real(const char* name) {
  // Each Stub makes its own instance of this template and so has its own static, filled once even
  // if threads race to the first call. The name plays no part in choosing the instance: it must
  // spell the same function as Stub, since a mismatch still compiles and would call another
  // function through the wrong type.
  static void* const function = Resolve(name);
  return reinterpret_cast<decltype(Stub)>(function);
}

}  // namespace

// Must return true before any SDL function below is called. Later calls succeed at once and leave
// the error text alone. A failure fills the error text and leaves g_library null, so the load can
// be tried again.
bool LoadSdl(std::string& error) {
  if (g_library != nullptr) return true;
  // RTLD_NOW makes unresolved symbols fail here, where they can be reported, and not in the middle
  // of a later call. RTLD_LOCAL keeps the library's names out of the global lookup, as the
  // definitions below bear the same names.
  void* library = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    error = std::string("cannot load SDL2: ") + dlerror();
    return false;
  }
  // Looked up directly, because Real would abort while g_library is still null.
  auto getVersion = reinterpret_cast<void (*)(SDL_version*)>(dlsym(library, "SDL_GetVersion"));
  // Zeroed, so that a library without SDL_GetVersion counts as 0.0.0 and is refused by the
  // comparison below.
  SDL_version found{};
  if (getVersion != nullptr) getVersion(&found);
  // The minimum is the version of the headers this was built with; a newer library passes. SDL 2
  // computes major * 1000 + minor * 100 + patch: built with 2.26.5 the minimum is 2000 + 2600 + 5
  // = 4605, and a 2.0.20 library, at 2020, is refused.
  if (SDL_VERSIONNUM(found.major, found.minor, found.patch) < SDL_COMPILEDVERSION) {
    char line[160];
    std::snprintf(line, sizeof line, "%s is SDL %d.%d.%d; strolla2 needs %d.%d.%d or later", kLibrary, found.major,
                  found.minor, found.patch, SDL_MAJOR_VERSION, SDL_MINOR_VERSION, SDL_PATCHLEVEL);
    error = line;
    dlclose(library);
    return false;
  }
  // Stored last, so that neither Resolve nor SdlLoaded sees a library that was refused.
  g_library = library;
  return true;
}

// Lets a caller ask first, where calling an SDL function too early would abort the program.
bool SdlLoaded() { return g_library != nullptr; }

}  // namespace platform::sdl

using platform::sdl::Real;

extern "C" {

int SDL_ConvertPixels(int width, int height, Uint32 src_format, const void* src, int src_pitch, Uint32 dst_format,
                      void* dst, int dst_pitch) {
  return Real<&SDL_ConvertPixels>("SDL_ConvertPixels")(width, height, src_format, src, src_pitch, dst_format, dst,
                                                       dst_pitch);
}
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
  return Real<&SDL_CreateRenderer>("SDL_CreateRenderer")(window, index, flags);
}
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
  return Real<&SDL_CreateTexture>("SDL_CreateTexture")(renderer, format, access, w, h);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
  return Real<&SDL_CreateWindow>("SDL_CreateWindow")(title, x, y, w, h, flags);
}
// On X11 the pointer is the window's number cast to a pointer, not an address to read from.
SDL_Window* SDL_CreateWindowFrom(const void* data) { return Real<&SDL_CreateWindowFrom>("SDL_CreateWindowFrom")(data); }
void SDL_Delay(Uint32 ms) { Real<&SDL_Delay>("SDL_Delay")(ms); }
void SDL_DestroyRenderer(SDL_Renderer* renderer) { Real<&SDL_DestroyRenderer>("SDL_DestroyRenderer")(renderer); }
void SDL_DestroyTexture(SDL_Texture* texture) { Real<&SDL_DestroyTexture>("SDL_DestroyTexture")(texture); }
void SDL_DestroyWindow(SDL_Window* window) { Real<&SDL_DestroyWindow>("SDL_DestroyWindow")(window); }
const char* SDL_GetCurrentVideoDriver() { return Real<&SDL_GetCurrentVideoDriver>("SDL_GetCurrentVideoDriver")(); }
int SDL_GetDisplayBounds(int displayIndex, SDL_Rect* rect) {
  return Real<&SDL_GetDisplayBounds>("SDL_GetDisplayBounds")(displayIndex, rect);
}
int SDL_GetDisplayDPI(int displayIndex, float* ddpi, float* hdpi, float* vdpi) {
  return Real<&SDL_GetDisplayDPI>("SDL_GetDisplayDPI")(displayIndex, ddpi, hdpi, vdpi);
}
// Needs the library like the others, so a failed LoadSdl reports through its own error text and
// not through here.
const char* SDL_GetError() { return Real<&SDL_GetError>("SDL_GetError")(); }
Uint32 SDL_GetGlobalMouseState(int* x, int* y) {
  return Real<&SDL_GetGlobalMouseState>("SDL_GetGlobalMouseState")(x, y);
}
SDL_Window* SDL_GetKeyboardFocus() { return Real<&SDL_GetKeyboardFocus>("SDL_GetKeyboardFocus")(); }
int SDL_GetNumVideoDisplays() { return Real<&SDL_GetNumVideoDisplays>("SDL_GetNumVideoDisplays")(); }
int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
  return Real<&SDL_GetRendererInfo>("SDL_GetRendererInfo")(renderer, info);
}
Uint32 SDL_GetTicks() { return Real<&SDL_GetTicks>("SDL_GetTicks")(); }
SDL_Window* SDL_GetWindowFromID(Uint32 id) { return Real<&SDL_GetWindowFromID>("SDL_GetWindowFromID")(id); }
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) {
  Real<&SDL_GetWindowSize>("SDL_GetWindowSize")(window, w, h);
}
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) {
  return Real<&SDL_GetWindowSurface>("SDL_GetWindowSurface")(window);
}
SDL_bool SDL_GetWindowWMInfo(SDL_Window* window, SDL_SysWMinfo* info) {
  return Real<&SDL_GetWindowWMInfo>("SDL_GetWindowWMInfo")(window, info);
}
void SDL_HideWindow(SDL_Window* window) { Real<&SDL_HideWindow>("SDL_HideWindow")(window); }
int SDL_InitSubSystem(Uint32 flags) { return Real<&SDL_InitSubSystem>("SDL_InitSubSystem")(flags); }
int SDL_LockSurface(SDL_Surface* surface) { return Real<&SDL_LockSurface>("SDL_LockSurface")(surface); }
int SDL_PeepEvents(SDL_Event* events, int numevents, SDL_eventaction action, Uint32 minType, Uint32 maxType) {
  return Real<&SDL_PeepEvents>("SDL_PeepEvents")(events, numevents, action, minType, maxType);
}
int SDL_PollEvent(SDL_Event* event) { return Real<&SDL_PollEvent>("SDL_PollEvent")(event); }
// Shuts SDL down but does not unload it: g_library and the addresses already looked up stay valid
// for later calls.
void SDL_Quit() { Real<&SDL_Quit>("SDL_Quit")(); }
void SDL_RaiseWindow(SDL_Window* window) { Real<&SDL_RaiseWindow>("SDL_RaiseWindow")(window); }
int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect) {
  return Real<&SDL_RenderCopy>("SDL_RenderCopy")(renderer, texture, srcrect, dstrect);
}
void SDL_RenderPresent(SDL_Renderer* renderer) { Real<&SDL_RenderPresent>("SDL_RenderPresent")(renderer); }
// SDL accepts hints before it is initialised, but this call still needs LoadSdl to have succeeded.
SDL_bool SDL_SetHint(const char* name, const char* value) { return Real<&SDL_SetHint>("SDL_SetHint")(name, value); }
SDL_bool SDL_SetHintWithPriority(const char* name, const char* value, SDL_HintPriority priority) {
  return Real<&SDL_SetHintWithPriority>("SDL_SetHintWithPriority")(name, value, priority);
}
void SDL_RestoreWindow(SDL_Window* window) { Real<&SDL_RestoreWindow>("SDL_RestoreWindow")(window); }
Uint8 SDL_EventState(Uint32 type, int state) { return Real<&SDL_EventState>("SDL_EventState")(type, state); }
void SDL_SetWindowBordered(SDL_Window* window, SDL_bool bordered) {
  Real<&SDL_SetWindowBordered>("SDL_SetWindowBordered")(window, bordered);
}
// SDL keeps the callback and its data and uses them on later mouse input, so both must stay valid
// as long as the hit test is set.
int SDL_SetWindowHitTest(SDL_Window* window, SDL_HitTest callback, void* callback_data) {
  return Real<&SDL_SetWindowHitTest>("SDL_SetWindowHitTest")(window, callback, callback_data);
}
int SDL_SetWindowInputFocus(SDL_Window* window) {
  return Real<&SDL_SetWindowInputFocus>("SDL_SetWindowInputFocus")(window);
}
void SDL_SetWindowKeyboardGrab(SDL_Window* window, SDL_bool grabbed) {
  Real<&SDL_SetWindowKeyboardGrab>("SDL_SetWindowKeyboardGrab")(window, grabbed);
}
int SDL_SetWindowModalFor(SDL_Window* modal_window, SDL_Window* parent_window) {
  return Real<&SDL_SetWindowModalFor>("SDL_SetWindowModalFor")(modal_window, parent_window);
}
void SDL_SetWindowPosition(SDL_Window* window, int x, int y) {
  Real<&SDL_SetWindowPosition>("SDL_SetWindowPosition")(window, x, y);
}
void SDL_SetWindowSize(SDL_Window* window, int w, int h) {
  Real<&SDL_SetWindowSize>("SDL_SetWindowSize")(window, w, h);
}
void SDL_SetWindowTitle(SDL_Window* window, const char* title) {
  Real<&SDL_SetWindowTitle>("SDL_SetWindowTitle")(window, title);
}
int SDL_ShowCursor(int toggle) { return Real<&SDL_ShowCursor>("SDL_ShowCursor")(toggle); }
void SDL_ShowWindow(SDL_Window* window) { Real<&SDL_ShowWindow>("SDL_ShowWindow")(window); }
void SDL_StartTextInput() { Real<&SDL_StartTextInput>("SDL_StartTextInput")(); }
void SDL_UnlockSurface(SDL_Surface* surface) { Real<&SDL_UnlockSurface>("SDL_UnlockSurface")(surface); }
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
  return Real<&SDL_UpdateTexture>("SDL_UpdateTexture")(texture, rect, pixels, pitch);
}
int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int numrects) {
  return Real<&SDL_UpdateWindowSurfaceRects>("SDL_UpdateWindowSurfaceRects")(window, rects, numrects);
}
int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
  return Real<&SDL_WaitEventTimeout>("SDL_WaitEventTimeout")(event, timeout);
}
int SDL_WarpMouseGlobal(int x, int y) { return Real<&SDL_WarpMouseGlobal>("SDL_WarpMouseGlobal")(x, y); }
void SDL_WarpMouseInWindow(SDL_Window* window, int x, int y) {
  Real<&SDL_WarpMouseInWindow>("SDL_WarpMouseInWindow")(window, x, y);
}

// Formatted here: SDL has no form of it that takes a va_list.
int SDL_SetError(const char* format, ...) {
  // A longer message is cut to 511 characters and its terminating null.
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // The finished text goes in as an argument to "%s", not as the format: a percent sign in it, as
  // in "50% done", would otherwise be read as a conversion with no argument behind it.
  return Real<&SDL_SetError>("SDL_SetError")("%s", text);
}

}  // extern "C"
