// The event records that the game screen hands to the interpreter, and their numbers. Events are plain values
// made on the caller's stack for one dispatch; an interpreter pushes their fields for its handlers.
#pragma once

#include "common/String.h"

struct lua_State;

enum class EventType : int
{
	keypress = 0,
	keyrelease = 1,
	textinput = 2,
	mousedown = 3,
	mouseup = 4,
	mousemove = 5,
	mousewheel = 6,
	tick = 7,
	blur = 8,
	close = 9,
};

class Event
{
public:
	virtual ~Event() = default;
	// Pushes the event's values for a handler and returns how many; an event without values pushes nothing.
	virtual int PushToStack(lua_State *state) const;
};

class KeyEvent : public Event
{
public:
	int PushToStack(lua_State *state) const override;
	KeyEvent(int key, int scan, bool repeat, bool shift, bool ctrl, bool alt)
		: key(key), scan(scan), repeat(repeat), shift(shift), ctrl(ctrl), alt(alt)
	{
	}
	int key;
	int scan;
	bool repeat;
	bool shift;
	bool ctrl;
	bool alt;
};

class TextInputEvent : public Event
{
public:
	int PushToStack(lua_State *state) const override;
	explicit TextInputEvent(String text) : text(std::move(text))
	{
	}
	String text;
};

class MouseDownEvent : public Event
{
public:
	int PushToStack(lua_State *state) const override;
	MouseDownEvent(int x, int y, int button) : x(x), y(y), button(button)
	{
	}
	int x;
	int y;
	int button;
};

class MouseUpEvent : public Event
{
public:
	int PushToStack(lua_State *state) const override;
	// Why the button went up.
	enum Reason
	{
		RELEASED = 0,
		FOCUS_LOST = 1,
		LEFT_ZOOM = 2,
	};
	MouseUpEvent(int x, int y, int button, int reason) : x(x), y(y), button(button), reason(reason)
	{
	}
	int x;
	int y;
	int button;
	int reason;
};

class MouseMoveEvent : public Event
{
public:
	int PushToStack(lua_State *state) const override;
	MouseMoveEvent(int x, int y, int dx, int dy) : x(x), y(y), dx(dx), dy(dy)
	{
	}
	int x;
	int y;
	int dx;
	int dy;
};

class MouseWheelEvent : public Event
{
public:
	int PushToStack(lua_State *state) const override;
	MouseWheelEvent(int x, int y, int d) : x(x), y(y), d(d)
	{
	}
	int x;
	int y;
	int d;
};

class TickEvent : public Event
{
};

class BlurEvent : public Event
{
};

class CloseEvent : public Event
{
};
