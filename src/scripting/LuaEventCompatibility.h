// The older event functions of the main table (register_step, register_mouseclick, register_keypress and their
// other names), built by a script on top of the "event" table.
#pragma once

class LuaScriptInterface;

// Runs the script in a protected call; a failure leaves the main table without the older functions.
void RunEventCompatibilityScript(LuaScriptInterface &interface);
