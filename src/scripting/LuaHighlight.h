// Lua source text with the console's colour escapes around its tokens.
#pragma once

#include "common/String.h"

String LuaHighlight(const String &source);
