// TagsModel: the tags of the online save being edited, changed through the client's blocking calls. The save
// belongs to the game screen.
#pragma once

#include "common/String.h"

#include <vector>

class SaveInfo;
class TagsView;

class TagsModel
{
public:
	virtual ~TagsModel() = default;

	void SetSave(SaveInfo *newSave);
	SaveInfo *GetSave() const
	{
		return save;
	}
	// Tells the new observer only.
	void AddObserver(TagsView *observer);
	// Both throw TagsModelException when the service refuses; without a save they do nothing.
	void AddTag(const ByteString &tag);
	void RemoveTag(const ByteString &tag);

private:
	SaveInfo *save = nullptr;
	std::vector<TagsView *> observers;

	void Notify();
};
