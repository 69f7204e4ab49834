// The "interface" table, also the global "ui": components on the game screen and script windows on the
// engine's stack, with the seven script classes they are built from.
#pragma once

struct lua_State;

// Sets the globals "interface" and "ui" to the one table, and the class globals "Window", "Button", "Label",
// "Textbox", "Checkbox", "Slider" and "ProgressBar".
void RegisterInterfaceTable(lua_State *L);
