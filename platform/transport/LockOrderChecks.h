#pragma once

namespace ztransport {

// gRPC takes Abseil mutexes many times in every call. Debian builds Abseil
// with its lock-order check on, a debugging aid that keeps a graph of every
// lock taken and costs each call a tenth of its time; release builds of
// Abseil leave it off. Every process that speaks gRPC here turns it off
// once, before its first channel or listener.
void TurnLockOrderChecksOff();

} // namespace ztransport
