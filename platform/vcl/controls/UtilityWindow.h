#pragma once
// A hidden window that hands its messages to a method of an object: how a component without a
// window of its own (a timer) receives the platform's window messages.
#include "platform/vcl/classes/Events.h"
#include "platform/vcl/controls/Control.h"
#include "platform/win/Windows.h"

// Receives every message of the window; it sets message.Result (DefWindowProc for the messages
// it does not handle itself).
using TWndMethod = TMethod<TMessage&>;

// Makes the hidden window; NULL when the window system cannot make one.
HWND AllocateHWnd(TWndMethod method);
// Destroys the window; its method is called no more. A NULL or stale handle is ignored.
void DeallocateHWnd(HWND window);
