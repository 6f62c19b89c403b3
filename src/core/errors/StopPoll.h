// StopPoll.h - the poll for the user's stop request that long loops call.
#pragma once

namespace kyv {

// At most every 250 ms (by the clock's tick count) asks the services
// whether the user wants to stop. A request is taken over into UserStop and
// cleared at the services, as a key press is consumed, and a set UserStop
// becomes error 58 (AbortIfStopped). Calls within 250 ms of the last poll
// do nothing at all. The busy cursor is the window layer's business.
void CheckUserAbort();

}  // namespace kyv
