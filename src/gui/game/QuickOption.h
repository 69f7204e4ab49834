// QuickOption: one of the one-letter toggle buttons beside the field, and the listener through which a button
// follows its option's state.
#pragma once

#include "common/String.h"

#include <vector>

class GameModel;
class QuickOption;

class QuickOptionListener
{
public:
	virtual ~QuickOptionListener() = default;
	virtual void OnValueChanged(QuickOption *option);
};

class QuickOption
{
public:
	// Every option here is a toggle.
	static constexpr int TOGGLE = 0;

	QuickOption(String icon, String description, GameModel *model);
	// Deletes the listeners.
	virtual ~QuickOption();
	QuickOption(const QuickOption &) = delete;
	QuickOption &operator=(const QuickOption &) = delete;

	virtual void Perform();
	virtual bool GetToggle() const;

	// Takes ownership.
	void AddListener(QuickOptionListener *listener)
	{
		listeners.push_back(listener);
	}
	const std::vector<QuickOptionListener *> &GetListeners() const
	{
		return listeners;
	}
	int GetType() const
	{
		return type;
	}
	String GetIcon() const
	{
		return icon;
	}
	String GetDescription() const
	{
		return description;
	}

protected:
	std::vector<QuickOptionListener *> listeners;
	GameModel *model;
	int type = TOGGLE;
	String icon;
	String description;
};
