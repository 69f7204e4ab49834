#include "scripting/Event.h"

int Event::PushToStack(lua_State *) const
{
	return 0;
}
