// Script objects whose script side was collected while the toolkit was inside one of their events (an action
// that removes its own button, a window callback that drops its window): they are deleted once that event has
// returned, as the toolkit would still use them on its way out.
#pragma once

class LuaDeferredDeletion
{
public:
	virtual ~LuaDeferredDeletion() = default;

	// Deletes the object once InEvent says false at one of the points below.
	static void Defer(LuaDeferredDeletion *object);
	// Deletes every deferred object that is no longer inside one of its events. Called where no toolkit event
	// of a script object can be on the way out: after a script window's tick, input or text dispatch, and after
	// the game screen's frame.
	static void DeleteFinished();
	// Deletes them all, when the scripting interface goes.
	static void DeleteAll();

protected:
	virtual bool InEvent() const = 0;
};
