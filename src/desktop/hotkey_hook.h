// The low-level keyboard hook behind the global hot keys. It never swallows a key.
#pragma once

#include <cstdint>

// Set by the hook just before it asks the loupe to show itself; the loupe clears it.
extern int32_t ShowPending;

void InstallHotKeyHook();
void RemoveHotKeyHook();
