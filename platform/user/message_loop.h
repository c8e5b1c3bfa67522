// For the modal loops of the layer (dialog boxes, message boxes): the same
// queue as GetMessage, with the message-filter hooks in between.
#pragma once

#include "platform/user/user.h"

namespace platform::internal {

// Waits for the next message for any window and offers it to the
// message-filter hooks with `filterCode` (MSGF_DIALOGBOX, MSGF_MESSAGEBOX);
// messages a hook takes are skipped. True with a message for the caller to
// translate and dispatch; false when WM_QUIT arrived (the modal loop ends;
// the quit is posted again so that the loop outside ends too) or the host
// ended the program.
bool NextModalMessage(MSG& msg, int filterCode);

}  // namespace platform::internal
