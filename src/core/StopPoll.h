// StopPoll.h - the poll for the user's stop request that long loops call.
#pragma once

namespace kyv {

// At most every 250 ms asks the services whether the user wants to stop;
// a stop request becomes error 58 (AbortIfStopped).
void CheckUserAbort();

}  // namespace kyv
