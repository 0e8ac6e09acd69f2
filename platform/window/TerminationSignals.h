#pragma once
// SIGTERM and SIGINT end the player in order: the handler only counts the signal, and the window
// thread's event pump turns each new one into a close request. Installed first thing in main, so a
// signal during start-up is not the default (immediate) death but a close once the pump runs.
namespace platform {

void InstallTerminationSignals();

// True once per signal received since the last call (window thread).
bool TakeTerminationSignal();

} // namespace platform
