#pragma once
// Syncing with the real program: it answers a manager's ping (_NET_WM_PING) in the order of its
// events, so its answer tells that it has handled what came before.
#include "tests/support/X11TestServer.h"

namespace e2e {

using x11test::TestServer;
using x11test::WaitFor;

// Waits until the program has handled what came before and its requests have been carried out:
// it answers a manager's ping after them.
class Pinger {
public:
    Pinger(const TestServer& server, Window program)
        : FServer(server), FProgram(program), FListener(XOpenDisplay(server.Name().c_str())) {
        if (FListener) {
            XSelectInput(FListener, DefaultRootWindow(FListener), SubstructureNotifyMask);
            XSync(FListener, False);
        }
    }
    ~Pinger() {
        if (FListener)
            XCloseDisplay(FListener);
    }
    Pinger(const Pinger&) = delete;
    Pinger& operator=(const Pinger&) = delete;

    bool Ping() {
        if (!FListener)
            return false;
        const Atom protocols = FServer.Intern("WM_PROTOCOLS");
        const Atom ping = FServer.Intern("_NET_WM_PING");
        const long serial = ++FSerial;
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = FProgram;
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(ping);
        e.xclient.data.l[1] = serial;
        e.xclient.data.l[2] = long(FProgram);
        XSendEvent(FServer.Peer(), FProgram, False, NoEventMask, &e);
        XSync(FServer.Peer(), False);
        return WaitFor([&] {
            bool answered = false;
            while (XPending(FListener) > 0) {
                XEvent reply;
                XNextEvent(FListener, &reply);
                answered =
                    answered ||
                    (reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                     Atom(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == serial);
            }
            return answered;
        });
    }

private:
    const TestServer& FServer;
    Window FProgram;
    Display* FListener;
    long FSerial = 0;
};

} // namespace e2e
