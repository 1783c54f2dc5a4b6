#pragma once

// The server's exceptions across the wire: the class and the message go
// over as they are, and the client throws the same class with the same
// message, so the user reads the same text as with an in-process server.

#include "platform/transport/appserver.pb.h"

#include <exception>

namespace ztransport {

namespace wire = zelvar::appserver;

// Fills `out` from the exception being handled. An exception that is not
// one of the runtime's keeps its text out of the reply (it is logged by the
// caller) and goes over as a plain Exception.
void CaptureFailure(const std::exception& error, wire::Failure* out);

// Throws the runtime exception `failure` names.
[[noreturn]] void ThrowFailure(const wire::Failure& failure);

} // namespace ztransport
