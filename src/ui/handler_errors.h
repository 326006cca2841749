#pragma once
#include <exception>
#include <utility>

// Qt's GUI libraries are built without exception support, so an exception must not
// unwind through their frames. Our handlers run inside Guarded: an exception ends
// the handler at once and is parked here; the application's event dispatch takes it
// once the event is done and shows it (VarrickApplication::notify).

// Keeps the exception being handled; a second one before it is taken is dropped,
// as only the first error of an event ends its handler.
void ParkCurrentException();

// The parked exception, or null; clears the slot.
std::exception_ptr TakeParkedException();

// Wraps a handler that takes no arguments so no exception leaves it; whatever a
// signal passes is ignored.
template <class Handler>
auto Guarded(Handler handler) {
    return [handler = std::move(handler)](auto&&...) {
        try {
            handler();
        } catch (...) {
            ParkCurrentException();
        }
    };
}
