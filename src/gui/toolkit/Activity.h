// Activity, what the owner of a screen that ends itself needs to know of it: it can be shown, hidden and told
// to exit.
#pragma once

class Activity
{
public:
	virtual void Exit() = 0;
	virtual void Show() = 0;
	virtual void Hide() = 0;
	virtual ~Activity() = default;
};
