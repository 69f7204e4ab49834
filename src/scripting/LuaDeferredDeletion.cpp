#include "scripting/LuaDeferredDeletion.h"

#include <algorithm>
#include <vector>

namespace
{
// Main thread only, as are all script objects.
std::vector<LuaDeferredDeletion *> &Deferred()
{
	static std::vector<LuaDeferredDeletion *> deferred;
	return deferred;
}
}

void LuaDeferredDeletion::Defer(LuaDeferredDeletion *object)
{
	Deferred().push_back(object);
}

void LuaDeferredDeletion::DeleteFinished()
{
	std::vector<LuaDeferredDeletion *> &deferred = Deferred();
	// Deleting a window may run toolkit code that defers or deletes other objects: take the list first.
	std::vector<LuaDeferredDeletion *> finished;
	auto busy = std::stable_partition(deferred.begin(), deferred.end(),
		[](const LuaDeferredDeletion *object) { return object->InEvent(); });
	finished.assign(busy, deferred.end());
	deferred.erase(busy, deferred.end());
	for (LuaDeferredDeletion *object : finished)
	{
		delete object;
	}
}

void LuaDeferredDeletion::DeleteAll()
{
	std::vector<LuaDeferredDeletion *> all;
	all.swap(Deferred());
	for (LuaDeferredDeletion *object : all)
	{
		delete object;
	}
}
