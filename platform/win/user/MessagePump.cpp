/*
 * Answers from USER's state whether the connection was lost or a quit was seen; without that
 * state, false or 0.
 */
#include "platform/win/user/MessagePump.h"

#include "platform/win/user/UserState.h"

namespace win {

bool ConnectionLost() {
    UserState* u = UserIfRunning();
    return u && u->LostConnection;
}

bool QuitReceived() {
    UserState* u = UserIfRunning();
    return u && u->QuitSeen;
}

int QuitCode() {
    UserState* u = UserIfRunning();
    return u ? u->QuitCode : 0;
}

} // namespace win
