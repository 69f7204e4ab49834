// The hooks around an installed update: work after a successful installation, at the next start, and after a
// failed one. Nothing needs doing on this platform.
#pragma once

// Run at start-up when the previous run installed an update; 0 when all is well.
int FinishUpdate();
// Run after an installation failed.
void CleanUpUpdate();
