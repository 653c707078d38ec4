#pragma once
// Faults of the connection told on standard error: protocol errors (a fault of ours, or of a
// window someone else destroyed; either way they must be seen, not dropped), also those that
// xcb hands back with a reply, and the loss of the server, told once.
#include <X11/Xlib.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace display {

// Xlib's error handler.
int ReportXError(Display* dpy, XErrorEvent* e);
// An error that a request's reply brings back, told as the handler tells Xlib's.
void ReportXcbError(Display* dpy, const xcb_generic_error_t& error);
// Xlib's I/O error handler: tells of a lost server once.
int ReportIoError(Display* dpy);

// The reply to a request sent through xcb. xcb drops the error of a request with a reply unless
// it is asked for; asked for here, it is reported as every other protocol error is.
template <class Reply, class Cookie>
Reply* Answer(Display* dpy, xcb_connection_t* x,
              Reply* (*get)(xcb_connection_t*, Cookie, xcb_generic_error_t**), Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply* reply = get(x, cookie, &error);
    if (error) {
        ReportXcbError(dpy, *error);
        std::free(error);
    }
    return reply;
}

} // namespace display
