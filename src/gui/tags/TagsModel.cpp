/*
 * Sends each tag change to the client first and tells the views only once the save holds the
 * returned list, so a refused change leaves both as they were.
 */
#include "gui/tags/TagsModel.h"

#include "client/Client.h"
#include "client/SaveInfo.h"
#include "gui/tags/TagsModelException.h"
#include "gui/tags/TagsView.h"

#include <list>
#include <memory>

namespace
{
using TagCall = std::unique_ptr<std::list<ByteString>> (Client::*)(int, ByteString);

// The call returns the save's complete new tag list, which replaces the old one. Null means
// failure, and the throw comes before SetTags and skips the caller's Notify.
void ChangeTags(SaveInfo *save, TagCall call, const ByteString &tag)
{
	Client &client = Client::Instance();
	std::unique_ptr<std::list<ByteString>> tags = (client.*call)(save->GetID(), tag);
	if (!tags)
	{
		throw TagsModelException(client.GetLastError());
	}
	save->SetTags(*tags);
}
}

void TagsModel::SetSave(SaveInfo *newSave)
{
	save = newSave;
	Notify();
}

void TagsModel::AddObserver(TagsView *observer)
{
	observers.push_back(observer);
	observer->NotifyTagsChanged(this);
}

void TagsModel::AddTag(const ByteString &tag)
{
	if (!save)
	{
		return;
	}
	ChangeTags(save, &Client::AddTag, tag);
	Notify();
}

void TagsModel::RemoveTag(const ByteString &tag)
{
	if (!save)
	{
		return;
	}
	ChangeTags(save, &Client::RemoveTag, tag);
	Notify();
}

void TagsModel::Notify()
{
	for (TagsView *observer : observers)
	{
		observer->NotifyTagsChanged(this);
	}
}
